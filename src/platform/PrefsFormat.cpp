// PrefsFormat: the store is plain text so a player or a tester can read it:
//
//     saladbar-prefs 1
//     coins 120
//     best%20level 7
//     crc32 1A2B3C4D
//
// Keys are percent-encoded (anything but visible ASCII other than '%'), so a key never holds the space
// that ends it or the newline that ends its entry. The last line is the CRC-32 of every byte before it.
#include "platform/PrefsFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

namespace engine::prefs_format {

namespace {

// Turns the store's values into text and back, and decides what a load or a save does with the
// files found, without touching the file system itself. encode and parse are a pair: parse accepts
// a text whole or refuses it, and its PrefsReading carries the outcome. On loading, choose weighs
// the readings of the main file and the backup; on saving, beforeReplacing decides the fate of the
// old file. The aside functions name damaged copies, recognise them and pick the ones to delete.
constexpr std::string_view kHeader = "saladbar-prefs 1";
constexpr std::string_view kHeaderName = "saladbar-prefs ";
constexpr std::string_view kChecksumTag = "crc32 ";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kAsideTag = ".damaged-";

// The common reflected CRC-32, worked bit by bit without a table: "123456789" gives CBF43926.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Always eight digits, zeros in front (0x1A2B gives "00001A2B"), because parse refuses a checksum
// of another length.
std::string hex8(std::uint32_t value) {
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kHexDigits[value & 0xFu];
    return text;
}

bool isPlain(unsigned char c) {
    return c > ' ' && c < 0x7F && c != '%';
}

std::string encodeKey(std::string_view key) {
    std::string text;
    // Taken as unsigned because c >> 4 indexes kHexDigits; a negative char would index outside it.
    // A space, 0x20, becomes "%20".
    for (const unsigned char c : key) {
        if (isPlain(c)) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHexDigits[c >> 4];
            text += kHexDigits[c & 0xFu];
        }
    }
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> decodeKey(std::string_view text) {
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c != '%') {
            // A byte that encodeKey would have escaped is refused when it stands bare.
            if (!isPlain(c)) return std::nullopt;
            key += static_cast<char>(c);
            continue;
        }
        // The percent sign and its two digits must all be there: "%4" at the end leaves 2
        // characters and is refused.
        if (text.size() - i < 3) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        key += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return key;
}

std::string describe(const PrefsReading& reading, std::string_view name) {
    const std::string what(name);
    switch (reading.status) {
        case PrefsReading::Status::Missing:
            return what + " is missing";
        case PrefsReading::Status::Damaged:
            return what + " is damaged (" + reading.problem + ")";
        case PrefsReading::Status::Unreadable:
            return what + " cannot be read (" + reading.problem + ")";
        case PrefsReading::Status::Loaded:
            break;
    }
    return what + " is fine";
}

}  // namespace

std::string encode(const PrefValues& values) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) {
        text += encodeKey(key);
        text += ' ';
        text += std::to_string(value);
        text += '\n';
    }
    // Taken before the tag is added, so it covers the header and the entries with their newlines,
    // the same bytes parse checks as body.
    const std::uint32_t checksum = crc32(text);
    text += kChecksumTag;
    text += hex8(checksum);
    text += '\n';
    return text;
}

