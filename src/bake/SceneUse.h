// SceneUse: what each scene draws and plays as it opens, found by building it: the pictures and
// sounds its objects, its templates and the persistent objects name, shown or not yet. The bake writes it into the
// manifest, so the web page fetches a scene's files before the rest and waits for them when a
// scene opens before they came. Pictures the scene turns to later are counted by their folder: a
// scene takes every picture in the folders of those it draws as it opens.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace bake {

struct SceneUse {
    std::set<std::string> pictures;
    std::set<std::string> sounds;
};

/// What the scenes use, by index, the scene the game opens on, and the scene each level (1, 2, ...)
/// opens on a first visit.
struct SceneUses {
    std::vector<SceneUse> scenes;
    int first = 0;
    std::vector<int> levels;
};

/// Opens scenes 0 to `count` - 1 of `world` in turn and lists what each uses, by index.
std::vector<SceneUse> sceneUses(engine::World& world, int count);

}  // namespace bake
