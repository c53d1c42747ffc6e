// MiniGameResultPanel: the end-of-game panel the three mini games share, with the jingles and the
// rainbow of a won game (the game shows it and fills it in; the scene only builds it), and the two
// other pieces every mini-game scene has: the intro panel and the home button.
#pragma once

#include <functional>

#include "platform/Math.h"

namespace engine {
class Component;
class Object;
class World;
}  // namespace engine

/// Builds the hidden panel "Final" (the caption "LevelText", the button "NextBtn"), the audio
/// sources "Task1".."Task12" and "Front1".."Front11" and the particle effect "Rainbow". When
/// `onNext` is given, "NextBtn" calls it on `owner` (a game that adds its action when it ends
/// passes none). Returns the panel.
engine::Object& addMiniGameResultPanel(engine::World& world, engine::Component* owner = nullptr,
                                       std::function<void()> onNext = {});

/// A picture on the intro board, named so scripts can find it.
struct IntroPicture {
    const char* name;
    const char* picture;
    engine::Vec2 size;
};

/// The hidden intro panel "Target": a board with `text`, two pictures side by side and the button
/// "ContinuBtn", which calls `onContinue` on `owner`. Returns the panel.
engine::Object& addMiniGameIntro(engine::World& world, engine::Component& owner, std::function<void()> onContinue,
                                 const char* text, float textSize, IntroPicture left, IntroPicture right);

/// The home button "MenuBtn" at the top left, calling `onHome` on `owner`, which the back key
/// presses too. Build it last, so it stays at hand above both panels.
engine::Object& addMiniGameHomeButton(engine::World& world, engine::Component& owner, std::function<void()> onHome);
