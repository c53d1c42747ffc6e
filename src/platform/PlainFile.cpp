/*
 * Opens first and judges after: the descriptor is taken without blocking, its kind is read from
 * it, and the stream opener wraps the result, passing on the same refusals.
 */
#include "platform/PlainFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::string fileKindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISLNK(mode)) return "a chain of symbolic links without end";
    return "not a plain file";
}

int openPlainFile(const std::filesystem::path& path, std::string& problem) {
    // O_NONBLOCK: a FIFO in the file's place must not hang the game in open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // ENOTDIR means a parent in the path is no folder: "a/b" where "a" is a plain file counts
        // as missing too.
        problem = error == ENOENT || error == ENOTDIR
                      ? "missing"
                      : "cannot open it: " + std::error_code(error, std::generic_category()).message();
        return -1;
    }
    struct stat st {};
    // Asks the descriptor, not the path, so the answer holds for the very file to be read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        problem = "unreadable";
    } else if (!S_ISREG(st.st_mode)) {
        problem = fileKindOf(st.st_mode) + ", not a file";
    } else {
        // A plain file is read as any other: reads wait for the disk.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

std::FILE* openPlainStream(const std::filesystem::path& path, std::string& problem) {
    const int fd = openPlainFile(path, problem);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and fclose() closes it; on failure it must be
    // closed here.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        problem = "cannot open it: " + std::error_code(errno, std::generic_category()).message();
        ::close(fd);
    }
    return stream;
}

}  // namespace engine
