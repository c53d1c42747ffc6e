// MiniGameResult: how every mini game ends. The result panel is shown once per game, won or
// failed; each game picks which of the optional parts of the won ending it wants.
#pragma once

#include <optional>

namespace engine {
class Component;
class Object;
}  // namespace engine

class MiniGameResult {
public:
    /// The optional parts of a won ending.
    struct Won {
        bool logLine = true;               ///< write "Game Complete"
        bool fanfare = true;               ///< a "Task" and a "Front" jingle, then the "Rainbow"
        std::optional<int> nextScene = 2;  ///< the scene "NextBtn" opens; none keeps the scene's own action
    };

    /// Shows `panel` as won. The click action belongs to `controller` and dies with it.
    static void showWon(engine::Component& controller, engine::Object* panel, Won parts);
    /// Shows `panel` as failed: "Game Over", and "NextBtn" replays `replayScene`.
    static void showFailed(engine::Component& controller, engine::Object* panel, int replayScene);

private:
    static void show(engine::Component& controller, engine::Object* panel, bool won, bool logLine,
                     bool fanfare, std::optional<int> scene);
};
