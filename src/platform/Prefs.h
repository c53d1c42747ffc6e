// Prefs: the persistent store of integers by string key.
//
// Backed by a small text file (PrefsFormat), rewritten atomically on every write (temp file, fsync,
// rename, fsync of the folder), with the previous file kept as a backup when it still verifies. A
// damaged file is logged and the backup read instead; with neither readable the store starts empty.
// One game at a time owns a store: a second one on the same file, or a store that cannot be read or
// written, is said once in the log and plays on with its values in memory. Nothing here throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrefsFile.h"
#include "platform/PrefsFormat.h"

namespace engine {

class Log;

class Prefs {
public:
    /// A store that lives in memory only.
    Prefs() = default;
    /// A store kept in `file`; problems reading it are written to `log`.
    Prefs(std::filesystem::path file, Log* log);

    int getInt(std::string_view key, int fallback = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteAll();
    const PrefValues& values() const { return values_; }

    /// The default store file: $XDG_DATA_HOME/saladbar/prefs.txt (or ~/.local/share/...).
    static std::filesystem::path defaultFile();
    /// Why `file` cannot be a store ("a FIFO, not a preference file"), or nothing. Never blocks.
    static std::optional<std::string> refusal(const std::filesystem::path& file);

private:
    /// Reads the file, or the backup when the file is damaged or missing, and logs what it had to do.
    void load();
    /// Replaces the file with the values; a failure is logged and the values stay in memory.
    void save();
    /// Takes the store for this game; false (and said once) when it cannot be had.
    bool own();
    /// From now on nothing is saved; `why` is the one line that says so.
    void stopSaving(const std::string& why);
    void note(const std::string& line) const;

    PrefValues values_;
    std::optional<PrefsFile> file_;
    Log* log_ = nullptr;
    // What the game found at the path when it started, so a store another game created meanwhile is
    // not written over.
    bool foundFile_ = false;
    bool savingStopped_ = false;
    // A folder that refuses one write refuses the next one too: a run of failures is logged once.
    bool saveFailing_ = false;
};

}  // namespace engine
