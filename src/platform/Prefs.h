// Prefs: the persistent store of integers by string key.
//
// Backed by a small text file, rewritten atomically on every write (temp file, fsync, rename,
// fsync of the folder), with the previous file kept as a backup. A damaged file is logged and the
// backup read instead; with neither readable the store starts empty. Nothing here throws.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

    /// The default store file: $XDG_DATA_HOME/saladbar/prefs.txt (or ~/.local/share/...).
    static std::filesystem::path defaultFile();

private:
    /// Reads the file, or the backup when the file is damaged or missing, and logs what it had to do.
    void load();
    /// Replaces the file with the values; a failure is logged and the values stay in memory.
    void save();
    void note(const std::string& line) const;

    std::map<std::string, int, std::less<>> values_;
    std::optional<std::filesystem::path> file_;
    Log* log_ = nullptr;
    // Only a file read back intact or written by us may become the backup: a damaged file must never
    // push out the good backup it was just recovered from.
    bool fileTrusted_ = false;
    // A folder that refuses one write refuses the next one too: a run of failures is logged once.
    bool saveFailing_ = false;
};

}  // namespace engine
