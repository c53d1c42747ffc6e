/*
 * Keeps sprite and sound definitions in hash maps, with a separate list for each that remembers
 * the order names were first added. Adding an existing name replaces its definition but keeps its
 * place in the list. A lookup that misses returns a shared default member instead of failing.
 */
#include "platform/Resources.h"

namespace engine {

std::string_view resourceName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void Resources::addSprite(std::string path, SpriteDef def) {
    // This check must come before the store below, which creates the key and moves from `path`.
    if (!sprites_.count(path)) spriteOrder_.push_back(path);
    sprites_[std::move(path)] = std::move(def);
}

void Resources::addSound(std::string name, SoundDef def) {
    if (!sounds_.count(name)) soundOrder_.push_back(name);
    sounds_[std::move(name)] = std::move(def);
}

bool Resources::hasSprite(std::string_view path) const { return sprites_.count(std::string(path)) != 0; }

const SpriteDef& Resources::sprite(std::string_view path) const {
    auto it = sprites_.find(std::string(path));
    return it == sprites_.end() ? placeholder_ : it->second;
}

std::vector<std::string> Resources::loadAll(std::string_view folder) const {
    std::vector<std::string> out;
    for (const auto& path : spriteOrder_) {
        const auto slash = path.rfind('/');
        // Only direct children match: "A/B/3" is in "A/B", not in "A".
        if (slash != std::string::npos && std::string_view(path).substr(0, slash) == folder) out.push_back(path);
    }
    return out;
}

bool Resources::hasSound(std::string_view name) const { return sounds_.count(std::string(name)) != 0; }

const SoundDef& Resources::sound(std::string_view name) const {
    auto it = sounds_.find(std::string(name));
    return it == sounds_.end() ? silence_ : it->second;
}

}  // namespace engine
