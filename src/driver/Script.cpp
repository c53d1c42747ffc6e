/*
 * Turns the text of a play script into a list of typed commands, or into the first error with its
 * line number, and turns targets and paths back into script text. A line is split by tokenize,
 * then readAction picks the command and calls small readers that share one cursor, i, and move it
 * past the tokens they take. A reader that fails throws Malformed, which Script::parse catches and
 * turns into a ScriptError. The text() functions give each target one spelling, which parse relies
 * on to match a marked value with its earlier mark.
 */
#include "driver/Script.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace driver {

namespace {

constexpr double kDefaultDragSeconds = 0.3;
// What one line may ask for. A script is a story of play, not a soak: beyond these a typo would run
// for ever or queue more input than memory holds.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
// Converts to double exactly, so the range check in wholeNumber loses nothing at the limit.
constexpr long long kMaxFrames = 10'000'000;
constexpr double kMaxDragSeconds = 60;

// Runs parallel to kAllProps and to the enumerators of Prop: propNamed pairs the two arrays by
// index and propName indexes this one by enum value, so a new property needs the same place in all
// three. A name left out here still compiles and leaves an empty entry at the end.
constexpr std::array<std::string_view, kAllProps.size()> kPropNames{
    "exists",  "active", "tag",      "name",   "x",    "y",      "z", "lx", "ly",   "lz",
    "r",       "g",      "b",        "a",      "text", "sprite", "w", "h",  "fill", "interactable",
    "enabled", "sort",   "children", "parent",
};

/// Thrown by the readers below and caught per line, so each reader states its own reason.
struct Malformed {
    // Becomes ScriptError::reason as it stands; the line number is added by parse, so a reader
    // need not know it.
    std::string reason;
};

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

/// A byte no line can show as it is: it would end the line, vanish at its end or read as a blank.
bool isControl(unsigned char c) {
    // The parameter is unsigned so that bytes from 0x80 up, such as those of a UTF-8 letter, count
    // as printable. As negative signed chars they would fall under 0x20.
    return c < 0x20 || c == 0x7F;
}

int hexValue(char c) {
    // Lower case is folded to upper first, so 'b' and 'B' both give 11. A character that is no hex
    // digit gives -1, which tells readQuoted that no byte escape is there.
    const auto at = kHexDigits.find(static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

/// In quotes, "\" escapes a quote or a backslash and "\xHH" is the byte HH, so any text reads back.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (isControl(c)) {
            out += "\\x";
            // The high half comes first: a tab, byte 0x09, is written \x09. Because c is unsigned,
            // both halves stay within 0 to 15.
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xFu];
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<char>(c);
    }
    return out + '"';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

/// A name can go bare unless it is empty, holds a separator, blank, quote or control byte, or would
/// read as "#K".
bool bareName(std::string_view name) {
    // The empty test has to come first, since front() needs at least one character.
    if (name.empty() || name.front() == '#') return false;
    for (const char c : name)
        if (isBlank(c) || c == '.' || c == '/' || c == '"' || isControl(static_cast<unsigned char>(c)))
            return false;
    return true;
}

/// Splits a line at blanks outside double quotes; quotes stay in the tokens for the readers.
std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        // One token may mix quoted and bare parts, as in "Big Box"/Lid.x, because only a blank
        // outside quotes ends it. Whether the mix makes sense is left to the readers.
        std::string token;
        bool inQuotes = false;
        for (; i < line.size() && (inQuotes || !isBlank(line[i])); ++i) {
            // Inside quotes a backslash is copied together with the character after it, so the
            // quote in \" does not close the string. Both stay in the token for readQuoted to
            // decode.
            if (inQuotes && line[i] == '\\' && i + 1 < line.size()) {
                token += line[i++];
            } else if (line[i] == '"') {
                inQuotes = !inQuotes;
            }
            token += line[i];
        }
        // Past this check, each quote that opens in a token also closes, so readQuoted can step
        // over the closing one without testing for it.
        if (inQuotes) throw Malformed{"a quoted string is not closed"};
        tokens.push_back(std::move(token));
    }
    return tokens;
}

