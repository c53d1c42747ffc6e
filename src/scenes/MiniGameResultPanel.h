// MiniGameResultPanel: the end-of-game panel the three mini games share, with the jingles and the
// rainbow of a won game. The game shows it and fills it in; the scene only builds it.
#pragma once

#include <functional>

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
