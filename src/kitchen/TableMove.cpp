#include "kitchen/TableMove.h"

#include "platform/Tween.h"

void TableMove::awake() {
    // One unit a second; every round starts again from where the table lay at first, so the
    // table's pattern must repeat over the distance it slides.
    engine::tween::localMove(object(), {17.36f, -0.583f, 0.0f}, 1.0f).speedBased().loops(-1);
}
