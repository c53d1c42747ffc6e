/*
 * Lays out the memory game's cards, timer bar and sounds, then adds the game component and the
 * panels that need it as owner. Each card is a pair of sprites, a tappable card and a cover above
 * it, kept under two separate parents and tied together by their index. The game receives the
 * intro and result panels directly.
 */
#include "scenes/MemoryCardsScene.h"

#include <string>

#include "minigames/MiniGame1.h"
#include "platform/Animator.h"
#include "platform/BoxCollider2D.h"
#include "platform/Image.h"
#include "platform/World.h"
#include "scenes/MiniGameArt.h"
#include "scenes/MiniGameResultPanel.h"
#include "scenes/SceneKit.h"

namespace {

// Card, tap area and cover share this size, so the cover hides the whole card and a tap lands
// wherever the card is seen.
constexpr engine::Vec2 kCard{1.6f, 1.6f};

/// The cover turns away (narrowing as it fades) and back.
void addCoverStates(engine::Animator& cover) {
    engine::AnimationState open{
        .name = "CardAnim", .duration = 0.2f, .animatesScale = true, .animatesAlpha = true};
    open.keys = {{.time = 0.0f, .scale = {1, 1, 1}, .alpha = 1.0f},
                 {.time = 0.2f, .scale = {0.1f, 1, 1}, .alpha = 0.0f}};
    // The copy keeps the duration and the animated channels; only the name and the keys change.
    // Its keys are those of the opening in reverse, so each state starts where the other ends.
    engine::AnimationState close = open;
    close.name = "CardCloseAnim";
    close.keys = {{.time = 0.0f, .scale = {0.1f, 1, 1}, .alpha = 0.0f},
                  {.time = 0.2f, .scale = {1, 1, 1}, .alpha = 1.0f}};
    cover.addState(open);
    cover.addState(close);
}

}  // namespace

void buildMemoryCardsScene(engine::World& world) {
    kit::camera(world);
    kit::sprite(world, "Backdrop", "MiniGameUI/Backdrop1", {0, 0, 0}, -10, nullptr, {17.8f, 10});

    // Six to a row, in index order; the top row stays clear of the banner.
    engine::Object& cards = world.create("Cards");
    engine::Object& covers = world.create("Covers");
    for (int i = 0; i < MiniGame1::kCards; ++i) {
        // The remainder gives the column and the quotient the row. Card 7 falls in column 1 of row
        // 1, at x -2.85 and y 0.4; the columns run from -4.75 to 4.75, so a full row is centred.
        const engine::Vec3 at{-4.75f + 1.9f * static_cast<float>(i % 6),
                              2.3f - 1.9f * static_cast<float>(i / 6), 0};
        engine::Object& card =
            kit::sprite(world, std::to_string(i), "MiniGame1/CardBack", at, 1, &cards, kCard);
        card.addComponent<engine::BoxCollider2D>(kCard);
        engine::Object& cover =
            kit::sprite(world, "CardTop" + std::to_string(i), "MiniGame1/CardBack", at, 2, &covers, kCard);
        auto& animator = cover.addComponent<engine::Animator>();
        addCoverStates(animator);
        // Switched off so that no cover turns until its animator is enabled.
        animator.setEnabled(false);
    }

    // The timer bar, and its frame "Image (1)", whose taps the game ignores.
    kit::sprite(world, "Image (1)", "MiniGameUI/BarFrame", {0, -3.3f, 0}, 0, nullptr, {8.6f, 0.8f})
        .addComponent<engine::BoxCollider2D>(engine::Vec2{8.6f, 0.8f});
    auto* bar = kit::image(world, "FillingBar", "MiniGameUI/TimeBar", {0, -3.3f, 0}, {8, 0.5f})
                    .getComponent<engine::Image>();
    bar->setFillMethod(engine::Image::Fill::Horizontal);
    bar->setFillAmount(0.0f);
    bar->setRaycastTarget(false);
    kit::sprite(world, "Clock", "MiniGameUI/Clock", {-4.9f, -3.3f, 0}, 3);

    kit::sound(world, "item1C", "CardTurn");
    kit::sound(world, "SameMatchSound", "PairChime");
    kit::sound(world, "Vibr", "SoftBuzz", nullptr, miniGameArt::buzzVolume);

    auto& game = world.create("MiniGame1").addComponent<MiniGame1>();

    // Both pictures show the same face, since a matching pair is what the player has to find.
    engine::Object& intro = addMiniGameIntro(
        world, game, [g = &game] { g->ContinuBtn(); }, miniGameArt::memoryIntro, 0.8f, {"IntroCard1", "MiniGame1/Cards/Dog", kCard}, {"IntroCard2", "MiniGame1/Cards/Dog", kCard});
    game.Target = intro;
    game.Final = addMiniGameResultPanel(world);

    addMiniGameHomeButton(world, game, [g = &game] { g->MenuBtn(); });
}
