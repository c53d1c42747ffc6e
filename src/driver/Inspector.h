// Inspector: reads a world the way play scripts and dumps see it: objects by name or path, their
// properties, the game's class-level fields, the store, counts and the log.
#pragma once

#include <string>

#include "driver/Reading.h"
#include "driver/Script.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace driver {

class Inspector {
public:
    explicit Inspector(engine::World& world) : world_(world) {}

    /// The object a script names: the first of that name in scene order, active ones before inactive
    /// ones, then down the path. nullptr when any step names nothing.
    engine::Object* find(const ObjectPath& path) const;
    Reading read(const Target& target) const;

    /// A property of `object`; `exists` reads false for nullptr, everything else unresolved.
    static Reading property(const engine::Object* object, Prop prop);
    static Reading field(const engine::FieldPtr& field);
    /// Where a tap on the object lands: the centre of its sprite, image or label, else its position.
    static engine::Vec2 centre(const engine::Object& object);
    /// Names from the top of the scene down to `object`, joined by "/".
    static std::string pathOf(const engine::Object& object);

private:
    int count(const Target& target) const;

    engine::World& world_;
};

}  // namespace driver
