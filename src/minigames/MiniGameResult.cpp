/*
 * Both endings run through one routine that shows the panel, plays the sounds, then rewrites the
 * caption and button it finds by name in the world. A panel, caption or button that is missing is
 * passed over without stopping the parts before it.
 */
#include "minigames/MiniGameResult.h"

#include <string>

#include "kitchen/CounterSounds.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/PlaySound.h"
#include "platform/Text.h"

void MiniGameResult::showWon(engine::Component& controller, engine::Object* panel, Won parts) {
    show(controller, panel, true, parts.logLine, parts.fanfare, parts.nextScene);
}

// A loss is logged and gets the sad tune from the shared routine, but the fanfare is off, so
// neither jingle nor rainbow plays.
void MiniGameResult::showFailed(engine::Component& controller, engine::Object* panel, int replayScene) {
    show(controller, panel, false, true, false, replayScene);
}

void MiniGameResult::show(engine::Component& controller, engine::Object* panel, bool won, bool logLine,
                          bool fanfare, std::optional<int> scene) {
    engine::World& world = controller.world();
    if (logLine) world.log().write(won ? "Game Complete" : "Game Over");
    // The panel's parts are found by name, so it has to be showing first.
    if (panel) panel->setActive(true);
    if (!won) counterSounds::play(world, counterSounds::sadTune);
    if (fanfare) {
        const int task = world.random().range(1, 13);
        engine::playSound(world, "Task" + std::to_string(task));
        const int front = world.random().range(1, 12);
        engine::playSound(world, "Front" + std::to_string(front));
        if (auto* rainbow = world.findComponent<engine::ParticleSystem>("Rainbow")) rainbow->play();
    }
    if (auto* caption = world.findComponent<engine::Text>("LevelText"))
        caption->setText(won ? "Mini Game Complete" : "Mini Game Failed");
    engine::Object* next = world.find("NextBtn");
    if (!next) return;
    if (auto* picture = next->getComponent<engine::Image>())
        picture->setSprite(won ? "FinalUI/Next" : "FinalUI/Replay");
    // The click comes after this call has returned, so the scene number is copied into the
    // listener, while the world is held by reference and has to outlive it.
    if (auto* button = next->getComponent<engine::Button>(); button && scene)
        button->addListener(controller, [&world, target = *scene] { world.loadScene(target); });
}
