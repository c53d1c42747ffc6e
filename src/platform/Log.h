// Log: the platform's diagnostic log. Tests and the play-script driver read every line back; sinks
// pass on the lines from a level up (the runtimes print warnings, the window also keeps a file).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    /// Info is the game telling what it does; a warning is something a player or a tester must hear
    /// of: a store that fell back or cannot save, an asset that is missing.
    enum class Level { Info, Warning };
    using Sink = std::function<void(Level, const std::string&)>;
    /// A sink and the lowest level it hears.
    struct Listener {
        Level lowest;
        Sink sink;
    };

    void write(std::string line, Level level = Level::Info);
    void warn(std::string line) { write(std::move(line), Level::Warning); }
    /// How many lines contain `text`.
    int count(std::string_view text) const;
    const std::vector<std::string>& lines() const { return lines_; }
    /// Also hands every line from `lowest` up to `sink`, as it is written.
    void addSink(Level lowest, Sink sink);

private:
    std::vector<std::string> lines_;
    std::vector<Listener> listeners_;
};

}  // namespace engine
