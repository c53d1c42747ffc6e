/*
 * Lays one piece right at the start, because the repeating call waits a full kPeriod before its
 * first turn.
 */
#include "minigames/ConverBeltGenerate.h"

#include "platform/World.h"

void ConverBeltGenerate::start() {
    BeltGen();
    invokeRepeating([this] { BeltGen(); }, kPeriod, kPeriod);
}

void ConverBeltGenerate::BeltGen() {
    if (Belts) world().instantiate(*Belts, kLayAt);
}
