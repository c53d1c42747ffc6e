// PlainFile: opening a file to read as the store and the asset folder do: anything but a plain file
// in its place (a FIFO, a device, a folder) is refused, and opening it never waits on a writer.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

/// "a folder", "a FIFO", "a character device"... for a `stat` mode that is not a plain file's.
std::string fileKindOf(mode_t mode);

/// A descriptor of the plain file at `path` (symbolic links followed), open to read with blocking
/// reads; -1 with why in `problem` ("missing", "a FIFO, not a file", "cannot open it: ...").
int openPlainFile(const std::filesystem::path& path, std::string& problem);

/// As openPlainFile, as a stdio stream to read in binary; nullptr with why in `problem`.
std::FILE* openPlainStream(const std::filesystem::path& path, std::string& problem);

}  // namespace engine
