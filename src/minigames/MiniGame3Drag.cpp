/*
 * Carries an item from the press to its release. The press takes it off the belt and stores the
 * grip offset, the drag applies that offset, and the release measures the distance to DetectObject
 * and hands over to dropInBucket or dropWrong. Both make MiniGame3 forget the item, so the
 * clearing at the win passes it by.
 */
#include "minigames/MiniGame3Drag.h"

#include "minigames/Items.h"
#include "minigames/MiniGame3.h"
#include "platform/BoxCollider2D.h"
#include "platform/Image.h"
#include "platform/PlaySound.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"

void MiniGame3Drag::onPointerDown() {
    const engine::Vec3 w = world().pointerWorld(0.0f);
    // Keeps the grip: an item at x 2.0 pressed at 1.7 has offset 0.3, so a pointer at 3.0 puts it
    // at 3.3.
    offset = object().position() - w;
    if (auto* sprite = object().getComponent<engine::SpriteRenderer>()) sprite->setSortingOrder(50);
    stop = false;
    // Off the belt for good.
    object().removeComponent<Items>();
    ActionDownEvent.notify();
}

void MiniGame3Drag::onPointerDrag() {
    if (!stop) {
        const engine::Vec3 w = world().pointerWorld(0.0f);
        object().setPosition({w.x + offset.x, w.y + offset.y, 0.0f});
    }
    ActionMoveEvent.notify();
}

void MiniGame3Drag::onPointerUp() {
    world().input().setCursorVisible(true);
    stop = true;
    engine::Object* bucket = DetectObject.get();
    // A missing bucket counts as a wrong drop, and so does a distance of exactly 1.2.
    if (bucket && engine::distanceXY(object().position(), bucket->position()) < kReach)
        dropInBucket(*bucket);
    else
        dropWrong();
    ActionUpEvent.notify();
}

void MiniGame3Drag::dropInBucket(engine::Object& bucket) {
    engine::Object& item = object();
    engine::World& w = world();
    item.removeComponent(*this);
    item.removeComponent<engine::BoxCollider2D>();
    auto* game = w.findComponent<MiniGame3>("MiniGame3");
    if (game) game->forget(item);
    ChildNam = item;
    engine::playSound(w, "JumpSound");
    item.setParent(&bucket);
    if (game) game->ItemSet(*ChildNam, bucket);
}

void MiniGame3Drag::dropWrong() {
    engine::Object& item = object();
    engine::World& w = world();
    auto* game = w.findComponent<MiniGame3>("MiniGame3");
    engine::Image* timer = w.findComponent<engine::Image>("FillingBar");
    // From 0.3 a wrong drop leaves 0.2; below 0.1 fil itself is not touched.
    if (MiniGame3::fil >= 0.1f) {
        MiniGame3::fil -= 0.1f;
        if (timer) engine::tween::fill(*timer, MiniGame3::fil, 0.5f);
    } else if (timer) {
        // Progress never goes below empty; the small remainder is kept.
        timer->setFillAmount(0.0f);
    }
    if (game) game->forget(item);
    engine::playSound(w, "Vibr");
    w.system().vibrate();
    // The first wrong drop adds the body and removes this component, so the item can't be dragged
    // again.
    if (!item.getComponent<engine::Rigidbody2D>()) {
        item.addComponent<engine::Rigidbody2D>(engine::Rigidbody2D::Type::Dynamic, 10.0f);
        item.removeComponent(*this);
    }
}
