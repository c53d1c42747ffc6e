/*
 * Builds the one shared manager on first use and keeps it across scene loads.
 */
#include "rules/GameManager.h"

GameManager& GameManager::instance() {
    static GameManager manager;
    return manager;
}
