/*
 * Destroys whatever enters the trigger, first dropping it from MiniGame3's list if that game is
 * found.
 */
#include "minigames/OtherItems.h"

#include "minigames/MiniGame3.h"
#include "platform/World.h"

void OtherItems::onTriggerEnter(engine::Object& other) {
    if (auto* game = world().findComponent<MiniGame3>("MiniGame3")) game->forget(other);
    world().destroy(other);
}
