/*
 * Keeps every line in order and hands each one to the sinks whose lowest level it reaches.
 */
#include "platform/Log.h"

namespace engine {

void Log::write(std::string line, Level level) {
    for (const Listener& listener : listeners_)
        if (level >= listener.lowest) listener.sink(level, line);
    // Moved only here, because the sinks above still read the line.
    lines_.push_back(std::move(line));
}

int Log::count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void Log::addSink(Level lowest, Sink sink) {
    listeners_.push_back({lowest, std::move(sink)});
}

}  // namespace engine
