#include "platform/PrefsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/PlainFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Problem = std::optional<std::string>;

// Deeper than any real chain of links; a loop stops here.
constexpr int kMaxLinkHops = 40;

std::string withErrno(std::string_view what, int error = errno) {
    return std::string(what) + ": " + std::error_code(error, std::generic_category()).message();
}

/// The file a chain of symbolic links at `path` ends at, which may not exist yet.
fs::path throughLinks(fs::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error) return path;
        const fs::path to = fs::read_symlink(path, error);
        if (error) return path;
        path = (to.is_absolute() ? to : path.parent_path() / to).lexically_normal();
    }
    return path;
}

Problem writeAll(int fd, std::string_view text, const std::string& name) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return withErrno("cannot write " + name);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return withErrno("cannot flush " + name);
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

}  // namespace

// One open lock file with its flock. One process is one game: opening the store again in the same
// process (a game restarted in place, a tool reading it back) shares the lock instead of failing on it.
class PrefsFile::StoreLock {
public:
    explicit StoreLock(int fd) : fd_(fd) {}
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock() { ::close(fd_); }

    static std::shared_ptr<StoreLock> acquire(const fs::path& file, Lock& result, std::string& problem) {
        const std::lock_guard guard(mutex_);
        std::weak_ptr<StoreLock>& slot = held_[file.string()];
        if (auto shared = slot.lock()) {
            result = Lock::Held;
            return shared;
        }
        // Never follow a link planted at the lock's name, never block on whatever sits there.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) {
            result = Lock::Failed;
            problem = withErrno("cannot open the lock " + file.filename().string());
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            result = Lock::Failed;
            problem = "the lock " + file.filename().string() + " is not a plain file";
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            result = error == EWOULDBLOCK ? Lock::Busy : Lock::Failed;
            problem = withErrno("cannot lock " + file.filename().string(), error);
            return nullptr;
        }
        auto lock = std::make_shared<StoreLock>(fd);
        slot = lock;
        result = Lock::Held;
        return lock;
    }

private:
    int fd_;
    static inline std::mutex mutex_;
    static inline std::map<std::string, std::weak_ptr<StoreLock>> held_;
};

PrefsFile::PrefsFile(const fs::path& path) : target_(throughLinks(path)) {}

std::optional<std::string> PrefsFile::refusal(const fs::path& path) {
    struct stat st {};
    // lstat: the links are already followed, and a FIFO or a device is never opened here.
    if (::lstat(throughLinks(path).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    return fileKindOf(st.st_mode) + ", not a preference file";
}

fs::path PrefsFile::backup() const {
    return prefs_format::backupName(target_.string());
}

fs::path PrefsFile::folder() const {
    return target_.has_parent_path() ? target_.parent_path() : fs::path(".");
}

PrefsReading PrefsFile::read(const fs::path& file) {
    // O_NONBLOCK: a FIFO put in the store's place must not hang the game in open().
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return PrefsReading::unreadable(withErrno("cannot open it"));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return PrefsReading::unreadable("it is " + fileKindOf(st.st_mode));
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            PrefsReading failed = PrefsReading::unreadable(withErrno("cannot read it"));
            ::close(fd);
            return failed;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > prefs_format::kMaxSize) break;
    }
    ::close(fd);
    return prefs_format::parse(text);
}

PrefsFile::Lock PrefsFile::lock(std::string& problem) {
    Lock result = Lock::Failed;
    lock_ = StoreLock::acquire(fs::path(target_) += ".lock", result, problem);
    if (result == Lock::Held) dropTemporaries();
    return result;
}

void PrefsFile::dropTemporaries() const {
    // Only the game holding the lock writes temporary files, so any it finds were left by a crash.
    const std::string prefix = target_.filename().string() + ".tmp-";
    std::error_code error;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(folder(), error))
        if (entry.path().filename().string().starts_with(prefix)) stale.push_back(entry.path());
    for (const fs::path& file : stale) fs::remove(file, error);
}

Problem PrefsFile::keepAsBackup() const {
    const fs::path spare = backup();
    std::error_code error;
    fs::remove(spare, error);
    // A hard link keeps the old store without copying it and without a moment where the file is gone.
    fs::create_hard_link(target_, spare, error);
    if (!error) return std::nullopt;
    // Without hard links (FAT, some network folders) the old file moves aside; should the new one then
    // fail to arrive, the next start finds the file missing and reads the backup.
    if (::rename(target_.c_str(), spare.c_str()) != 0) return withErrno("cannot keep the backup");
    return std::nullopt;
}

Problem PrefsFile::moveAside(std::string& asideTo) const {
    const fs::path here = folder();
    const std::string name = target_.filename().string();
    auto when = std::chrono::system_clock::now();
    std::error_code error;
    fs::path aside = here / prefs_format::asideName(name, when);
    // Two damaged files within one millisecond: the later one takes the next free millisecond.
    while (fs::exists(fs::symlink_status(aside, error))) {
        when += std::chrono::milliseconds(1);
        aside = here / prefs_format::asideName(name, when);
    }
    if (::rename(target_.c_str(), aside.c_str()) != 0) return withErrno("cannot move the damaged file aside");
    asideTo = aside.string();

    std::vector<std::string> asides;
    for (const auto& entry : fs::directory_iterator(here, error))
        if (prefs_format::isAsideName(name, entry.path().filename().string()))
            asides.push_back(entry.path().filename().string());
    for (const std::string& old : prefs_format::asidesToDrop(std::move(asides))) fs::remove(here / old, error);
    return std::nullopt;
}

PrefsFile::Replaced PrefsFile::replace(std::string_view text) {
    const fs::path here = folder();
    std::error_code error;
    fs::create_directories(here, error);
    if (error) return {"cannot create the folder: " + error.message(), std::nullopt};

    // A name of its own, created exclusively: no other writer shares it, and a link planted in the
    // folder is never followed.
    std::string temp = target_.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return {withErrno("cannot create a temporary file"), std::nullopt};
    Replaced replaced;
    if (::fchmod(fd, 0644) != 0) replaced.problem = withErrno("cannot set the temporary file's mode");
    if (!replaced.problem) replaced.problem = writeAll(fd, text, fs::path(temp).filename().string());
    if (::close(fd) != 0 && !replaced.problem) replaced.problem = withErrno("cannot close the temporary file");

    if (!replaced.problem) {
        // Judged now, not when the game started: the file may have been damaged since.
        switch (prefs_format::beforeReplacing(read(target_))) {
            case prefs_format::BeforeReplacing::Nothing:
                break;
            case prefs_format::BeforeReplacing::KeepAsBackup:
                replaced.problem = keepAsBackup();
                break;
            case prefs_format::BeforeReplacing::MoveAside: {
                std::string asideTo;
                replaced.problem = moveAside(asideTo);
                if (!replaced.problem) replaced.asideTo = asideTo;
                break;
            }
        }
    }
    if (!replaced.problem && ::rename(temp.c_str(), target_.c_str()) != 0)
        replaced.problem = withErrno("cannot replace the file");
    if (replaced.problem) {
        ::unlink(temp.c_str());
        return replaced;
    }
    replaced.problem = syncFolder(here);
    return replaced;
}

}  // namespace engine
