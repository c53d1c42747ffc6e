/*
 * Writes only to raise the stored level: with 5 stored, finishing 5 writes 6, finishing 3 nothing.
 */
#include "rules/Progress.h"

#include <algorithm>

#include "platform/Prefs.h"

void Progress::unlock(engine::Prefs& prefs, int playedLevel) {
    const int stored = prefs.getInt(keys::level);
    if (stored <= playedLevel && stored < 20) prefs.setInt(keys::level, std::min(playedLevel + 1, 20));
}
