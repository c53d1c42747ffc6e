// Prefs: the store file is plain text so a player or a tester can read it:
//
//     saladbar-prefs 1
//     coins 120
//     best%20level 7
//     crc32 1A2B3C4D
//
// Keys are percent-encoded (anything but visible ASCII other than '%'), so a key never holds the space
// that ends it or the newline that ends its entry. The last line is the CRC-32 of every byte before it.
#include "platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, int, std::less<>>;

constexpr std::string_view kHeader = "saladbar-prefs 1";
constexpr std::string_view kHeaderName = "saladbar-prefs ";
constexpr std::string_view kChecksumTag = "crc32 ";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
// A store is a few hundred bytes; a file far larger is not ours and is not worth holding in memory.
constexpr std::size_t kMaxFileSize = 1 << 20;

struct Reading {
    enum class Status { Missing, Loaded, Damaged };
    Status status = Status::Missing;
    Values values;
    std::string problem;
};

Reading damaged(std::string problem) {
    return {Reading::Status::Damaged, {}, std::move(problem)};
}

std::string withErrno(std::string_view what) {
    return std::string(what) + ": " + std::error_code(errno, std::generic_category()).message();
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string hex8(std::uint32_t value) {
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kHexDigits[value & 0xFu];
    return text;
}

bool isPlain(unsigned char c) {
    return c > ' ' && c < 0x7F && c != '%';
}

std::string encodeKey(std::string_view key) {
    std::string text;
    for (const unsigned char c : key) {
        if (isPlain(c)) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHexDigits[c >> 4];
            text += kHexDigits[c & 0xFu];
        }
    }
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> decodeKey(std::string_view text) {
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c != '%') {
            if (!isPlain(c)) return std::nullopt;
            key += static_cast<char>(c);
            continue;
        }
        if (text.size() - i < 3) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        key += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return key;
}

std::string encodeStore(const Values& values) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) {
        text += encodeKey(key);
        text += ' ';
        text += std::to_string(value);
        text += '\n';
    }
    const std::uint32_t checksum = crc32(text);
    text += kChecksumTag;
    text += hex8(checksum);
    text += '\n';
    return text;
}

Reading parseStore(std::string_view text) {
    if (text.empty()) return damaged("the file is empty");
    const std::size_t headerEnd = text.find('\n');
    if (text.substr(0, headerEnd) != kHeader) {
        return damaged(text.starts_with(kHeaderName) ? "unknown format version" : "no header line");
    }
    if (text.back() != '\n') return damaged("the last line is cut off");

    // The header passed, so the text holds at least one newline before its final one.
    const std::size_t lastStart = text.find_last_of('\n', text.size() - 2) + 1;
    const std::string_view body = text.substr(0, lastStart);
    const std::string_view last = text.substr(lastStart, text.size() - 1 - lastStart);
    if (!last.starts_with(kChecksumTag)) return damaged("no checksum line at the end");
    const std::string_view digits = last.substr(kChecksumTag.size());
    std::uint32_t stored = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), stored, 16);
    if (digits.size() != 8 || error != std::errc{} || end != digits.data() + digits.size()) {
        return damaged("unreadable checksum line");
    }
    if (stored != crc32(body)) return damaged("checksum mismatch");

    Reading reading{Reading::Status::Loaded, {}, {}};
    int lineNumber = 1;
    for (std::size_t pos = headerEnd + 1; pos < body.size();) {
        const std::size_t lineEnd = body.find('\n', pos);
        const std::string_view line = body.substr(pos, lineEnd - pos);
        pos = lineEnd + 1;
        const std::string where = "line " + std::to_string(++lineNumber) + ": ";

        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return damaged(where + "no value");
        std::optional<std::string> key = decodeKey(line.substr(0, space));
        if (!key) return damaged(where + "badly encoded key");
        const std::string_view number = line.substr(space + 1);
        int value = 0;
        const auto [numberEnd, numberError] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        if (numberError == std::errc::result_out_of_range) return damaged(where + "value out of range");
        if (numberError != std::errc{} || numberEnd != number.data() + number.size()) {
            return damaged(where + "value is not a whole number");
        }
        if (!reading.values.emplace(std::move(*key), value).second) return damaged(where + "repeated key");
    }
    return reading;
}