/// Reads the quoted string starting at raw[i] (a '"'); leaves i just past its closing quote.
std::string readQuoted(std::string_view raw, std::size_t& i) {
    std::string text;
    for (++i; i < raw.size() && raw[i] != '"'; ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            ++i;
            // Two hex digits must follow the x: \x41 gives the letter A, while \xg1 falls through
            // and gives the text xg1.
            if (raw[i] == 'x' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 &&
                hexValue(raw[i + 2]) >= 0) {
                text += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
                i += 2;
                continue;
            }
        }
        text += raw[i];
    }
    ++i;
    return text;
}

/// A token standing for one string: a bare word, or one quoted string.
std::string plain(std::string_view raw) {
    // Without a quote the token is taken literally, so a backslash in a bare word is an ordinary
    // character.
    if (raw.find('"') == std::string_view::npos) return std::string(raw);
    std::size_t i = 0;
    // The closing quote must be the last character of the token: "a b" passes, while "a"b and a"b"
    // are refused.
    if (raw.front() == '"') {
        std::string text = readQuoted(raw, i);
        if (i == raw.size()) return text;
    }
    throw Malformed{"stray quote in '" + std::string(raw) + "'"};
}

double number(std::string_view raw, std::string_view what) {
    if (const auto n = parseNumber(raw)) return *n;
    throw Malformed{std::string(what) + " must be a number, not '" + std::string(raw) + "'"};
}

long long wholeNumber(std::string_view raw, std::string_view what, double lo, double hi) {
    // The bounds are tested on the double before the cast, because casting a value that long long
    // cannot hold is undefined. A word, a fraction and a value out of range share one message.
    const auto n = parseNumber(raw);
    if (!n || std::floor(*n) != *n || *n < lo || *n > hi)
        throw Malformed{std::string(what) + " must be a whole number, not '" + std::string(raw) + "'"};
    return static_cast<long long>(*n);
}

/// Reads NAME from a token; with `prop`, NAME.PROP, where the first dot outside quotes starts PROP.
ObjectPath readPath(std::string_view raw, std::optional<std::string>* prop = nullptr) {
    // Each pass takes one step, then looks at the character after it: a slash starts another step,
    // a dot hands the rest to prop, and the end finishes the path. For "Big Box"/#2.x that gives
    // the name Big Box, the index 2 and the property x.
    const std::string whole(raw);
    ObjectPath path;
    std::size_t i = 0;
    for (;;) {
        PathStep step;
        if (i < raw.size() && raw[i] == '"') {
            step.name = readQuoted(raw, i);
        } else {
            const std::size_t start = i;
            while (i < raw.size() && raw[i] != '/' && raw[i] != '.' && raw[i] != '"') ++i;
            const std::string_view name = raw.substr(start, i - start);
            // Catches a leading, doubled or trailing slash. A quoted empty string is read by the
            // branch above and is accepted as a name.
            if (name.empty()) throw Malformed{"empty name in '" + whole + "'"};
            if (i < raw.size() && raw[i] == '"') throw Malformed{"stray quote in '" + whole + "'"};
            if (name.front() == '#') {
                // An index picks a child, so a step before it has to supply the parent. A quoted
                // "#2" does not come here and stays a name.
                if (path.steps.empty())
                    throw Malformed{"'" + whole + "' must start with a name, not a child index"};
                step.index = static_cast<int>(
                    wholeNumber(name.substr(1), "a child index", 0, std::numeric_limits<int>::max()));
            } else {
                step.name = std::string(name);
            }
        }
        path.steps.push_back(std::move(step));
        if (i == raw.size()) return path;
        if (raw[i] == '/') {
            ++i;
            continue;
        }
        // The rest is taken whole: a.b.x gives the property b.x, which propNamed does not find, so
        // a name with a dot in it must be quoted. Without prop the caller wants only an object,
        // and the dot is an error.
        if (raw[i] == '.' && prop) {
            *prop = std::string(raw.substr(i + 1));
            return path;
        }
        if (raw[i] == '.') throw Malformed{"a name cannot hold a dot: quote it in '" + whole + "'"};
        throw Malformed{"unexpected '" + std::string(1, raw[i]) + "' after a quoted name in '" + whole + "'"};
    }
}

