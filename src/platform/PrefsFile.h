// PrefsFile: the store's bytes on a POSIX file system. It follows a symbolic link at the store's
// path to the file it names, and keeps everything it writes beside that file: the lock that makes a
// store one game's, the backup, damaged copies moved aside and the temporary files of a save.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrefsFormat.h"

namespace engine {

class PrefsFile {
public:
    /// The store at `path`, through any symbolic links there (the file need not exist yet).
    explicit PrefsFile(const std::filesystem::path& path);

    /// Why `path` cannot be a store, in a few words, or nothing: only a plain file, or none, is one.
    /// Never blocks, whatever sits at the path.
    static std::optional<std::string> refusal(const std::filesystem::path& path);

    /// The file the store's bytes live in.
    const std::filesystem::path& target() const { return target_; }
    std::filesystem::path backup() const;
    /// The folder the target lives in.
    std::filesystem::path folder() const;

    PrefsReading readMain() const { return read(target_); }
    PrefsReading readBackup() const { return read(backup()); }

    enum class Lock { Held, Busy, Failed };
    /// Makes the store this game's for as long as this object lives (and the same process opening the
    /// store again shares it). Busy when another game holds it; never waits. Failed leaves `problem`.
    Lock lock(std::string& problem);
    bool locked() const { return lock_ != nullptr; }

    /// What replacing the main file did with the copy it found there.
    struct Replaced {
        std::optional<std::string> problem;  ///< the save failed; the old file is untouched
        std::optional<std::string> asideTo;  ///< the damaged file found is kept under this name
    };
    /// Writes `text` as the new main file: complete and on disk before it replaces the old one, the
    /// old one first made the backup if it still verifies, else moved aside.
    Replaced replace(std::string_view text);

private:
    class StoreLock;
    static PrefsReading read(const std::filesystem::path& file);
    std::optional<std::string> moveAside(std::string& asideTo) const;
    std::optional<std::string> keepAsBackup() const;
    void dropTemporaries() const;

    std::filesystem::path target_;
    std::shared_ptr<StoreLock> lock_;
};

}  // namespace engine
