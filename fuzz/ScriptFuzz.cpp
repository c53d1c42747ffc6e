// Any bytes as a play script: reading never crashes, and every name, key and target a script holds
// is written back by the game's own spelling into a line that reads as the same thing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "driver/Script.h"

namespace {

/// The one command `line` reads as, or a stop: the game's spelling must always read back.
driver::Action reread(const std::string& line) {
    auto parsed = driver::Script::parse(line);
    if (!std::holds_alternative<driver::Script>(parsed)) __builtin_trap();
    const auto& commands = std::get<driver::Script>(parsed).commands();
    if (commands.size() != 1) __builtin_trap();
    return commands[0].action;
}

bool samePath(const driver::ObjectPath& a, const driver::ObjectPath& b) {
    if (a.steps.size() != b.steps.size()) return false;
    for (std::size_t i = 0; i < a.steps.size(); ++i)
        if (a.steps[i].name != b.steps[i].name || a.steps[i].index != b.steps[i].index) return false;
    return true;
}

void checkTarget(const driver::Target& target) {
    const auto again = std::get<driver::cmd::Expect>(reread("expect " + target.text() + " == 1")).target;
    if (again.kind != target.kind || again.key != target.key || again.prop != target.prop ||
        !samePath(again.object, target.object))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = driver::Script::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!std::holds_alternative<driver::Script>(parsed)) return 0;
    for (const driver::Command& command : std::get<driver::Script>(parsed).commands()) {
        if (const auto* expect = std::get_if<driver::cmd::Expect>(&command.action)) checkTarget(expect->target);
        if (const auto* mark = std::get_if<driver::cmd::Mark>(&command.action)) checkTarget(mark->target);
        if (const auto* pref = std::get_if<driver::cmd::SetPref>(&command.action)) {
            if (std::get<driver::cmd::SetPref>(reread("pref " + driver::scriptWord(pref->key) + " 1")).key !=
                pref->key)
                __builtin_trap();
        }
        if (const auto* dump = std::get_if<driver::cmd::Dump>(&command.action); dump && dump->object) {
            const auto again = std::get<driver::cmd::Dump>(reread("dump " + dump->object->text()));
            if (!again.object || !samePath(*again.object, *dump->object)) __builtin_trap();
        }
    }
    return 0;
}
