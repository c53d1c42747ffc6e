// MiniGame3Drag: an item of the conveyor game taken off the belt by the finger. Dropped near its
// own bucket it hops in; dropped anywhere else it costs progress and falls away.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NotificationList.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}

class MiniGame3Drag : public engine::Behaviour<MiniGame3Drag> {
public:
    engine::Vec3 offset;                       ///< item position minus the pointer's world point at the press
    engine::NotificationList ActionDownEvent;  ///< raised after a press
    engine::NotificationList ActionMoveEvent;  ///< raised after each drag step, followed or not
    engine::NotificationList ActionUpEvent;    ///< raised after a release, last of all
    bool stop = true;                          ///< the item does not follow the pointer
    engine::Ref<engine::Object> DetectObject;  ///< the item's own bucket

    static inline engine::Ref<engine::Object> ChildNam;  ///< the item dropped into its bucket last

    /// How close (x and y) to its bucket an item must be dropped to count.
    static constexpr float kReach = 1.2f;

    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

private:
    void dropInBucket(engine::Object& bucket);
    void dropWrong();
};