// The first problem found refuses the whole text, so a file is never loaded in part.
PrefsReading parse(std::string_view text) {
    using R = PrefsReading;
    if (text.empty()) return R::damaged("the file is empty");
    // PrefsFile::read stops soon after passing this size, so an oversized file arrives cut short
    // and is refused here for its real fault.
    if (text.size() > kMaxSize) return R::damaged("far too large for a preference file");
    const std::size_t headerEnd = text.find('\n');
    // Without any newline headerEnd is npos and the whole text is compared; a bare header then
    // passes here and fails the next check.
    if (text.substr(0, headerEnd) != kHeader) {
        return R::damaged(text.starts_with(kHeaderName) ? "unknown format version" : "no header line");
    }
    if (text.back() != '\n') return R::damaged("the last line is cut off");

    // The header passed, so the text holds at least one newline before its final one.
    const std::size_t lastStart = text.find_last_of('\n', text.size() - 2) + 1;
    const std::string_view body = text.substr(0, lastStart);
    const std::string_view last = text.substr(lastStart, text.size() - 1 - lastStart);
    if (!last.starts_with(kChecksumTag)) return R::damaged("no checksum line at the end");
    const std::string_view digits = last.substr(kChecksumTag.size());
    std::uint32_t stored = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), stored, 16);
    // from_chars also accepts fewer digits and stops quietly at a stray character, hence the
    // checks on length and end.
    if (digits.size() != 8 || error != std::errc{} || end != digits.data() + digits.size()) {
        return R::damaged("unreadable checksum line");
    }
    if (stored != crc32(body)) return R::damaged("checksum mismatch");

    R reading{R::Status::Loaded, {}, {}};
    int lineNumber = 1;
    for (std::size_t pos = headerEnd + 1; pos < body.size();) {
        // body ends with a newline, so this search always finds one.
        const std::size_t lineEnd = body.find('\n', pos);
        const std::string_view line = body.substr(pos, lineEnd - pos);
        pos = lineEnd + 1;
        const std::string where = "line " + std::to_string(++lineNumber) + ": ";

        // The first space ends the key. A line starting with a space holds the empty key, which
        // encode writes the same way.
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return R::damaged(where + "no value");
        std::optional<std::string> key = decodeKey(line.substr(0, space));
        if (!key) return R::damaged(where + "badly encoded key");
        const std::string_view number = line.substr(space + 1);
        int value = 0;
        const auto [numberEnd, numberError] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        if (numberError == std::errc::result_out_of_range) return R::damaged(where + "value out of range");
        // "12x" parses as 12 without an error; only the end position shows the leftover "x".
        if (numberError != std::errc{} || numberEnd != number.data() + number.size()) {
            return R::damaged(where + "value is not a whole number");
        }
        // Keys are compared after decoding, so "a" and "%61" count as the same key.
        if (!reading.values.emplace(std::move(*key), value).second) return R::damaged(where + "repeated key");
    }
    return reading;
}

std::string backupName(std::string_view store) {
    return std::string(store) + ".bak";
}

// UTC and zero padding (7 ms gives ".007Z") keep names in time order when sorted as text, which
// asidesToDrop relies on.
std::string asideName(std::string_view store, std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(when);
    const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
    return std::string(store) + std::string(kAsideTag) + stamp + fraction;
}

bool isAsideName(std::string_view store, std::string_view name) {
    return name.size() > store.size() + kAsideTag.size() && name.starts_with(store) &&
           name.substr(store.size()).starts_with(kAsideTag);
}

std::vector<std::string> asidesToDrop(std::vector<std::string> asides) {
    // The names carry their time in a fixed width, so the oldest sort first.
    std::sort(asides.begin(), asides.end());
    if (asides.size() <= kKeptAside) return {};
    // The front holds the oldest names, so cutting the newest kKeptAside off the end leaves those
    // to delete. The check above keeps this unsigned subtraction from wrapping.
    asides.resize(asides.size() - kKeptAside);
    return asides;
}

// Only a file that verifies may become the backup; otherwise a damaged one would push out the last
// good copy.
BeforeReplacing beforeReplacing(const PrefsReading& current) {
    switch (current.status) {
        case PrefsReading::Status::Missing:
            return BeforeReplacing::Nothing;
        case PrefsReading::Status::Loaded:
            return BeforeReplacing::KeepAsBackup;
        case PrefsReading::Status::Damaged:
        case PrefsReading::Status::Unreadable:
            break;
    }
    return BeforeReplacing::MoveAside;
}

// The note stays empty only when the main file loaded or both files are missing, as on a first
// start. An unreadable main file always gets one, and Prefs::load dereferences it unchecked in
// that case.
Choice choose(PrefsReading main, PrefsReading backup, std::string_view mainName, std::string_view backupName) {
    using Status = PrefsReading::Status;
    if (main.status == Status::Loaded) return {std::move(main.values), std::nullopt};
    if (main.status == Status::Missing && backup.status == Status::Missing) return {};
    const std::string what = describe(main, mainName);
    if (backup.status == Status::Loaded)
        return {std::move(backup.values), "prefs: " + what + "; using the backup " + std::string(backupName)};
    const std::string spareWhat = backup.status == Status::Missing
                                      ? std::string("there is no backup")
                                      : "the backup " + describe(backup, backupName);
    return {{}, "prefs: " + what + " and " + spareWhat + "; starting empty"};
}

}  // namespace engine::prefs_format
