// Drag: a piece of the drag-to-slot game that follows the finger. Released close to its own slot
// ("Set" + its name) it is placed there for good; released anywhere else it springs back home.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NotificationList.h"

class Drag : public engine::Behaviour<Drag> {
public:
    engine::Vec3 offset;  ///< piece position minus the pointer's world point at the press
    engine::NotificationList ActionDownEvent;  ///< raised after a press
    engine::NotificationList ActionMoveEvent;  ///< raised after each drag step
    engine::NotificationList ActionUpEvent;    ///< raised after a release, last of all
    engine::Vec3 pos;                          ///< the piece's home (local position when the behaviour came)
    int sort = 0;                              ///< the piece's sorting order when the behaviour came

    /// How close (x and y) a piece must be released to its slot to be placed.
    static constexpr float kReach = 0.2f;

    void awake() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

private:
    void place(engine::Object& slot);
    void springBack();
    void stopSpring();

    /// Switch of the running spring-back tween: false kills it. A removed behaviour leaves its last
    /// spring running, so a piece let go just before the time is up still lands home.
    std::shared_ptr<bool> spring_;
};
