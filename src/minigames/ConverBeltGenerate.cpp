#include "minigames/ConverBeltGenerate.h"

#include "platform/World.h"

void ConverBeltGenerate::start() {
    BeltGen();
    invokeRepeating([this] { BeltGen(); }, 9.5f, 9.5f);
}

void ConverBeltGenerate::BeltGen() {
    if (Belts) world().instantiate(*Belts, {9.598f, 0.14f, 0.33f});
}
