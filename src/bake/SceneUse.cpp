#include "bake/SceneUse.h"

#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace bake {

std::vector<SceneUse> sceneUses(engine::World& world, int count) {
    std::vector<SceneUse> uses(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index) {
        if (!world.hasScene(index)) continue;
        world.loadSceneNow(index);
        SceneUse& use = uses[static_cast<size_t>(index)];
        world.visit([&use](engine::Object& o) {
            if (const auto* s = o.getComponent<engine::SpriteRenderer>(); s && !s->sprite().empty())
                use.pictures.insert(s->sprite());
            if (const auto* i = o.getComponent<engine::Image>(); i && !i->sprite().empty())
                use.pictures.insert(i->sprite());
            if (const auto* p = o.getComponent<engine::ParticleSystem>())
                use.pictures.insert(engine::ParticleSystem::picture(p->glyph()));
            for (const auto* a : o.getComponents<engine::AudioSource>())
                if (!a->clip().empty()) use.sounds.insert(a->clip());
        });
    }
    return uses;
}

}  // namespace bake
