#include "kitchen/TableMove.h"

#include "platform/Tween.h"

void TableMove::awake() {
    // One unit a second; every round starts again from where the table lay at first, so the
    // table's pattern must repeat over the distance it slides.
    engine::tween::localMove(object(), kSlideTo, 1.0f).speedBased().loops(-1);
}