std::optional<Prop> propNamed(std::string_view name) {
    for (std::size_t i = 0; i < kAllProps.size(); ++i)
        if (kPropNames[i] == name) return kAllProps[i];
    return std::nullopt;
}

/// Reads the next token, or fails saying what `command` needed there.
const std::string& next(const std::vector<std::string>& t, std::size_t& i, std::string_view needed) {
    // The cursor moves only when a token is there. The returned reference points into the token
    // list, which must outlive it.
    if (i >= t.size()) throw Malformed{std::string(needed)};
    return t[i++];
}

/// Reads what a target names; an operator where it should stand means the script left it out.
const std::string& argument(const std::vector<std::string>& t, std::size_t& i, const std::string& needed) {
    // In "expect pref == 3" the operator would otherwise be taken as the key, and the error would
    // then blame a later token.
    if (i < t.size() && parseOp(t[i])) throw Malformed{needed};
    return next(t, i, needed);
}

Target readTarget(const std::vector<std::string>& t, std::size_t& i, std::string_view command) {
    Target target;
    // Keywords are compared with the whole token, so an object may still be called by one: scene.x
    // is the property x of an object named scene.
    const std::string& first = next(t, i, std::string(command) + " needs a TARGET");
    if (first == "field") {
        target.kind = Target::Kind::Field;
        target.key = plain(argument(t, i, "field needs Class.Field"));
        // The first dot needs something on both sides: Player.hp passes, while .hp, Player. and
        // Player are refused.
        const std::size_t dot = target.key.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == target.key.size())
            throw Malformed{"field needs Class.Field, not '" + target.key + "'"};
    } else if (first == "pref") {
        target.kind = Target::Kind::Pref;
        target.key = plain(argument(t, i, "pref needs a KEY"));
    } else if (first == "scene") {
        target.kind = Target::Kind::Scene;
    } else if (first == "count") {
        const std::string& what = argument(t, i, "count needs tag, name or sprite");
        if (what == "tag")
            target.kind = Target::Kind::CountTag;
        else if (what == "name")
            target.kind = Target::Kind::CountName;
        else if (what == "sprite")
            target.kind = Target::Kind::CountSprite;
        else
            throw Malformed{"count needs tag, name or sprite, not '" + what + "'"};
        target.key = plain(argument(t, i, "count " + what + " needs what to count"));
    } else if (first == "log") {
        target.kind = Target::Kind::Log;
        target.key = plain(argument(t, i, "log needs the TEXT to count"));
    } else {
        // Stays empty when readPath meets no dot outside quotes, which is how a lone object name
        // is told from NAME.PROP.
        std::optional<std::string> prop;
        target.kind = Target::Kind::Property;
        target.object = readPath(first, &prop);
        if (!prop)
            throw Malformed{"unknown target '" + first + "' (NAME.PROP, field, pref, scene, count or log)"};
        const std::optional<Prop> known = propNamed(*prop);
        if (!known) throw Malformed{"unknown property '" + *prop + "' in '" + first + "'"};
        target.prop = *known;
    }
    return target;
}

Expected readExpected(const std::string& raw) {
    Expected value;
    value.text = raw;
    // The order of these tests decides the type. Quotes come first, so "true", "12" and "marked"
    // in quotes are text; a bare word is text only after the other forms are ruled out.
    if (raw.starts_with('"')) {
        value.literal = Reading::text(plain(raw));
    } else if (raw == "true" || raw == "false") {
        value.literal = Reading::boolean(raw == "true");
    } else if (const auto n = parseNumber(raw)) {
        value.literal = Reading::number(*n);
    } else if (raw.starts_with("marked")) {
        // What follows the six letters must be empty or start with a sign: marked leaves the
        // offset at 0, marked+2 gives 2 and marked-0.5 gives -0.5. A bare word such as markedly is
        // refused, so as text it needs quotes.
        const std::string_view offset = std::string_view(raw).substr(6);
        value.marked = true;
        if (!offset.empty() && offset.front() != '+' && offset.front() != '-')
            throw Malformed{"'" + raw + "' must be marked, marked+N or marked-N"};
        if (!offset.empty()) value.offset = number(offset, "the N of marked+N");
    } else {
        value.literal = Reading::text(plain(raw));
    }
    return value;
}

