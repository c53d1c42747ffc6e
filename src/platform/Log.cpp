#include "platform/Log.h"

namespace engine {

void Log::write(std::string line) {
    if (sink_) sink_(line);
    lines_.push_back(std::move(line));
}

int Log::count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
