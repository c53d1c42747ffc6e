// LogFile: the log kept on disk for a player or a tester to send in. Lines are appended with their
// time and level; when the file passes its cap it becomes "NAME.1" (replacing the older one) and a
// new file starts, so the two together never hold much more than twice the cap.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"

namespace engine {

class LogFile {
public:
    static constexpr std::size_t kDefaultCap = 256 * 1024;

    /// Nothing is opened (nor its folder made) before the first line.
    explicit LogFile(std::filesystem::path file, std::size_t cap = kDefaultCap);

    /// Appends one line; a file that cannot be written drops the lines and says so once in `problem()`.
    void write(Log::Level level, const std::string& line);
    /// Why lines are being dropped, or empty.
    const std::string& problem() const { return problem_; }

private:
    bool open();
    void rotate();

    std::filesystem::path file_;
    std::size_t cap_;
    std::ofstream out_;
    std::size_t size_ = 0;
    std::string problem_;
};

}  // namespace engine
