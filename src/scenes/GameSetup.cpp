#include "scenes/GameSetup.h"

#include "frontend/BtnLevel.h"
#include "frontend/SelectionS.h"
#include "platform/Fields.h"
#include "platform/World.h"
#include "rules/GameManager.h"

namespace game {

void registerFields() {
    using engine::Fields;
    Fields::add("GameManager.addcount", &GameManager::instance().addcount);
    Fields::add("BtnLevel.TotalCoins", &BtnLevel::TotalCoins);
    Fields::add("BtnLevel.PassCustomer", &BtnLevel::PassCustomer);
    Fields::add("BtnLevel.TotleCustomer", &BtnLevel::TotleCustomer);
    Fields::add("SelectionS.MyBtnNumber", &SelectionS::MyBtnNumber);
    Fields::add("SelectionS.TimeNumber", &SelectionS::TimeNumber);
}

void install(engine::World& world) { (void)world; }

void createPersistentObjects(engine::World& world) { (void)world; }

int firstScene() { return 1; }

}  // namespace game
