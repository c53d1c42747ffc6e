// PrefsFormat: what a preference store holds and decides, whatever keeps its bytes (files here, a
// browser database elsewhere): the text with its checksum line, reading it back, the names of the
// backup and of damaged copies moved aside, and which stored text may become the backup.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using PrefValues = std::map<std::string, int, std::less<>>;

/// One stored copy of the store, read back.
struct PrefsReading {
    enum class Status {
        Missing,     ///< nothing there
        Loaded,      ///< verified and parsed
        Damaged,     ///< there, but its bytes do not verify
        Unreadable,  ///< there, but it cannot be read (permissions, not a plain file, an I/O error)
    };
    Status status = Status::Missing;
    PrefValues values;
    std::string problem;  ///< why it is damaged or unreadable

    static PrefsReading damaged(std::string problem) { return {Status::Damaged, {}, std::move(problem)}; }
    static PrefsReading unreadable(std::string problem) { return {Status::Unreadable, {}, std::move(problem)}; }
};

namespace prefs_format {

/// A store is a few hundred bytes; anything far larger is not ours and is not worth holding in memory.
constexpr std::size_t kMaxSize = 1 << 20;
/// Damaged copies moved aside that are kept, the newest ones.
constexpr std::size_t kKeptAside = 3;

std::string encode(const PrefValues& values);
/// Loaded with the values, or Damaged with the first problem found.
PrefsReading parse(std::string_view text);

/// The backup of the store named `store`.
std::string backupName(std::string_view store);
/// The name a damaged `store` is moved aside to at `when`; later times sort after earlier ones.
std::string asideName(std::string_view store, std::chrono::system_clock::time_point when);
/// Whether `name` is one of `store`'s damaged copies moved aside.
bool isAsideName(std::string_view store, std::string_view name);
/// Of the copies moved aside, those to delete so only the newest kKeptAside remain.
std::vector<std::string> asidesToDrop(std::vector<std::string> asides);

/// What happens to the current main copy when a save replaces it.
enum class BeforeReplacing {
    Nothing,       ///< there is none
    KeepAsBackup,  ///< it verifies now, so it is the new backup
    MoveAside,     ///< it no longer verifies: it must never push out the good backup
};
BeforeReplacing beforeReplacing(const PrefsReading& current);

/// The values a game starts with, from its main copy and its backup, and the line to log when it
/// could not simply take the main copy.
struct Choice {
    PrefValues values;
    std::optional<std::string> note;
};
Choice choose(PrefsReading main, PrefsReading backup, std::string_view mainName, std::string_view backupName);

}  // namespace prefs_format
}  // namespace engine