engine::Vec2 readPoint(const std::vector<std::string>& t, std::size_t& i, std::string_view command) {
    const std::string needed = std::string(command) + " needs X Y";
    const double x = number(next(t, i, needed), "X");
    const double y = number(next(t, i, needed), "Y");
    return {static_cast<float>(x), static_cast<float>(y)};
}

/// NAME or X Y, for tap and press.
Spot readSpot(const std::vector<std::string>& t, std::size_t& i, std::string_view command) {
    // The number of tokens left decides the form, not what they hold: "tap 3" aims at an object
    // named 3, "tap 3 4" at a point.
    if (t.size() - i == 1) return readPath(t[i++]);
    if (t.size() - i == 2) return readPoint(t, i, command);
    throw Malformed{std::string(command) + " needs NAME or X Y"};
}

Action readAction(const std::vector<std::string>& t) {
    // Needs at least one token; parse ensures it by skipping blank lines before it calls tokenize.
    const std::string& command = t[0];
    std::size_t i = 1;
    Action action;
    if (command == "wait") {
        const double seconds = number(next(t, i, "wait needs a number of seconds"), "the seconds of wait");
        if (seconds < 0) throw Malformed{"wait cannot go back in time"};
        if (seconds > kMaxWaitSeconds) throw Malformed{"wait is at most 86400 seconds (a day) a line"};
        action = cmd::Wait{seconds};
    } else if (command == "frames") {
        const std::string& count = next(t, i, "frames needs a number of frames");
        // Tested ahead of wholeNumber, whose message speaks only of whole numbers and would puzzle
        // a reader who wrote 20000000.
        if (const auto n = parseNumber(count); n && *n > kMaxFrames)
            throw Malformed{"frames is at most " + std::to_string(kMaxFrames) + " a line"};
        action = cmd::Frames{wholeNumber(count, "the frames", 0, kMaxFrames)};
    } else if (command == "tap") {
        action = cmd::Tap{readSpot(t, i, command)};
    } else if (command == "press") {
        action = cmd::Press{readSpot(t, i, command)};
    } else if (command == "move") {
        action = cmd::Move{readPoint(t, i, command)};
    } else if (command == "release") {
        action = cmd::Release{};
    } else if (command == "drag") {
        // The default duration stands unless another token follows the point. Zero seconds is
        // accepted, and the runner still gives such a drag one move.
        cmd::Drag drag{readPath(next(t, i, "drag needs NAME X Y [S]")), {}, kDefaultDragSeconds};
        drag.to = readPoint(t, i, command);
        if (i < t.size()) drag.seconds = number(t[i++], "the seconds of drag");
        if (drag.seconds < 0) throw Malformed{"drag cannot take negative seconds"};
        if (drag.seconds > kMaxDragSeconds) throw Malformed{"a drag takes at most 60 seconds"};
        action = std::move(drag);
    } else if (command == "key") {
        const std::string& key = next(t, i, "key needs the key: back");
        if (key != "back") throw Malformed{"unknown key '" + key + "' (only back)"};
        action = cmd::BackKey{};
    } else if (command == "pref") {
        std::string key = plain(next(t, i, "pref needs KEY VALUE"));
        const auto value = wholeNumber(next(t, i, "pref needs KEY VALUE"), "the VALUE of pref",
                                       std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        action = cmd::SetPref{std::move(key), static_cast<int>(value)};
    } else if (command == "expect") {
        // A target takes one token (scene), two (pref KEY) or three (count tag X), and readTarget
        // leaves i just past it. The operator must be a token of its own: in "Door.x==3" the
        // property would be read as x==3 and refused.
        Target target = readTarget(t, i, command);
        const std::string& opToken = next(t, i, "expect needs TARGET OP VALUE");
        const std::optional<CompareOp> op = parseOp(opToken);
        if (!op) throw Malformed{"unknown operator '" + opToken + "' (== != < <= > >= ~=)"};
        action =
            cmd::Expect{std::move(target), *op, readExpected(next(t, i, "expect needs TARGET OP VALUE"))};
    } else if (command == "mark") {
        action = cmd::Mark{readTarget(t, i, command)};
    } else if (command == "dump") {
        cmd::Dump dump;
        if (i < t.size()) dump.object = readPath(t[i++]);
        action = std::move(dump);
    } else {
        throw Malformed{"unknown command '" + command + "'"};
    }
    // Holds for every command, so a comment cannot share a line with one: "wait 1 # pause" fails
    // at the '#'.
    if (i < t.size()) throw Malformed{"unexpected '" + t[i] + "' after " + command};
    return action;
}

}  // namespace

