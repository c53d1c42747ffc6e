/*
 * Assembles the main menu's object tree and then connects it to its controllers. The controller
 * components come first, because the buttons, animation events and panels built after them capture
 * or receive references to them. Objects named in more than one section are kept as local
 * references, and the bindings at the end hand them to the menu, privacy and exit controllers. The
 * two title words carry both of their animation stages from the start, and the end of the first
 * calls back into the title's controller. Two small builders for the adverts and the music stand
 * apart, so they can be used without the menu.
 */
#include "scenes/MainMenuScene.h"

#include <functional>
#include <string>

#include "frontend/BgSoundController.h"
#include "frontend/ConcentAndPolicy.h"
#include "frontend/ExitPopUp.h"
#include "frontend/MainMenu.h"
#include "frontend/MainMenuAnimControl.h"
#include "frontend/MobAdsNetwork.h"
#include "frontend/SoundSwitch.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/World.h"
#include "scenes/FrontendArt.h"
#include "scenes/SceneKit.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::World;

constexpr float kLetterStep = 1.45f;  // tiles are 1.3 wide: a gap stays even at the pulse's largest
constexpr float kDropSeconds = 1.0f;  // starts 0.5 s after the menu opens, lands at 1.5 s
constexpr engine::Vec2 kPanelButton{2.4f, 1.3f};

// The keys are offsets from the word's own position, so the same fall works for a word at any
// height and the last key must be zero for it to rest where it was placed. The state does not
// loop, and its end event hands over to the next stage.
engine::AnimationState drop(std::string name, float height, std::function<void()> landed) {
    engine::AnimationState s;
    s.name = std::move(name);
    s.duration = kDropSeconds;
    s.animatesOffset = true;
    // The word overshoots and rebounds before it settles. With a rest height of 2.5 and a fall of
    // 7, it starts at 9.5, dips to 2.25 at 0.65 s, rises to 2.6 at 0.82 s and rests at 2.5 after
    // one second.
    s.keys = {{0.0f, {1, 1, 1}, {0, height, 0}},
              {0.65f, {1, 1, 1}, {0, -0.25f, 0}},
              {0.82f, {1, 1, 1}, {0, 0.1f, 0}},
              {kDropSeconds, {1, 1, 1}, {0, 0, 0}}};
    s.onEnd = std::move(landed);
    return s;
}

// The first and last keys are equal, so the loop joins without a jump. The peak of five per cent
// comes halfway, at 0.8 s.
engine::AnimationState pulse(std::string name) {
    engine::AnimationState s;
    s.name = std::move(name);
    s.duration = 1.6f;
    s.loop = true;
    s.animatesScale = true;
    s.keys = {{0.0f, {1, 1, 1}}, {0.8f, {1.05f, 1.05f, 1}}, {1.6f, {1, 1, 1}}};
    return s;
}

/// A title word: its letter tiles side by side, and an animator whose first state drops the word in
/// and whose end event starts the second stage.
Object& titleWord(World& world, const char* name, float y, std::initializer_list<const char*> letters,
                  engine::AnimationState fall, engine::AnimationState second) {
    Object& word = world.create(name);
    word.setLocalPosition({0, y, 0});
    // Centres the row on the word's origin: five letters start at -2.9 and end at 2.9, three run
    // from -1.45 to 1.45. The count becomes a float before one is subtracted, so an empty list
    // cannot wrap round to a huge unsigned number.
    float x = -(static_cast<float>(letters.size()) - 1) * 0.5f * kLetterStep;
    for (const char* letter : letters) {
        Object& tile =
            kit::sprite(world, letter, std::string("MainMenu/Letters/") + letter, {x, 0, 0}, 2, &word);
        tile.setTag("Alphabets");
        x += kLetterStep;
    }
    auto& animator = word.addComponent<engine::Animator>();
    // Copied before the state is moved into the animator, because the moved-from name can no
    // longer be relied on when it is time to play it.
    const std::string entry = fall.name;
    animator.addState(std::move(fall));
    animator.addState(std::move(second));
    // Wait above the screen until the intro lets the word fall.
    animator.play(entry);
    return word;
}

// The text box grows with the letters: at the default size of 0.42 it is 0.546 high.
void line(World& world, const char* name, const char* text, float y, Object& panel, float size = 0.42f) {
    kit::label(world, name, text, {0, y, 0}, size, &panel, {8.2f, size * 1.3f});
}

}  // namespace

