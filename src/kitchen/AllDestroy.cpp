#include "kitchen/AllDestroy.h"

#include "platform/World.h"

// The name is the switch: a copy of the zone under another name (a decoration reusing its
// collider, say) must not eat dishes.
void AllDestroy::onTriggerEnter(engine::Object& other) {
    if (object().name() == "AllDestroy") world().destroy(other);
}
