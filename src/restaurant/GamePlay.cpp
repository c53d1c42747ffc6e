// The shift: set-up, the rate popup and target box, the clock, the end of the shift with its
// result panel, and the pause panel.
#include "restaurant/GamePlay.h"

#include <cmath>
#include <cstdlib>

#include "frontend/BtnLevel.h"
#include "frontend/MobAdsNetwork.h"
#include "frontend/SelectionS.h"
#include "kitchen/CounterSounds.h"
#include "kitchen/DragCandys.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/PlaySound.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "rules/GameManager.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"

namespace {

// Scene numbers handed to loadScene: a restart or replay goes to 2, the way on after a win to 1,
// and leaving from the pause panel to 0.
constexpr int kRestaurantScene = 2;
constexpr int kLevelSelectionScene = 1;
constexpr int kMainMenuScene = 0;

// An unset reference is skipped, so callers can pass a panel the scene did not supply.
void show(const GamePlay::ObjectRef& panel, bool on) {
    if (panel) panel->setActive(on);
}

// The object is looked up by name on each call; if it or its Text is absent, nothing is written.
void setText(engine::World& world, std::string_view name, std::string text) {
    if (engine::Object* o = world.find(name))
        if (auto* t = o->getComponent<engine::Text>()) t->setText(std::move(text));
}

bool isOdd(int n) {
    // Compared with 0 rather than 1 because the remainder of a negative odd number is -1.
    return n % 2 != 0;
}

/// At least two digits, as the clock shows minutes and seconds; a negative value keeps its sign.
std::string twoDigits(int v) {
    // The sign is dropped before padding and put back afterwards: 7 gives "07" and -7 gives "-07".
    const std::string digits = std::to_string(std::abs(v));
    return (v < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

}  // namespace

void GamePlay::setPauseInteractable(bool on) {
    if (auto* pause = world().findComponent<engine::Button>("PauseBtn")) pause->setInteractable(on);
}

// --- Set-up ---------------------------------------------------------------------------------

void GamePlay::awake() {
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();

    show(RatePopup, false);
    // The interstitial is loaded at set-up so that showResult can ask for it if the shift is lost.
    if (auto* ads = MobAdsNetwork::instance.get()) {
        ads->HideBanner();
        ads->LoadInterstitial();
    }

    SameElement = false;
    StatusDone = false;
    show(PausePanel, false);

    // These three are static and outlive this object, so without the reset a reloaded scene would
    // start with the counts of the shift before.
    CollectedCoinsCount = CustomerDone = CustomerMiss = 0;
    d = CustomerCountRuntime = 0;
    LessThenHalfBar = GraterThenHalfBar = 0;
    CustomerCounter = ButtonCounter = orderCount = Count = 0;

    GameManager::instance().addcount += 1;

    // Pausing stays locked until ContinueBtn closes the target box and starts the shift.
    setPauseInteractable(false);

    // A stored 0 counts as no progress yet and becomes level 1 before the recipe lookup below
    // reads it.
    if (prefs.getInt(keys::level) == 0) prefs.setInt(keys::level, 1);
    // The recipes follow the highest level unlocked, not the level being played, which is read
    // separately into LevelBase.
    Food1 = LevelTable::recipesInPlay(prefs.getInt(keys::level));

    CustomersList.clear();
    show(TargetBox, false);
    finalTask = true;
    timerS = false;
    show(FinalResult, false);

    // Must be set before the coinShift() test further down, which goes by whether this number is
    // odd.
    LevelBase = prefs.getInt(keys::activeLevel);
    // Without a table row both pay values stay at the 0 set above, and the time limit is left as
    // it was.
    if (const auto row = LevelTable::row(LevelBase)) {
        LessThenHalfBar = row->lessThanHalfPay;
        GraterThenHalfBar = row->moreThanHalfPay;
        SelectionS::TimeNumber = row->timeLimit;
    }

    CollectedCoinsCount = CustomerDone = CustomerMiss = 0;
    p = false;
    show(OrderPanel, false);
    show(Book, false);
    ButtonCounter = 0;

    for (int i = 0; i < 4; ++i) CustomersPlaces[i] = w.find("P" + std::to_string(i + 1));

    coBoo = true;

    // The order of the cases matters: being offline or on a coin shift goes straight to the target
    // box, so the rate popup can appear only on an online customer shift with 0 stored under the
    // rate key.
    if (!w.system().internetReachable()) {
        w.log().write("Error. Check internet connection!");
        show(RatePopup, false);
        startSequence(BoxShow());
    } else if (coinShift()) {
        startSequence(BoxShow());
    } else if (prefs.getInt(keys::rate) == 0) {
        // The popup's own buttons go on to the target box.
        show(RatePopup, true);
    } else if (prefs.getInt(keys::rate) == 1) {
        show(RatePopup, false);
        startSequence(BoxShow());
    }
}

engine::Sequence GamePlay::BoxShow() {
    // The box appears half a second after the sequence starts, whether set-up or one of the
    // popup's buttons started it.
    co_await engine::wait(0.5f);
    engine::World& w = world();
    show(TargetBox, true);

    const int level = w.prefs().getInt(keys::activeLevel);
    if (level < 1 || level > LevelTable::levelCount) co_return;  // the box keeps the scene's texts
    if (isOdd(level)) {
        setText(w, "Target Name", "Total Coins:");
        setText(w, "Target", std::to_string(BtnLevel::TotalCoins) + " $");
    } else {
        setText(w, "Target Name", "Total Customer:");
        setText(w, "Target", std::to_string(BtnLevel::PassCustomer));
    }

    auto image = [&](std::string_view name) -> engine::Image* {
        engine::Object* o = w.find(name);
        return o ? o->getComponent<engine::Image>() : nullptr;
    };
    engine::Image* salad1 = image("Salad1");
    engine::Image* salad2 = image("Salad2");
    engine::Image* salad3 = image("Salad3");
    // Levels 1 and 2 show the two pictures Salad1 and Salad2; from level 3 on, Salad3 alone shows
    // the dish named in the level's row.
    const bool firstDishes = level <= 2;
    if (!firstDishes && salad3)
        salad3->setSprite(LevelTable::dishPicturePath(LevelTable::row(level)->shownDish));
    // Pictures are hidden by colour, not by deactivating them: level 2 gives white, white, clear
    // and level 3 gives clear, clear, white.
    if (salad1) salad1->setColor(firstDishes ? engine::colors::white : engine::colors::clear);
    if (salad2) salad2->setColor(firstDishes ? engine::colors::white : engine::colors::clear);
    if (salad3) salad3->setColor(firstDishes ? engine::colors::clear : engine::colors::white);
}

void GamePlay::ContinueBtn() {
    // The shift proper begins here: up to this press no customer is spawned and the clock stands
    // still.
    engine::World& w = world();
    counterSounds::play(w, counterSounds::panel);
    show(TargetBox, false);
    setPauseInteractable(true);
    for (int i = 1; i <= 3; ++i)
        if (engine::Object* candy = w.find("Candy " + std::to_string(i))) candy->addComponent<DragCandys>();
    items();
    timerS = true;
}

// --- The tick -------------------------------------------------------------------------------

bool GamePlay::targetMet() const {
    // Reaching the number exactly is enough, so 50 coins meet a target of 50.
    if (coinShift()) return CollectedCoinsCount >= BtnLevel::TotalCoins;
    return CustomerDone >= BtnLevel::PassCustomer;
}

void GamePlay::update() {
    engine::World& w = world();
    w.system().setOrientation(engine::Orientation::LandscapeLeft);

    // Past 4 too: a sale during the first four's entry asks for a replacement, which moves the
    // counter on while the rest of them are still to be seated.
    if (p && CustomerCounter >= 4) {
        // Each call starts at most one customer's entry, so p stays set over many frames until all
        // four have started.
        seatInitialCustomers();
        if (CustomerCountRuntime == 4) p = false;
    }

    // The spawner makes one customer a frame; this runs before its next run resumes.
    if (CustomerCounter == 4 && coBoo) {
        stopAllSequences();
        // Cleared so that the stop happens once; the counter can stay at 4 for many frames, and
        // sequences started later must not be cut off.
        coBoo = false;
    }

    if (timerS) {
        SelectionS::TimeNumber -= w.time().deltaTime;
        const float t = SelectionS::TimeNumber;
        // Both parts are rounded down: 125.7 seconds left gives 2 minutes and 5 seconds, shown as
        // "02:05".
        const int minutes = static_cast<int>(std::floor(t / 60.0f));
        const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
        setText(w, "Time", twoDigits(minutes) + ":" + twoDigits(seconds));
    }

    // The limit is 1 and not 0 because the label rounds down: with 0.9 seconds left it already
    // reads "00:00".
    if (SelectionS::TimeNumber < 1.0f && timerS) {
        showResult(targetMet());
        stopAllSequences();
        for (const ObjectRef& customer : CustomersList)
            if (customer) w.destroy(*customer);
        // The time left stays below 1 from here on, so without this the time-out would run again
        // on the next frame.
        timerS = false;
    }

    // Runs in the same frame as a time-out too: a target met at the last second shows the win twice.
    if (finalTask && targetMet()) {
        // The target stays met in later frames; clearing the flag first keeps this block to a
        // single run per shift.
        finalTask = false;
        for (const ObjectRef& customer : CustomersList)
            if (customer) w.destroy(*customer);
        // A clock left running would reach the time-out later and open the result panel again.
        timerS = false;
        showResult(true);
        // A coin shift leaves its sequences alone: the spawner has long stopped by then.
        if (!coinShift()) stopAllSequences();
    }
}

// --- The result panel -----------------------------------------------------------------------

void GamePlay::showResult(bool won) {
    engine::World& w = world();
    show(FinalResult, true);
    // Locked so that the pause panel cannot be opened over the result.
    setPauseInteractable(false);
    show(PausePanel, false);

    if (!won)
        if (auto* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();

    // The kind of shift picks captions and figures together, so a coin shift shows coins against
    // the coin target and a customer shift shows customers served against theirs.
    const bool coins = coinShift();
    setText(w, "LevelText", won ? "Level Complete" : "Level Failed");
    setText(w, "Your Target", coins ? "Your Target" : "Total Customer");
    setText(w, "You Earned", coins ? "You Earned" : "Customer Served");
    setText(w, "TargetText", std::to_string(coins ? BtnLevel::TotalCoins : BtnLevel::PassCustomer));
    setText(w, "EarnedText", std::to_string(coins ? CollectedCoinsCount : CustomerDone));

    if (engine::Object* replay = w.find("ReplayBtn")) {
        if (auto* img = replay->getComponent<engine::Image>())
            img->setSprite(won ? "FinalUI/Next" : "FinalUI/Replay");
        // Added on every opening and never removed: a panel opened twice runs its action twice.
        if (auto* b = replay->getComponent<engine::Button>())
            b->addListener(*this, [this, won] { won ? Next() : Replay(); });
    }

    if (!won) {
        // A lost shift leaves here, before the unlock at the end.
        counterSounds::play(w, counterSounds::sadTune);
        return;
    }
    if (coins) {
        // The upper bound is exclusive, as in the pick of a customer template, so this plays one
        // of Task1 to Task12 and the next line one of Front1 to Front11.
        engine::playSound(w, "Task" + std::to_string(w.random().range(1, 13)));
        engine::playSound(w, "Front" + std::to_string(w.random().range(1, 12)));
        if (engine::Object* rainbow = w.find("Rainbow"))
            if (auto* ps = rainbow->getComponent<engine::ParticleSystem>()) ps->play();
    }
    // Reached on a win of either kind; the extra sounds and the particles above belong to coin
    // shifts alone.
    Progress::unlock(w.prefs(), SelectionS::MyBtnNumber);
}

// --- Pause panel, result and rate popup buttons -----------------------------------------------

void GamePlay::PauseBtn() {
    engine::World& w = world();
    // Locks whichever button was pressed, while ResumeBtn unlocks by the name "PauseBtn".
    if (engine::Object* pressed = w.selectedControl())
        if (auto* b = pressed->getComponent<engine::Button>()) b->setInteractable(false);
    // Started before the master volume goes to 0; ResumeBtn does the reverse and restores the
    // volume before it plays the sound.
    counterSounds::play(w, counterSounds::panel);
    w.audio().setMasterVolume(0.0f);
    // Stays at 0 until ResumeBtn, RestartBtn or MainMenu sets it back to 1.
    w.setTimeScale(0.0f);
    show(PausePanel, true);
}

void GamePlay::ResumeBtn() {
    engine::World& w = world();
    setPauseInteractable(true);
    w.audio().setMasterVolume(1.0f);
    counterSounds::play(w, counterSounds::panel);
    w.setTimeScale(1.0f);
    show(PausePanel, false);
}

void GamePlay::RestartBtn() {
    // PauseBtn set the volume and the time scale to 0 on the world, so both are put back before
    // the scene is loaded.
    world().audio().setMasterVolume(1.0f);
    world().setTimeScale(1.0f);
    world().loadScene(kRestaurantScene);
}

void GamePlay::MainMenu() {
    world().audio().setMasterVolume(1.0f);
    world().setTimeScale(1.0f);
    world().loadScene(kMainMenuScene);
}

void GamePlay::Replay() {
    // Bound by showResult to the result panel's button after a lost shift; a won shift binds Next
    // to the same button.
    world().loadScene(kRestaurantScene);
}

void GamePlay::Next() {
    world().loadScene(kLevelSelectionScene);
}

void GamePlay::LaterBtn() {
    // Set-up opens the popup on even levels only, so a press on an odd level is ignored and cannot
    // start a second target box sequence.
    if (isOdd(world().prefs().getInt(keys::activeLevel))) return;
    counterSounds::play(world(), counterSounds::panel);
    show(RatePopup, false);
    startSequence(BoxShow());
}

void GamePlay::RateBtn() {
    // The stored 1 makes later set-ups skip the popup; LaterBtn stores nothing, so there the popup
    // comes back on the next online customer shift.
    world().prefs().setInt(keys::rate, 1);
    counterSounds::play(world(), counterSounds::panel);
    show(RatePopup, false);
    if (auto* ads = MobAdsNetwork::instance.get()) ads->RateUs();
    startSequence(BoxShow());
}