// Does not look for an existing facade. Each call makes a new object with the same settings, so
// whichever one is kept carries the same ids.
Object& addAdvertFacade(World& world) {
    Object& holder = world.create("MobAdsNetwork");
    auto& ads = holder.addComponent<MobAdsNetwork>();
    ads.BannerID = "saladbar-banner";
    ads.RewardedVideoId = "saladbar-rewarded";
    ads.InterstitialIds = {"saladbar-interstitial-1", "saladbar-interstitial-2", "saladbar-interstitial-3"};
    ads.PackageName = "com.saladbar.game";
    return holder;
}

Object& addBackgroundMusic(World& world) {
    Object& music = world.create("BgSoundController");
    auto& source = music.addComponent<engine::AudioSource>(frontendArt::music, 0.5f, true);
    // Nothing here starts the music; the source does so itself when it wakes.
    source.setPlayOnAwake(true);
    music.addComponent<BgSoundController>();
    return music;
}

void buildMainMenu(World& world) {
    // --- Objects ---------------------------------------------------------------------------
    kit::camera(world);
    kit::sprite(world, "Background", "MainMenu/Background", {0, 0, 0}, -10);

    Object& controller = world.create("MainMenu");
    // The button actions below capture these components by reference, so a component has to
    // outlive the actions that use it.
    auto& menu = controller.addComponent<MainMenu>();
    auto& title = controller.addComponent<MainMenuAnimControl>();
    auto& policy = controller.addComponent<ConcentAndPolicy>();
    Object& exitObject = world.create("ExitPopUp");
    auto& exit = exitObject.addComponent<ExitPopUp>();

    // The animation events call the title's second stage, as long as its controller is there.
    const Ref<MainMenuAnimControl> titleRef(title);
    // Takes the stage as a member function pointer and returns a callback with its own copies of
    // the reference and the pointer. The copies matter, because the callback runs long after this
    // function's locals are gone.
    const auto event = [titleRef](void (MainMenuAnimControl::*stage)()) {
        return [titleRef, stage] {
            if (MainMenuAnimControl* control = titleRef.get()) (control->*stage)();
        };
    };
    // The lower word falls from less high, so it never closes up on the word above it.
    titleWord(world, "SaladText", 2.5f, {"S1", "A2", "L3", "A4", "D5"},
              drop("SaladText1Anim", 7.0f, event(&MainMenuAnimControl::SaladSecondAnim)),
              pulse("BarText2Anim"));
    // Both words fall with the same timing, so only the heights set their distance: 9.5 against
    // 5.8 at the start, 3.7 apart, closing to 1.7 at rest. The pulse names run crosswise,
    // "BarText2Anim" on the upper word and "SaladText2Anim" on this one, so look a state up on the
    // word that holds it.
    titleWord(world, "BarText", 0.8f, {"B6", "A7", "R8"},
              drop("BarText1Anim", 5.0f, event(&MainMenuAnimControl::BarSecondAnim)),
              pulse("SaladText2Anim"));

    // The three buttons are its children, so their positions are relative to it and the menu can
    // show or hide them through one object.
    Object& mainBtns = world.create("MainBtns");
    mainBtns.setLocalPosition({0, -2.7f, 0});
    Object& rate = kit::button(
        world, "Rate", "MainMenu/Rate", {-3.2f, 0, 0}, {1.6f, 1.6f}, &menu, [&menu] { menu.Rate(); },
        &mainBtns);
    Object& play = kit::button(
        world, "Play", "MainMenu/Play", {0, 0, 0}, {2.2f, 2.2f}, &menu, [&menu] { menu.Play(); }, &mainBtns);
    Object& privacy = kit::button(
        world, "ShowPrivacy", "MainMenu/Privacy", {3.2f, 0, 0}, {1.6f, 1.6f}, &policy,
        [&policy] { policy.ShowPrivacy(); }, &mainBtns);

    // Beneath the panels, so it rests while one of them is open; under the advert strip.
    Object& sound = kit::button(world, "SoundBtn", SoundSwitch::onPicture, {6.4f, 3.35f, 0}, {1.3f, 1.3f}, nullptr, {});
    // The switch lives on the button it serves, so it can be added only once the button exists.
    // That is why the button is made without an action and bound on the next line.
    auto& soundSwitch = sound.addComponent<SoundSwitch>();
    sound.getComponent<engine::Button>()->bind(soundSwitch, [&soundSwitch] { soundSwitch.Toggle(); });

    // The notice dims and shields the whole page, so nothing but its own buttons answers until it
    // is closed: on the first start the main buttons appear beneath it.
    Object& privacyBox =
        kit::panel(world, "PrivacyBox", "UI/Shade", {0, 0, 0}, {17.8f, 10.0f}, nullptr, false);
    Object& notice =
        kit::image(world, "PrivacyCard", "MainMenu/Panel", {0, -0.3f, 0}, {9.0f, 6.4f}, &privacyBox);
    line(world, "PrivacyTitle", "Privacy", 2.3f, notice, 0.7f);
    line(world, "PrivacyLine1", "Your progress stays on this device.", 1.2f, notice);
    line(world, "PrivacyLine2", "The game shows simple adverts", 0.5f, notice);
    line(world, "PrivacyLine3", "and sends nothing about you anywhere.", -0.2f, notice);
    // Made without an action because the consent panel it opens is not built yet; the binding
    // follows at the end.
    Object& consentBtn = kit::button(world, "ConsentBtn", "MainMenu/Adverts", {-1.6f, -2.0f, 0}, {2.6f, 1.3f},
                                     nullptr, {}, &notice);
    kit::button(
        world, "PrivacyOkay", "MainMenu/Ok", {1.6f, -2.0f, 0}, kPanelButton, &policy,
        [&policy] { policy.PrivacyOkay(); }, &notice);

    // Over the privacy notice, the consent question brings a shade of its own.
    Object& consentShade = kit::shade(world, "consentPanelShade");
    Object& consent = kit::panel(world, "consentPanel", "MainMenu/SmallPanel", {0, -0.3f, 0}, {7.0f, 4.4f});
    kit::beneath(consentShade, consent);
    line(world, "ConsentLine1", "Adverts picked for you?", 1.2f, consent, 0.5f);
    line(world, "ConsentLine2", "Either way, nothing leaves this device.", 0.4f, consent, 0.36f);
    kit::button(
        world, "Decline", "MainMenu/Decline", {-1.6f, -1.2f, 0}, {2.6f, 1.3f}, &policy,
        [&policy] { policy.Decline(); }, &consent);
    kit::button(
        world, "Accept", "MainMenu/Accept", {1.6f, -1.2f, 0}, {2.6f, 1.3f}, &policy,
        [&policy] { policy.Accept(); }, &consent);

    // Neither this shade nor the prompt is a child of the other, so showing one does not show the
    // other. The exit controller therefore receives both.
    Object& black = kit::panel(world, "blackTexture", "UI/Shade", {0, 0, 0}, {17.8f, 10.0f});
    Object& prompt = kit::panel(world, "ExitPopBg", "MainMenu/SmallPanel", {0, -0.3f, 0}, {7.0f, 4.4f});
    line(world, "ExitQuestion", "Leave the game?", 1.0f, prompt, 0.6f);
    kit::button(
        world, "YesButton", "MainMenu/Yes", {-1.6f, -0.9f, 0}, {1.8f, 1.4f}, &exit,
        [&exit] { exit.YesButton(); }, &prompt);
    kit::button(
        world, "NoButton", "MainMenu/No", {1.6f, -0.9f, 0}, {1.8f, 1.4f}, &exit, [&exit] { exit.NoButton(); },
        &prompt);

    // One sound for each different letter of the title: its eight tiles use only these six, since
    // A occurs three times. Object and clip share a name, such as "Sound_S".
    for (const char* letter : {"S", "A", "L", "D", "B", "R"}) {
        const std::string name = std::string("Sound_") + letter;
        kit::sound(world, name, name);
    }
    Object& click = kit::sound(world, "ButtonSound", frontendArt::buttonClick);

    // The program made the kept ones; these give way at once.
    addAdvertFacade(world);
    addBackgroundMusic(world);

    // --- Bindings --------------------------------------------------------------------------
    menu.MainBtns = &mainBtns;
    menu.PrivacyBox = &privacyBox;
    policy.consentPanel = &consent;
    policy.privacyPanel = &privacyBox;
    // The action holds a checked reference instead of a plain one, so a click does nothing once
    // the panel is gone. It leaves the privacy notice open underneath.
    const Ref<Object> consentRef(consent);
    consentBtn.getComponent<engine::Button>()->bind(policy, [consentRef] {
        if (consentRef) consentRef->setActive(true);
    });
    exit.ExitPopBg = &prompt;
    exit.playOfMainPage = &play;
    exit.rateOfMainPage = &rate;
    exit.PrivacyOfMainPage = &privacy;
    exit.blackTexture = &black;
    exit.PrivacyPanel = &privacyBox;
    exit.buttonAudioSource = click.getComponent<engine::AudioSource>();
    exit.buttonClickSound = frontendArt::buttonClick;
}
