#include "frontend/SelectionS.h"

#include "frontend/BtnLevel.h"
#include "platform/World.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"

void SelectionS::awake() {}
void SelectionS::update() {}
void SelectionS::SelectLevel(int) {}
int SelectionS::addfunction() { return 1; }
engine::Sequence SelectionS::Incr() { co_return; }

void SelectionS::recordChoice(engine::World& world, int level) {
    MyBtnNumber = level;
    world.prefs().setInt(keys::activeLevel, level);
}

void SelectionS::route(engine::World& world) {
    const int level = MyBtnNumber;
    const auto row = LevelTable::row(level);
    if (!row) return;
    BtnLevel::TotleCustomer = row->customerCeiling;
    if (row->coinTarget) BtnLevel::TotalCoins = row->target;
    else BtnLevel::PassCustomer = row->target;
    TimeNumber = row->timeLimit;
    world.loadScene(*LevelTable::scene(level, world.prefs().getInt(keys::demo) != 0));
}
