#include "scenes/ConveyorScene.h"

#include <array>
#include <string>

#include "minigames/BeltMove.h"
#include "minigames/BucketColl.h"
#include "minigames/ConverBeltGenerate.h"
#include "minigames/ConveyorSweep.h"
#include "minigames/ItemGenerate.h"
#include "minigames/Items.h"
#include "minigames/MiniGame3.h"
#include "minigames/MiniGame3Drag.h"
#include "minigames/OtherItems.h"
#include "platform/BoxCollider2D.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/MiniGameResultPanel.h"
#include "scenes/SceneKit.h"

namespace {

constexpr float kBeltY = ConverBeltGenerate::kLayAt.y;
constexpr float kSection =
    ConverBeltGenerate::kPeriod;  ///< a belt piece's length: it rides one unit a second
constexpr engine::Vec2 kItem{1.0f, 1.0f};
/// A finger's target round a moving item: at least 48 px on a phone's 39 px a unit.
constexpr engine::Vec2 kItemTouch{1.3f, 1.3f};

/// One belt section drawn to the right of its piece's position, so a piece laid at the belt's
/// right end starts out of sight. Sections overlap a little, so no seam shows between pieces.
void addSection(engine::World& world, engine::Object& piece, float from) {
    kit::sprite(world, "BeltSection", "MiniGame3/Belt", {from + kSection * 0.5f, 0, 0}, 1, &piece,
                {kSection + 0.1f, 1.0f});
}

engine::Object& itemTemplate(engine::World& world, const char* food, int bucket) {
    engine::Object& item = world.createTemplate(food);
    item.addComponent<engine::SpriteRenderer>("MiniGame3/" + std::to_string(bucket), 30).setSize(kItem);
    item.addComponent<engine::BoxCollider2D>(kItem).setTouchSize(kItemTouch);
    item.addComponent<Items>();
    item.addComponent<MiniGame3Drag>();
    return item;
}

}  // namespace

void buildConveyorScene(engine::World& world) {
    kit::camera(world);
    kit::sprite(world, "Backdrop", "MiniGameUI/Backdrop3", {0, 0, 0}, -10, nullptr, {17.8f, 10});

    // The belt: "Animation" covers the screen (two sections) until the extender lays the next
    // piece just past the right edge, one piece length behind it.
    engine::Object& first = world.create("Animation");
    first.setLocalPosition({ConverBeltGenerate::kLayAt.x - kSection, kBeltY, ConverBeltGenerate::kLayAt.z});
    addSection(world, first, -kSection);
    addSection(world, first, 0);
    first.addComponent<BeltMove>().setEnabled(false);

    engine::Object& piece = world.createTemplate("Belts");
    piece.addComponent<BeltMove>();
    addSection(world, piece, 0);
    engine::Object& belts = world.create("Belts");
    auto& extender = belts.addComponent<ConverBeltGenerate>();
    extender.Belts = piece;
    extender.setEnabled(false);

    // The end of the belt takes what reaches it, and tidies what has left the game.
    engine::Object& end = world.create("OtherItems");
    end.setLocalPosition({-8.6f, kBeltY, 0});
    end.addComponent<engine::BoxCollider2D>(engine::Vec2{0.8f, 1.6f}, engine::Vec2{}, true);
    end.addComponent<OtherItems>();
    end.addComponent<ConveyorSweep>();

    engine::Object& spawner = world.create("ItemGenerate");
    auto& generate = spawner.addComponent<ItemGenerate>();
    static constexpr std::array<const char*, MiniGame3::kBuckets> foods{"Tomato", "Carrot", "Broccoli",
                                                                        "Corn"};
    for (int k = 1; k <= MiniGame3::kBuckets; ++k)
        generate.Items.emplace_back(itemTemplate(world, foods[static_cast<std::size_t>(k - 1)], k));
    generate.setEnabled(false);

    for (int k = 1; k <= MiniGame3::kBuckets; ++k) {
        engine::Object& bucket =
            kit::sprite(world, "Bucket" + std::to_string(k), "MiniGame3/Bucket" + std::to_string(k),
                        {-4.5f + 3.0f * static_cast<float>(k - 1), -2.6f, 0}, 10, nullptr, {2, 2});
        bucket.addComponent<engine::BoxCollider2D>(engine::Vec2{1.8f, 1.3f}, engine::Vec2{0, -0.35f}, true);
        bucket.addComponent<BucketColl>();
    }

    kit::sprite(world, "BarFrame", "MiniGameUI/BarFrame", {0, 3.4f, 0}, 0, nullptr, {8.6f, 0.8f});
    auto* bar = kit::image(world, "FillingBar", "MiniGameUI/ProgressBar", {0, 3.4f, 0}, {8, 0.5f})
                    .getComponent<engine::Image>();
    bar->setFillMethod(engine::Image::Fill::Horizontal);
    bar->setFillAmount(0.0f);
    bar->setRaycastTarget(false);
    kit::sprite(world, "Star", "MiniGameUI/Star", {-4.9f, 3.4f, 0}, 3);

    kit::sound(world, "JumpSound", "Hop");
    kit::sound(world, "Vibr", "SoftBuzz");

    auto& game = world.create("MiniGame3").addComponent<MiniGame3>();

    engine::Object& intro = addMiniGameIntro(
        world, game, [g = &game] { g->ContinuBtn(); }, "Put the food in its bucket!", 0.7f,
        {"IntroItem", "MiniGame3/1", kItem}, {"IntroBucket", "MiniGame3/Bucket1", {1.6f, 1.6f}});
    game.Target = intro;
    // No action is added when this game ends, so the scene gives "NextBtn" its way on.
    game.Final = addMiniGameResultPanel(world, &game, [g = &game] { g->Next(); });

    addMiniGameHomeButton(world, game, [g = &game] { g->MenuBtn(); });
}
