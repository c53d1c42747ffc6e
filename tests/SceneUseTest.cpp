// The web page waits, when a scene opens, for the pictures the bake listed for it. Whatever the
// scene goes on to draw while it plays (customers that come and go, their faces as patience runs
// out, the numbers of levels unlocked) must be in that list, or it shows a placeholder until the
// rest of the assets happen to arrive.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "app/Options.h"
#include "app/Session.h"
#include "bake/SceneUse.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"

namespace {

struct Played {
    const char* what;
    int scene;  ///< the scene whose list is checked
    int level;
    const char* script;
};

/// Every picture drawn by an active object, looked at every few frames while `script` plays.
std::set<std::string> picturesDrawn(const Played& p) {
    app::Options options;
    options.level = p.level;
    options.scene = p.scene;
    options.seed = 5;
    std::ostringstream silent;
    app::Session session(options, std::get<driver::Script>(driver::Script::parse(p.script)), silent);
    std::set<std::string> drawn;
    engine::World& world = session.world();
    for (int frame = 0; !session.script().finished(); ++frame) {
        session.script().stepFrame();
        if (frame % 10) continue;
        world.visit([&drawn](engine::Object& o) {
            if (!o.activeInHierarchy()) return;
            if (const auto* s = o.getComponent<engine::SpriteRenderer>(); s && !s->sprite().empty())
                drawn.insert(s->sprite());
            if (const auto* i = o.getComponent<engine::Image>(); i && !i->sprite().empty()) drawn.insert(i->sprite());
        });
    }
    return drawn;
}

}  // namespace

TEST(SceneUse, WhatAScenePlaysIsInTheListItsOpeningWaitsFor) {
    engine::World baked;
    game::prepare(baked);
    const auto uses = bake::sceneUses(baked, game::sceneCount());
    const Played cases[] = {
        {"an unattended level 20 shift", 2, 20,
         "pref level 20\npref rate 1\npref Demo 1\nwait 0.7\ntap ContinueBtn\nwait 240\n"},
        {"the level selection with every level open", 1, 20, "pref level 20\npref Demo 1\nwait 2\n"},
    };
    for (const Played& p : cases) {
        SCOPED_TRACE(p.what);
        for (const std::string& picture : picturesDrawn(p))
            EXPECT_TRUE(uses.at(p.scene).pictures.contains(picture)) << picture;
    }
}
