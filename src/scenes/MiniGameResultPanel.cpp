/*
 * Builds the panels and the home button that the mini-game scenes have in common. The builders
 * only create and wire objects: what happens on a press comes in as a callback with its owner. The
 * look of the result panel follows the caption's text, so a game chooses between won and failed by
 * what it writes there.
 */
#include "scenes/MiniGameResultPanel.h"

#include <string>

#include "frontend/BackKeyPress.h"
#include "kitchen/PanelDress.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "scenes/MiniGameArt.h"
#include "scenes/RestaurantArt.h"
#include "scenes/SceneKit.h"

namespace {

/// Over the result panel: the won look (child 0) or the failed look (child 1), a ribbon on top of
/// the board.
void addResultDress(engine::World& world, engine::Object& panel) {
    engine::Object& dress = world.create("FinalDress");
    // The order is fixed by the numbers returned below: the first child is the won look and the
    // second the failed one.
    for (const char* result : {"Won", "Failed"}) {
        engine::Object& look = *world.create(std::string(result) + "Look", &dress);
        kit::decor(world, std::string(result) + "Badge", std::string("FinalUI/") + result + " Badge",
                   {0, 3.45f, 0}, {5.6f, 1.8f}, &look);
    }
    // Turns the caption into a child index, with -1 for neither. The comparison is exact, so a
    // game that changes its wording must change it here as well. A missing caption counts as empty
    // text and also gives -1.
    dress.addComponent<PanelDress>(panel, [](engine::World& w) {
        auto* caption = w.findComponent<engine::Text>("LevelText");
        const std::string said = caption ? caption->text() : std::string();
        return said == "Mini Game Complete" ? 0 : said == "Mini Game Failed" ? 1 : -1;
    });
}

}  // namespace

engine::Object& addMiniGameResultPanel(engine::World& world, engine::Component* owner,
                                       std::function<void()> onNext) {
    engine::Object& panel = kit::panel(world, "Final", "UI/Shade", {0, 0, 0}, {17.8f, 10});
    // One card from the ribbon down round the button: the button sits low on the screen, below the
    // cards of the memory game, whose taps are read under any panel.
    engine::Object& board =
        kit::image(world, "FinalBoard", "MiniGameUI/Result Board", {0, -0.5f, 0}, kResultBoard, &panel);
    // Starts empty, so neither look matches until the game writes its result.
    kit::label(world, "LevelText", "", {0, 1.0f, 0}, 0.8f, &panel, {8, 1.2f});
    kit::button(world, "NextBtn", "FinalUI/Next", {0, -3.05f, 0}, {2.0f, 1.4f}, owner, std::move(onNext),
                &panel);

    addResultDress(world, panel);
    // The board is handed on as the rainbow's backdrop, which is why it is kept as a reference.
    addFanfare(world, {0, 2.2f, 0}, 24, board);
    return panel;
}

engine::Object& addMiniGameIntro(engine::World& world, engine::Component& owner,
                                 std::function<void()> onContinue, const char* text, float textSize,
                                 IntroPicture left, IntroPicture right) {
    engine::Object& intro = kit::panel(world, "Target", "UI/Shade", {0, 0, 0}, {17.8f, 10});
    kit::image(world, "IntroBoard", "MiniGameUI/Board", {0, 0.3f, 0}, {9, 5.4f}, &intro);
    kit::label(world, "IntroText", text, {0, 1.8f, 0}, textSize, &intro, {8.5f, 1});
    // Both pictures sit 0.9 from the middle, so they stay apart only while each is less than 1.8
    // wide; the memory cards, at 1.6, leave a gap of 0.2.
    kit::image(world, left.name, left.picture, {-0.9f, 0.3f, 0}, left.size, &intro);
    kit::image(world, right.name, right.picture, {0.9f, 0.3f, 0}, right.size, &intro);
    kit::button(world, "ContinuBtn", "MiniGameUI/Play", {0, -1.4f, 0}, {2.6f, 1.3f}, &owner,
                std::move(onContinue), &intro);
    return intro;
}

engine::Object& addMiniGameHomeButton(engine::World& world, engine::Component& owner,
                                      std::function<void()> onHome) {
    engine::Object& home = kit::button(world, "MenuBtn", "MiniGameUI/Home", {-7.7f, 3.3f, 0}, kHomeButton,
                                       &owner, std::move(onHome));
    // The back key is given this very button, so both routes run the same action and a change to
    // it reaches both.
    world.create("BackKey").addComponent<BackKeyPress>().buttons.emplace_back(&home);
    return home;
}
