// Log: the platform's diagnostic log. Tests and the play-script driver read it back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    void write(std::string line);
    /// How many lines contain `text`.
    int count(std::string_view text) const;
    const std::vector<std::string>& lines() const { return lines_; }
    /// Also hand every line to `sink` (the desktop and the driver echo to stderr when asked).
    void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> sink_;
};

}  // namespace engine
