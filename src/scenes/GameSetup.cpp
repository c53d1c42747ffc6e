/*
 * Prepares a world before its first scene is loaded. prepare() publishes the game's shared
 * variables by name, fills the art and sound catalog, hands the world one builder function per
 * scene number, and finally creates the objects that outlast a scene. Scene numbers are a contract
 * between install(), firstScene() and sceneCount(), so the three have to change together.
 */
#include "scenes/GameSetup.h"

#include "frontend/BgSoundController.h"
#include "frontend/BtnLevel.h"
#include "frontend/MainMenu.h"
#include "frontend/SelectionS.h"
#include "minigames/MiniGame3.h"
#include "minigames/MiniGame3Drag.h"
#include "platform/Fields.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "rules/GameManager.h"
#include "scenes/ConveyorScene.h"
#include "scenes/DragToSlotScene.h"
#include "scenes/FrontendArt.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MemoryCardsScene.h"
#include "scenes/MiniGameArt.h"
#include "scenes/RestaurantArt.h"
#include "scenes/RestaurantScene.h"
#include "scenes/RestaurantTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/TutorialScene.h"

namespace game {

namespace {

/// The game's class-level fields, by name, for tools (idempotent).
void registerFields() {
    using engine::Fields;
    // Each entry pairs a name with a variable's address, so tools reach the live value and the
    // variable must outlive the registration. This one is a member of the GameManager instance,
    // while the entries below are class-level fields.
    Fields::add("GameManager.addcount", &GameManager::instance().addcount);
    Fields::add("BtnLevel.TotalCoins", &BtnLevel::TotalCoins);
    Fields::add("BtnLevel.PassCustomer", &BtnLevel::PassCustomer);
    Fields::add("BtnLevel.TotleCustomer", &BtnLevel::TotleCustomer);
    Fields::add("SelectionS.MyBtnNumber", &SelectionS::MyBtnNumber);
    Fields::add("SelectionS.TimeNumber", &SelectionS::TimeNumber);
    Fields::add("GamePlay.ButtonCounter", &GamePlay::ButtonCounter);
    Fields::add("GamePlay.CollectedCoinsCount", &GamePlay::CollectedCoinsCount);
    Fields::add("GamePlay.CustomerDone", &GamePlay::CustomerDone);
    Fields::add("GamePlay.CustomerMiss", &GamePlay::CustomerMiss);
    Fields::add("GamePlay.LessThenHalfBar", &GamePlay::LessThenHalfBar);
    Fields::add("GamePlay.GraterThenHalfBar", &GamePlay::GraterThenHalfBar);
    Fields::add("MainMenu.ExitIsOk", &MainMenu::ExitIsOk);
    Fields::add("MiniGame3.fil", &MiniGame3::fil);
    Fields::add("MiniGame3Drag.ChildNam", &MiniGame3Drag::ChildNam);
    Fields::add("BgSoundController.instance", &BgSoundController::instance);
}

/// The art and sound catalog and every scene builder.
void install(engine::World& world) {
    addFrontendArt(world);
    // The builder is passed as a function, not called here. Its number is the scene's identity, so
    // renumbering changes which screen a load by number opens.
    world.registerScene(0, buildMainMenu);
    world.registerScene(1, buildLevelSelection);
    addRestaurantArt(world);
    restaurant::addCustomerArt(world);
    addCommonSounds(world);
    world.registerScene(2, buildRestaurant);
    addMiniGameArt(world);
    world.registerScene(3, buildMemoryCardsScene);
    world.registerScene(4, buildDragToSlotScene);
    world.registerScene(5, buildConveyorScene);
    addTutorialArt(world);
    world.registerScene(6, buildTutorial);
    kit::addBurstArt(world.resources());
}

/// The objects that live across scene loads: the advert facade and the music; and the click
/// of a tap on any button that has no sound of its own.
void createPersistentObjects(engine::World& world) {
    // The clip with this name comes from addFrontendArt(), which install() has already run by the
    // time prepare() gets here.
    world.audio().setTapSound("TouchSound", frontendArt::buttonClick, 1.0f);
    addAdvertFacade(world);
    addBackgroundMusic(world);
}

}  // namespace

void prepare(engine::World& world) {
    // The persistent objects come last because the pictures and sounds they may name are then
    // already in the catalog.
    registerFields();
    install(world);
    createPersistentObjects(world);
}

// Scene 0 is the main menu, as registered in install().
int firstScene() {
    return 0;
}

// One more than the highest number registered, which holds only while the numbers run from 0
// without a gap. An eighth scene would take number 7 and raise this to 8.
int sceneCount() {
    return 7;  // install() registers 0 to 6
}

}  // namespace game
