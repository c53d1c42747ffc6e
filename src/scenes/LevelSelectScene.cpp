#include "scenes/LevelSelectScene.h"

#include <string>

#include "frontend/BtnLevel.h"
#include "frontend/SelectionS.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/World.h"
#include "scenes/SceneKit.h"

namespace {

constexpr int kColumns = 5;
constexpr float kButtonSize = 1.5f;
constexpr float kColumnStep = 2.3f;
constexpr float kRowStep = 1.75f;
constexpr float kTopRowY = 2.6f;       // the top row ends well under the advert strip
constexpr float kBarY = -4.3f;         // under the bottom row
constexpr float kBarLeft = -2.1f;      // the bar's left end; full, it spans the track

engine::AnimationState popIn() {
    engine::AnimationState pop;
    pop.name = "PopIn";
    pop.duration = 0.3f;
    pop.animatesScale = true;
    pop.keys = {{0.0f, {0, 0, 1}}, {0.2f, {1.12f, 1.12f, 1}}, {0.3f, {1, 1, 1}}};
    return pop;
}

/// The bar's width grows about its centre by one unit a second; sliding the bar right at half that
/// speed keeps its left end in place, so it fills from left to right. Both follow the frame time
/// from the frame the overlay shows, so they never drift apart.
engine::AnimationState keepLeftEnd() {
    constexpr float seconds = 6.0f;  // outlasts the fill
    engine::AnimationState slide;
    slide.name = "Grow";
    slide.duration = seconds;
    slide.animatesOffset = true;
    slide.keys = {{0.0f, {1, 1, 1}, {0, 0, 0}}, {seconds, {1, 1, 1}, {seconds * 0.5f, 0, 0}}};
    return slide;
}

void levelButton(engine::World& world, SelectionS& selection, int level) {
    const int row = (level - 1) / kColumns;
    const int column = (level - 1) % kColumns;
    const engine::Vec3 at{(column - (kColumns - 1) * 0.5f) * kColumnStep, kTopRowY - row * kRowStep, 0};
    engine::Object& button = kit::button(world, "Level" + std::to_string(level), "Selection/Locked", at,
                                         {kButtonSize, kButtonSize}, &selection,
                                         [&selection, level] { selection.SelectLevel(level); });
    // Locked until the button's set-up finds its level open.
    auto& behaviour = *button.getComponent<engine::Button>();
    behaviour.setInteractable(false);
    behaviour.setEnabled(false);
    button.addComponent<BtnLevel>(level);
    auto& animator = button.addComponent<engine::Animator>();
    animator.addState(popIn());
    // Stand in the first pose (not yet popped in) until the screen starts the animation.
    animator.play("PopIn");
}

}  // namespace

void buildLevelSelection(engine::World& world) {
    kit::camera(world);
    kit::sprite(world, "Background", "Selection/Background", {0, 0, 0}, -10);
    kit::label(world, "Title", "Pick a level", {0, 3.8f, 0}, 0.55f, nullptr, {8, 0.6f});

    engine::Object& controller = world.create("SelectionS");
    auto& selection = controller.addComponent<SelectionS>();
    for (int level = 1; level <= 20; ++level) levelButton(world, selection, level);
    kit::button(world, "MenuBackBtn", "Selection/Back", {-6.3f, 3.4f, 0}, {1.3f, 1.3f}, &selection,
                [&selection] { selection.Back(); });

    // The overlay dims and shields the whole screen while the bar fills.
    engine::Object& fill = world.create("Fill");
    kit::image(world, "FillShade", "UI/Shade", {0, 0, 0}, {17.8f, 10.0f}, &fill);
    kit::sprite(world, "BarTrack", "Selection/BarTrack", {0, kBarY, 0}, 5, &fill);
    // Empty at first: the whole fill lasts about 4.2 s.
    engine::Object& bar =
        kit::sprite(world, "Bar", "Selection/Bar", {kBarLeft, kBarY, 0}, 6, &fill, {0.0f, 0.4f});
    bar.addComponent<engine::Animator>().addState(keepLeftEnd());
    selection.Fill = &fill;
}
