/*
 * Appends time-stamped lines to a file that the first write opens, keeping one older file beside
 * it. A running byte count, started from the size on disk, decides when to rotate. Once a problem
 * is recorded, later writes return at once.
 */
#include "platform/LogFile.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

LogFile::LogFile(fs::path file, std::size_t cap) : file_(std::move(file)), cap_(cap) {}

void LogFile::write(Log::Level level, const std::string& line) {
    if (!problem_.empty() || (!out_.is_open() && !open())) return;
    const std::string entry =
        stamp() + (level == Log::Level::Warning ? " warning: " : " info: ") + line + '\n';
    out_ << entry << std::flush;
    size_ += entry.size();
    // Checked after writing, so the last entry may overshoot: with a cap of 100 and 90 bytes held,
    // a 30-byte entry brings the file to 120 before it rotates.
    if (size_ >= cap_) rotate();
}

bool LogFile::open() {
    std::error_code error;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
    const std::uintmax_t size = fs::file_size(file_, error);
    // A size that cannot be read, as when the file did not exist yet, counts as 0.
    size_ = error ? 0 : static_cast<std::size_t>(size);
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_) {
        problem_ = "cannot write the log " + file_.string();
        return false;
    }
    if (size_ >= cap_) rotate();
    // Not simply true: the rotation may have failed to reopen the file.
    return out_.is_open();
}

void LogFile::rotate() {
    out_.close();
    std::error_code error;
    fs::rename(file_, fs::path(file_) += ".1", error);
    size_ = 0;
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) problem_ = "cannot write the log " + file_.string();
}

}  // namespace engine
