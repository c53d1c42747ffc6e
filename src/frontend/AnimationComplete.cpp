/*
 * Turns one parameterless call into a load of scene 2.
 */
#include "frontend/AnimationComplete.h"

#include "platform/World.h"

void AnimationComplete::NextScene() { world().loadScene(2); }