std::string scriptWord(std::string_view word) {
    // An empty word has to be quoted or it would vanish from the line. Dots, slashes and
    // backslashes can stay bare here, unlike dots and slashes in bareName, because plain takes an
    // unquoted token literally.
    if (word.empty()) return quoted(word);
    for (const char c : word)
        if (isBlank(c) || c == '"' || isControl(static_cast<unsigned char>(c))) return quoted(word);
    return std::string(word);
}

std::string_view propName(Prop prop) {
    return kPropNames[static_cast<std::size_t>(prop)];
}

std::string ObjectPath::text() const {
    std::string out;
    for (const PathStep& step : steps) {
        // Testing out works even if the first name is empty, because that name is written as two
        // quotes and leaves out non-empty.
        if (!out.empty()) out += '/';
        if (step.index >= 0)
            out += "#" + std::to_string(step.index);
        else
            out += bareName(step.name) ? step.name : quoted(step.name);
    }
    return out;
}

// Serves as the key for marks both here in parse and in ScriptRunner, so a change of spelling must
// keep different targets apart.
std::string Target::text() const {
    switch (kind) {
        case Kind::Property:
            return object.text() + "." + std::string(propName(prop));
        case Kind::Field:
            return "field " + scriptWord(key);
        case Kind::Pref:
            return "pref " + scriptWord(key);
        case Kind::Scene:
            return "scene";
        case Kind::CountTag:
            return "count tag " + scriptWord(key);
        case Kind::CountName:
            return "count name " + scriptWord(key);
        case Kind::CountSprite:
            return "count sprite " + scriptWord(key);
        case Kind::Log:
            return "log " + quoted(key);
    }
    return {};
}

bool Command::advancesTime() const {
    // Names the commands that take no time, so a type added to Action counts as advancing time
    // until it is listed here.
    return !std::holds_alternative<cmd::SetPref>(action) && !std::holds_alternative<cmd::Expect>(action) &&
           !std::holds_alternative<cmd::Mark>(action) && !std::holds_alternative<cmd::Dump>(action);
}

std::string ScriptError::message() const {
    return "line " + std::to_string(line) + ": " + reason;
}

std::variant<Script, ScriptError> Script::parse(std::string_view text) {
    Script script;
    std::set<std::string> marked;
    int lineNumber = 0;
    // Equality is allowed so that the stretch after the last newline is read too, even when empty.
    // With no newline left, end is the text size and pos becomes one more, which ends the loop.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // With CRLF line ends the '\r' would otherwise stick to the last token, since isBlank does
        // not count it as a blank.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        try {
            Command command{lineNumber, readAction(tokenize(line))};
            if (const auto* mark = std::get_if<cmd::Mark>(&command.action))
                marked.insert(mark->target.text());
            // Commands run in script order, so a mark on an earlier line has been read by the time
            // this check runs. Comparing by text() makes Door.x and "Door".x the same target.
            if (const auto* expect = std::get_if<cmd::Expect>(&command.action);
                expect && expect->value.marked && !marked.contains(expect->target.text()))
                throw Malformed{"'" + expect->value.text + "' needs an earlier 'mark " +
                                expect->target.text() + "'"};
            script.commands_.push_back(std::move(command));
        } catch (const Malformed& error) {
            // The commands read so far are dropped: the caller gets a whole script or an error,
            // not a part.
            return ScriptError{lineNumber, error.reason};
        }
    }
    return script;
}

}  // namespace driver
