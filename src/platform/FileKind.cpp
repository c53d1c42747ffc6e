/*
 * Turns a mode's file type into a phrase; the last return also answers for a plain file, so
 * callers rule that out first.
 */
#include "platform/FileKind.h"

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

}  // namespace engine
