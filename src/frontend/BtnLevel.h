// BtnLevel: one level button of the level selection; open (numbered picture, reacts) once its
// level is unlocked, padlocked otherwise: pressed while locked, it bumps and shakes its head.
// Also home of the level's targets for the shift.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class BtnLevel : public engine::Behaviour<BtnLevel> {
public:
    explicit BtnLevel(int unlockAt = 1) : unlockMeAt(unlockAt) {}

    int unlockMeAt;  ///< this button's level: open when "level" is at least this

    static inline int TotalCoins = 0;     ///< coin target of the level being played
    static inline int PassCustomer = 0;   ///< served-customer target of the level being played
    static inline int TotleCustomer = 0;  ///< ceiling on customers a customer shift admits
    /// The audio source a press on a locked button plays.
    static constexpr const char* lockedSound = "LockedSound";

    void awake() override;
    void update() override;

private:
    engine::Sequence Shake();

    bool locked_ = true;
    engine::Vec3 home_{};
    engine::SequenceId shaking_ = 0;
};
