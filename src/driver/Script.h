// Script: a play script, parsed. One command a line; see ScriptRunner for what each one does.
//
//     # comment               wait S          frames N           tap NAME | tap X Y
//     press NAME | press X Y  move X Y        release            drag NAME X Y [S]
//     key back                pref KEY VALUE  expect TARGET OP VALUE
//     mark TARGET             dump [NAME]
//
// NAME is a name (a bare word without spaces, dots or quotes, or a double-quoted string) or a path of
// names joined by "/", where "#K" is the child at index K. In a quoted string "\"" is a quote, "\\" a
// backslash and "\xHH" the byte HH (how a control character is written); any other "\C" is C. TARGET is
// NAME.PROP, `field Class.Field`, `pref KEY`, `scene`, `count tag|name|sprite X` or `log "TEXT"`.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "driver/Reading.h"
#include "platform/Math.h"

namespace driver {

/// One step of a path: a child's name, or "#K", the child at index K.
struct PathStep {
    std::string name;
    int index = -1;  ///< the K of "#K"; -1 for a name
};

/// An object as a script names it. The first step is always a name.
struct ObjectPath {
    std::vector<PathStep> steps;
    /// As a script writes it, quotes where a name needs them.
    std::string text() const;
};

enum class Prop {
    Exists,
    Active,
    Tag,
    Name,
    X,
    Y,
    Z,
    LocalX,
    LocalY,
    LocalZ,
    R,
    G,
    B,
    A,
    Text,
    Sprite,
    W,
    H,
    Fill,
    Interactable,
    Enabled,
    Sort,
    Children,
    Parent
};
/// Every property, in the order scripts list them and dumps print them.
inline constexpr std::array<Prop, 24> kAllProps{
    Prop::Exists,  Prop::Active, Prop::Tag,      Prop::Name,   Prop::X,
    Prop::Y,       Prop::Z,      Prop::LocalX,   Prop::LocalY, Prop::LocalZ,
    Prop::R,       Prop::G,      Prop::B,        Prop::A,      Prop::Text,
    Prop::Sprite,  Prop::W,      Prop::H,        Prop::Fill,   Prop::Interactable,
    Prop::Enabled, Prop::Sort,   Prop::Children, Prop::Parent};
std::string_view propName(Prop prop);

/// A key, tag, picture path or log text as a script spells it: bare where it can be, else quoted,
/// so it reads back as the same bytes.
std::string scriptWord(std::string_view word);

/// What an `expect`, a `mark` or a dump reads.
struct Target {
    enum class Kind { Property, Field, Pref, Scene, CountTag, CountName, CountSprite, Log };
    Kind kind = Kind::Scene;
    ObjectPath object;         ///< Property
    Prop prop = Prop::Exists;  ///< Property
    std::string key;           ///< the field, pref key, tag, name or picture counted, or the log text
    /// As a script writes it; two targets with the same text are the same target.
    std::string text() const;
};

/// The right-hand side of an `expect`: a literal, or what the last `mark` of its target read, plus N.
struct Expected {
    Reading literal;
    bool marked = false;
    double offset = 0.0;
    std::string text;  ///< as written
};

/// Where a pointer command acts: at an object, or at a world point.
using Spot = std::variant<ObjectPath, engine::Vec2>;

namespace cmd {
struct Wait {
    double seconds;
};
struct Frames {
    long long count;
};
struct Tap {
    Spot spot;
};
struct Press {
    Spot spot;
};
struct Move {
    engine::Vec2 to;
};
struct Release {};
struct Drag {
    ObjectPath from;
    engine::Vec2 to;
    double seconds;
};
struct BackKey {};
struct SetPref {
    std::string key;
    int value;
};
struct Expect {
    Target target;
    CompareOp op;
    Expected value;
};
struct Mark {
    Target target;
};
struct Dump {
    std::optional<ObjectPath> object;  ///< none: every object
};
}  // namespace cmd

using Action = std::variant<cmd::Wait, cmd::Frames, cmd::Tap, cmd::Press, cmd::Move, cmd::Release, cmd::Drag,
                            cmd::BackKey, cmd::SetPref, cmd::Expect, cmd::Mark, cmd::Dump>;

struct Command {
    int line = 0;
    Action action;
    /// Whether it runs frames (everything but pref, expect, mark and dump).
    bool advancesTime() const;
};

struct ScriptError {
    int line = 0;
    std::string reason;
    /// "line N: REASON", as the driver prints it.
    std::string message() const;
};

class Script {
public:
    /// Reads a whole script; the first malformed line is the error.
    static std::variant<Script, ScriptError> parse(std::string_view text);

    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

}  // namespace driver
