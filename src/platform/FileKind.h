// FileKind: how to name what sits where a plain file was expected, for one-line messages.
#pragma once

#include <sys/stat.h>

#include <string>

namespace engine {

/// "a folder", "a FIFO", "a character device"... for a `stat` mode that is not a plain file's.
std::string fileKindOf(mode_t mode);

}  // namespace engine
