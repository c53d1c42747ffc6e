// DragCandys: a candy on the counter that the player drags onto a waiting customer. Held close
// enough to a seated customer, it is eaten and refills the customer's patience; let go anywhere
// else, it jumps back to where it lay.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NotificationList.h"
#include "platform/Ref.h"

class DragCandys : public engine::Behaviour<DragCandys> {
public:
    engine::Vec3 screenPoint{};  ///< its z is the depth pointer positions are taken at
    engine::Vec3 offset{};       ///< candy minus pointer, taken when the candy is picked up
    engine::NotificationList ActionDownEvent;
    engine::NotificationList ActionMoveEvent;
    engine::NotificationList ActionUpEvent;
    std::int32_t Sort = 0;            ///< the candy's sorting order at rest
    engine::Vec3 Pos{};               ///< the candy's resting local position
    float dist = 0.0f;                ///< distance to the place looked at last
    engine::Ref<engine::Object> obj;  ///< the place looked at last

    void awake() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

private:
    void feed(engine::Object& customer);
};
