// StateDump: the state of objects as JSON lines, for `--dump` and a script's `dump`: one line an
// object (its path, every property a script can read, its component types), then one line with the
// game's class-level fields and one with the preference store.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace driver {

class StateDump {
public:
    static nlohmann::ordered_json object(const engine::Object& object);
    static nlohmann::ordered_json fields();
    static nlohmann::ordered_json prefs(engine::World& world);

    /// Prints one JSON value as one line.
    static void writeLine(std::ostream& out, const nlohmann::ordered_json& line);
    /// Every object in depth-first scene order, then the fields line and the prefs line.
    static void writeWorld(std::ostream& out, engine::World& world);
};

}  // namespace driver
