// Any bytes as a store file: reading never crashes, and a file that reads is written back as one
// that reads as the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PrefsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace format = engine::prefs_format;
    const engine::PrefsReading reading =
        format::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reading.status != engine::PrefsReading::Status::Loaded) return 0;
    const engine::PrefsReading again = format::parse(format::encode(reading.values));
    if (again.status != engine::PrefsReading::Status::Loaded || again.values != reading.values)
        __builtin_trap();
    return 0;
}
