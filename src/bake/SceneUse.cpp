#include "bake/SceneUse.h"

#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace bake {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

/// The game turns a picture into one beside it as it plays (a face that changes, a card turned, a
/// level's number, the mute switch): a scene takes every picture in the folders of those its
/// objects and templates draw as it opens.
void addNeighbours(SceneUse& use, const engine::Resources& resources) {
    std::set<std::string> folders;
    for (const std::string& picture : use.pictures) folders.insert(folderOf(picture));
    for (const std::string& path : resources.spritePaths())
        if (folders.contains(folderOf(path))) use.pictures.insert(path);
}

}  // namespace

std::vector<SceneUse> sceneUses(engine::World& world, int count) {
    std::vector<SceneUse> uses(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index) {
        if (!world.hasScene(index)) continue;
        world.loadSceneNow(index);
        SceneUse& use = uses[static_cast<size_t>(index)];
        const auto note = [&use](engine::Object& o) {
            if (const auto* s = o.getComponent<engine::SpriteRenderer>(); s && !s->sprite().empty())
                use.pictures.insert(s->sprite());
            if (const auto* i = o.getComponent<engine::Image>(); i && !i->sprite().empty())
                use.pictures.insert(i->sprite());
            if (const auto* p = o.getComponent<engine::ParticleSystem>())
                use.pictures.insert(engine::ParticleSystem::picture(p->glyph()));
            for (const auto* a : o.getComponents<engine::AudioSource>())
                if (!a->clip().empty()) use.sounds.insert(a->clip());
        };
        world.visit(note);
        world.visitTemplates(note);
        addNeighbours(use, world.resources());
    }
    return uses;
}

}  // namespace bake
