/*
 * Runs the level page from its entrance to the start of a level. The buttons' animators start one
 * after another; a choice then locks the page and sets isOk, which lets update grow the bar. Once
 * the bar is full, an interstitial is shown if one is ready, and route loads the scene for the
 * stored level. Back works only until a choice is made.
 */
#include "frontend/SelectionS.h"

#include <string>

#include "frontend/BtnLevel.h"
#include "frontend/MobAdsNetwork.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/SpriteRenderer.h"
#include "platform/System.h"
#include "platform/World.h"
#include "rules/GameManager.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"

namespace {

constexpr float kBarFull = 4.21f;  // world units; the bar grows one unit a second
constexpr float kBarHeight = 0.4f;

engine::Object* levelButton(engine::World& world, int level) {
    return world.find("Level" + std::to_string(level));
}

}  // namespace

void SelectionS::awake() {
    LevelBackStop = true;
    if (MobAdsNetwork::instance) {
        MobAdsNetwork::instance->showBanner();
        // Asked for as the page opens, so the advert has the whole visit to load before the full
        // bar shows it.
        MobAdsNetwork::instance->LoadInterstitial();
    }
    isOk = false;
    if (Fill) Fill->setActive(false);
    counter = 1;
    for (int level = 1; level <= LevelTable::levelCount; ++level)
        if (engine::Object* button = levelButton(world(), level))
            if (auto* animator = button->getComponent<engine::Animator>()) animator->setEnabled(false);
    startSequence(Incr());
}

engine::Sequence SelectionS::Incr() {
    co_await engine::wait(0.5f);
    // Level n starts at about 0.5 + 0.05 * (n - 1) seconds, so level 3 at about 0.6 s.
    while (counter <= LevelTable::levelCount) {
        if (engine::Object* button = levelButton(world(), counter))
            if (auto* animator = button->getComponent<engine::Animator>()) animator->setEnabled(true);
        ++counter;
        co_await engine::wait(0.05f);
    }
}

void SelectionS::SelectLevel(int LevelNumber) {
    LevelBackStop = false;
    // With the buttons off, no second tap can change the level while the bar fills.
    for (int level = 1; level <= LevelTable::levelCount; ++level)
        if (engine::Object* button = levelButton(world(), level))
            if (auto* behaviour = button->getComponent<engine::Button>()) behaviour->setEnabled(false);
    isOk = true;
    if (Fill) Fill->setActive(true);
    // The choice itself is recorded in the one place the command line's --level shares; nothing
    // above reads it.
    recordChoice(world(), LevelNumber);
}

void SelectionS::Back() {
    if (LevelBackStop) world().loadScene(0);
}

void SelectionS::update() {
    world().system().setOrientation(engine::Orientation::LandscapeLeft);
    if (world().input().backKeyDown()) Back();
    if (!isOk) return;

    engine::Object* barObject = world().find("Bar");
    auto* bar = barObject ? barObject->getComponent<engine::SpriteRenderer>() : nullptr;
    if (!bar) return;
    const float width = bar->size().x;
    // The bar's width is the timer: from a width of 0.21 it takes about 4 s. The last step may
    // pass 4.21, and the frame after it goes on to the level.
    if (width <= kBarFull) {
        bar->setSize({width + world().time().deltaTime, kBarHeight});
        return;
    }

    const int pick = addfunction();
    world().log().write("interstitial pick " + std::to_string(pick));
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
    route(world());
    // Without this the next frame would find the bar still full and show and route again.
    isOk = false;
}

int SelectionS::addfunction() {
    int& addcount = GameManager::instance().addcount;
    // Multiples of 4 are stepped over, so the result is never 0: a count of 4 becomes 5 and
    // returns 1, while 6 returns 2 and stays 6.
    for (;;) {
        const int rest = addcount % 4;
        world().log().write("addcount % 4 = " + std::to_string(rest));
        if (rest != 0) return rest;
        ++addcount;
    }
}

void SelectionS::recordChoice(engine::World& world, int level) {
    MyBtnNumber = level;
    world.prefs().setInt(keys::activeLevel, level);
}

void SelectionS::route(engine::World& world) {
    const int level = MyBtnNumber;
    const auto row = LevelTable::row(level);
    // A level without a row changes nothing and loads no scene.
    if (!row) return;
    BtnLevel::TotleCustomer = row->customerCeiling;
    // The row has one target column, and coinTarget tells whether it counts coins or customers.
    if (row->coinTarget)
        BtnLevel::TotalCoins = row->target;
    else
        BtnLevel::PassCustomer = row->target;
    TimeNumber = row->timeLimit;
    // Loaded last, so that the values above are in place for the new scene.
    world.loadScene(*LevelTable::scene(level, world.prefs().getInt(keys::demo) != 0));
}
