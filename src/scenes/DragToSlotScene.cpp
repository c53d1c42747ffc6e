/*
 * Builds the drag-to-slot scene: two rows of outlines, a row of draggable pieces below them, a
 * time bar, sounds and the MiniGame2 component that runs the play. Outlines and pieces are
 * numbered from 1 to MiniGame2::kSlots, and the number is part of both the object's name and its
 * picture's name. The component is added after the pieces, then receives them, the intro and the
 * result panel through its public fields.
 */
#include "scenes/DragToSlotScene.h"

#include <string>
#include <vector>

#include "minigames/MiniGame2.h"
#include "platform/Animator.h"
#include "platform/BoxCollider2D.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/World.h"
#include "scenes/MiniGameArt.h"
#include "scenes/MiniGameResultPanel.h"
#include "scenes/SceneKit.h"

namespace {

constexpr engine::Vec2 kPicture{1.3f, 1.3f};

/// Slot k's place: two rows of four, three units apart.
engine::Vec3 slotPlace(int k) {
    // Numbers start at 1: k = 4 ends the top row at x = -4.5 + 9 = 4.5, and k = 5 starts the lower
    // row back at x = -4.5. A ninth slot would not wrap but land at x = 7.5 in the lower row.
    return k <= 4 ? engine::Vec3{-4.5f + 3.0f * static_cast<float>(k - 1), 2.0f, 0}
                  : engine::Vec3{-4.5f + 3.0f * static_cast<float>(k - 5), -0.2f, 0};
}

/// A finished slot pops once when its animation is switched on.
void addPop(engine::Object& slot) {
    auto& pop = slot.addComponent<engine::Animator>();
    engine::AnimationState state{.name = "SlotPop", .duration = 0.3f, .animatesScale = true};
    // The last key sits at the clip's full duration with scale 1, so the slot ends at its normal
    // size after the peak of 1.3.
    state.keys = {{.time = 0.0f, .scale = {1, 1, 1}},
                  {.time = 0.12f, .scale = {1.3f, 1.3f, 1}},
                  {.time = 0.3f, .scale = {1, 1, 1}}};
    pop.addState(state);
}

}  // namespace

void buildDragToSlotScene(engine::World& world) {
    kit::camera(world);
    kit::sprite(world, "Backdrop", "MiniGameUI/Backdrop2", {0, 0, 0}, -10, nullptr, {17.8f, 10});

    // Homes and heart positions are read as scene positions, so their parent sits at the origin.
    engine::Object& board = world.create("Board");
    for (int k = 1; k <= MiniGame2::kSlots; ++k)
        addPop(kit::sprite(world, "SetObject" + std::to_string(k), "MiniGame2/Outline" + std::to_string(k),
                           slotPlace(k), 1, &board, kPicture));
    std::vector<engine::Ref<engine::Object>> pieces;
    for (int k = 1; k <= MiniGame2::kSlots; ++k) {
        // Pieces stand 1.5 apart and are 1.3 wide, which leaves a gap of 0.2; piece 1 is at x =
        // -5.25 and piece 8 at x = 5.25. Their layer, 10, is above the outlines' 1, so a piece
        // dragged onto a slot covers it.
        const engine::Vec3 home{-5.25f + 1.5f * static_cast<float>(k - 1), -3.8f, 0};
        engine::Object& piece =
            kit::sprite(world, "Object" + std::to_string(k), "MiniGame2/Piece" + std::to_string(k), home, 10,
                        &board, kPicture);
        piece.addComponent<engine::BoxCollider2D>(kPicture);
        // Filled in number order, so index k - 1 holds "Object" k.
        pieces.emplace_back(piece);
    }
    world.create("EmojiHeart", &board)->addComponent<engine::ParticleSystem>(kit::bursts::heart, 16, 1.0f);
    world.create("Objs");

    kit::sprite(world, "BarFrame", "MiniGameUI/BarFrame", {0, 3.4f, 0}, 0, nullptr, {8.6f, 0.8f});
    auto* bar = kit::image(world, "FillingBar", "MiniGameUI/TimeBar", {0, 3.4f, 0}, {8, 0.5f})
                    .getComponent<engine::Image>();
    bar->setFillMethod(engine::Image::Fill::Horizontal);
    bar->setFillAmount(0.0f);
    bar->setRaycastTarget(false);
    kit::sprite(world, "Clock", "MiniGameUI/Clock", {-4.9f, 3.4f, 0}, 3);

    kit::sound(world, "Splat", "Splat");
    kit::sound(world, "Vibr", "SoftBuzz", nullptr, miniGameArt::buzzVolume);

    auto& game = world.create("MiniGame2").addComponent<MiniGame2>();
    game.DragableObject = pieces;

    // The callback holds a pointer to the component, not a reference to a local, because it is
    // meant to run after this function has returned. It depends on the component staying alive for
    // as long as the intro can call it.
    engine::Object& intro = addMiniGameIntro(
        world, game, [g = &game] { g->ContinuBtn(); }, miniGameArt::dragIntro, 0.7f, {"IntroPiece", "MiniGame2/Piece1", kPicture}, {"IntroShadow", "MiniGame2/Outline1", kPicture});
    game.Target = intro;
    game.Final = addMiniGameResultPanel(world);

    addMiniGameHomeButton(world, game, [g = &game] { g->MenuBtn(); });
}
