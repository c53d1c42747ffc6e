#include "minigames/OtherItems.h"

#include "minigames/Lookup.h"
#include "minigames/MiniGame3.h"

void OtherItems::onTriggerEnter(engine::Object& other) {
    if (auto* game = minigame::findPart<MiniGame3>(world(), "MiniGame3")) game->forget(other);
    world().destroy(other);
}