Reading readStore(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return damaged(withErrno("cannot open it"));
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Reading failed = damaged(withErrno("cannot read it"));
            ::close(fd);
            return failed;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxFileSize) {
            ::close(fd);
            return damaged("far too large for a preference file");
        }
    }
    ::close(fd);
    return parseStore(text);
}

fs::path backupOf(const fs::path& file) {
    return fs::path(file) += ".bak";
}

// The result of each step below is what went wrong, or nothing.
using Problem = std::optional<std::string>;

Problem writeDurably(const fs::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return withErrno("cannot create " + file.filename().string());
    Problem problem;
    for (std::size_t done = 0; done < text.size() && !problem;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) problem = withErrno("cannot write " + file.filename().string());
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (!problem && ::fsync(fd) != 0) problem = withErrno("cannot flush " + file.filename().string());
    if (::close(fd) != 0 && !problem) problem = withErrno("cannot close " + file.filename().string());
    return problem;
}

Problem keepAsBackup(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return std::nullopt;
    const fs::path backup = backupOf(file);
    fs::remove(backup, error);
    // A hard link keeps the old store without copying it and without a moment where the file is gone.
    fs::create_hard_link(file, backup, error);
    if (!error) return std::nullopt;
    // Without hard links (FAT, some network folders) the old file moves aside; should the new one then
    // fail to arrive, the next start finds the file missing and reads the backup.
    if (::rename(file.c_str(), backup.c_str()) != 0) return withErrno("cannot keep the backup");
    return std::nullopt;
}

Problem syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return withErrno("cannot open the folder");
    Problem problem;
    if (::fsync(fd) != 0) problem = withErrno("cannot flush the folder");
    ::close(fd);
    return problem;
}

// The new store is complete and on disk before it replaces the old one, and the old one is kept as the
// backup first, so a crash at any step leaves a readable store behind.
Problem writeStore(const fs::path& file, std::string_view text, bool keepBackup) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "cannot create the folder: " + error.message();

    const fs::path temp = fs::path(file) += ".tmp";
    Problem problem = writeDurably(temp, text);
    if (!problem && keepBackup) problem = keepAsBackup(file);
    if (!problem && ::rename(temp.c_str(), file.c_str()) != 0) problem = withErrno("cannot replace the file");
    if (problem) {
        fs::remove(temp, error);
        return problem;
    }
    return syncFolder(folder);
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Log* log) : file_(std::move(file)), log_(log) {
    load();
}

int Prefs::getInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    save();
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.contains(key);
}

void Prefs::deleteAll() {
    values_.clear();
    save();
}

std::filesystem::path Prefs::defaultFile() {
    // A relative XDG folder is invalid by the XDG rules and would put the store wherever the game started.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) {
        return fs::path(data) / "saladbar" / "prefs.txt";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "saladbar" / "prefs.txt";
    }
    return "./saladbar-prefs.txt";
}

void Prefs::load() {
    Reading main = readStore(*file_);
    if (main.status == Reading::Status::Loaded) {
        values_ = std::move(main.values);
        fileTrusted_ = true;
        return;
    }
    const fs::path backup = backupOf(*file_);
    Reading spare = readStore(backup);
    if (main.status == Reading::Status::Missing && spare.status == Reading::Status::Missing) return;

    const std::string what = main.status == Reading::Status::Missing
                                 ? file_->string() + " is missing"
                                 : file_->string() + " is damaged (" + main.problem + ")";
    if (spare.status == Reading::Status::Loaded) {
        values_ = std::move(spare.values);
        note("prefs: " + what + "; using the backup " + backup.string());
        return;
    }
    const std::string spareWhat =
        spare.status == Reading::Status::Missing
            ? "there is no backup"
            : "the backup " + backup.string() + " is damaged (" + spare.problem + ")";
    note("prefs: " + what + " and " + spareWhat + "; starting empty");
}

void Prefs::save() {
    if (!file_) return;
    if (const Problem problem = writeStore(*file_, encodeStore(values_), fileTrusted_)) {
        if (!saveFailing_) {
            note("prefs: cannot save " + file_->string() + " (" + *problem +
                 "); keeping the values in memory");
        }
        saveFailing_ = true;
        return;
    }
    fileTrusted_ = true;
    saveFailing_ = false;
}

void Prefs::note(const std::string& line) const {
    if (log_) log_->write(line);
}

}  // namespace engine
