// SelectionS: the level selection screen. Choosing an open level fills the selection bar, asks
// for an interstitial, writes the level's parameters and opens the level's scene.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace engine {
class Object;
class World;
}  // namespace engine

class SelectionS : public engine::Behaviour<SelectionS> {
public:
    int counter = 0;
    bool isOk = false;
    engine::Ref<engine::Object> Fill;
    bool LevelBackStop = false;

    static inline int MyBtnNumber = 0;     ///< level button pressed last
    static inline float TimeNumber = 0.0f;  ///< seconds left in the current shift

    void awake() override;
    void update() override;

    void SelectLevel(int LevelNumber);
    /// The on-screen back button: what the back key does here, back to the main menu.
    void Back();
    int addfunction();
    engine::Sequence Incr();

    /// What pressing a level button records: the played level, here and in the store.
    static void recordChoice(engine::World& world, int level);
    /// Writes the chosen level's parameters and requests its scene; nothing for a level outside 1..20.
    static void route(engine::World& world);
};
