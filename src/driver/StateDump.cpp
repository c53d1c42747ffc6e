/*
 * Turns live game state into ordered JSON and prints it one value a line. The builders return
 * finished values and touch no stream; writeLine() does the printing, and writeWorld() strings
 * them together for a whole world. Readings from Inspector pass through toJson(), so a property
 * and a class-level field of the same kind look the same in the output. Keys keep the order in
 * which they were inserted.
 */
#include "driver/StateDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <typeinfo>

#include "driver/Inspector.h"
#include "platform/Fields.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace driver {

namespace {

nlohmann::ordered_json toJson(const Reading& reading) {
    switch (reading.kind()) {
        case Reading::Kind::Unresolved:
            return nullptr;
        case Reading::Kind::Bool:
            return reading.asBool();
        case Reading::Kind::Number:
            // A whole number goes out as an integer, because a double would be printed with a
            // fraction: 3 rather than 3.0.
            if (reading.isInteger()) return static_cast<long long>(*reading.asNumber());
            return *reading.asNumber();
        case Reading::Kind::Text:
            return reading.str();
    }
    return nullptr;
}

/// "engine::SpriteRenderer" -> "SpriteRenderer": what a scene author calls the component.
std::string typeName(const engine::Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer releases it with free.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // When demangling fails the raw type name stands in, so the component is still listed.
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

nlohmann::ordered_json StateDump::object(const engine::Object& object) {
    nlohmann::ordered_json line;
    line["path"] = Inspector::pathOf(object);
    for (const Prop prop : kAllProps)
        line[std::string(propName(prop))] = toJson(Inspector::property(&object, prop));
    // Made an array up front: with no live component the line shows [] and not null.
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& c : object.components())
        if (c->alive()) components.push_back(typeName(*c));
    line["components"] = std::move(components);
    return line;
}

nlohmann::ordered_json StateDump::fields() {
    // Starts as an object so that an empty table prints {} rather than null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [name, field] : engine::Fields::all()) values[name] = toJson(Inspector::field(field));
    return {{"fields", std::move(values)}};
}

nlohmann::ordered_json StateDump::prefs(engine::World& world) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : world.prefs().values()) values[key] = value;
    return {{"prefs", std::move(values)}};
}

void StateDump::writeLine(std::ostream& out, const nlohmann::ordered_json& line) {
    // A name or label that is not valid UTF-8 is shown with replacement characters, not refused.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void StateDump::writeWorld(std::ostream& out, engine::World& world) {
    world.visit([&](engine::Object& o) { writeLine(out, object(o)); });
    writeLine(out, fields());
    writeLine(out, prefs(world));
}

}  // namespace driver
