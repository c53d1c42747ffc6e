#include "platform/Prefs.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

Prefs::Prefs(std::filesystem::path file, Log* log) : file_(PrefsFile(file)), log_(log) {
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

std::optional<std::string> Prefs::refusal(const std::filesystem::path& file) {
    return PrefsFile::refusal(file);
}

void Prefs::load() {
    // A store whose folder does not exist yet is a first start: it is taken at the first save, which
    // creates the folder, so merely starting leaves nothing behind.
    std::error_code error;
    if (fs::is_directory(file_->folder(), error) && !own()) {
        // Another game's store is still worth reading: the child sees its progress.
        values_ = prefs_format::choose(file_->readMain(), file_->readBackup(), "", "").values;
        return;
    }
    PrefsReading main = file_->readMain();
    foundFile_ = main.status != PrefsReading::Status::Missing;
    const bool unreadable = main.status == PrefsReading::Status::Unreadable;
    auto choice = prefs_format::choose(std::move(main), file_->readBackup(), file_->target().string(),
                                       file_->backup().string());
    values_ = std::move(choice.values);
    // A file that cannot be read must not be written over: what it holds may be the only copy.
    if (unreadable) return stopSaving(*choice.note + "; playing on without saving");
    if (choice.note) note(*choice.note);
}

bool Prefs::own() {
    if (file_->locked()) return true;
    std::string problem;
    switch (file_->lock(problem)) {
        case PrefsFile::Lock::Held:
            return true;
        case PrefsFile::Lock::Busy:
            stopSaving("prefs: another game is using " + file_->target().string() +
                       "; this one plays on without saving");
            return false;
        case PrefsFile::Lock::Failed:
            break;
    }
    stopSaving("prefs: cannot save " + file_->target().string() + " (" + problem +
               "); playing on without saving");
    return false;
}

void Prefs::stopSaving(const std::string& why) {
    savingStopped_ = true;
    note(why);
}

void Prefs::save() {
    if (!file_ || savingStopped_) return;
    if (!file_->locked()) {
        std::error_code error;
        fs::create_directories(file_->folder(), error);
        if (!error && !own()) return;
        // Taken only now: a store that appeared since the start is another game's, even if it has ended.
        if (!error && !foundFile_ && file_->readMain().status != PrefsReading::Status::Missing) {
            return stopSaving("prefs: another game created " + file_->target().string() +
                              " meanwhile; this one plays on without saving");
        }
    }
    const PrefsFile::Replaced replaced = file_->replace(prefs_format::encode(values_));
    if (replaced.asideTo) {
        note("prefs: " + file_->target().string() + " does not verify; kept it as " +
             *replaced.asideTo + " and left the backup as it was");
    }
    if (replaced.problem) {
        if (!saveFailing_) {
            note("prefs: cannot save " + file_->target().string() + " (" + *replaced.problem +
                 "); keeping the values in memory");
        }
        saveFailing_ = true;
        return;
    }
    foundFile_ = true;
    saveFailing_ = false;
}

void Prefs::note(const std::string& line) const {
    if (log_) log_->warn(line);
}

}  // namespace engine
