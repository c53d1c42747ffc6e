// Fields: the registry of the game's class-level fields, so tools (the play-script driver, the
// dump) can read them by "Class.Field" without knowing the classes.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/Ref.h"

namespace engine {

class Object;

using FieldPtr = std::variant<int*, float*, bool*, std::string*, Ref<Object>*>;

class Fields {
public:
    static void add(std::string name, FieldPtr field) { registry()[std::move(name)] = field; }
    static const FieldPtr* find(const std::string& name) {
        auto it = registry().find(name);
        return it == registry().end() ? nullptr : &it->second;
    }
    static const std::map<std::string, FieldPtr>& all() { return registry(); }

private:
    static std::map<std::string, FieldPtr>& registry() {
        static std::map<std::string, FieldPtr> fields;
        return fields;
    }
};

}  // namespace engine
