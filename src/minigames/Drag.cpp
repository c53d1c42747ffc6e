/*
 * A press stores the gap between piece and pointer, each drag step keeps that gap, and the release
 * either places the piece in its slot or starts a tween home. Placing strips the piece of this
 * behaviour and its collider, hides it and lets the slot show the finished picture instead. The
 * piece then moves under "Objs", whose children MiniGame2 counts to learn that all are placed.
 */
#include "minigames/Drag.h"

#include <algorithm>

#include "minigames/MiniGame2.h"
#include "platform/Animator.h"
#include "platform/BoxCollider2D.h"
#include "platform/ParticleSystem.h"
#include "platform/PlaySound.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"

void Drag::awake() {
    pos = object().localPosition();
    if (const auto* sprite = object().getComponent<engine::SpriteRenderer>()) sort = sprite->sortingOrder();
}

void Drag::onPointerDown() {
    // A piece caught while it springs home stays under the finger.
    stopSpring();
    const engine::Vec3 w = world().pointerWorld(0.0f);
    // Without this gap the piece's centre would jump to the pointer on the first drag step.
    offset = object().position() - w;
    if (auto* sprite = object().getComponent<engine::SpriteRenderer>()) sprite->setSortingOrder(50);
    ActionDownEvent.notify();
}

void Drag::onPointerDrag() {
    const engine::Vec3 w = world().pointerWorld(0.0f);
    object().setPosition({w.x + offset.x, w.y + offset.y, 0.0f});
    ActionMoveEvent.notify();
}

void Drag::onPointerUp() {
    world().input().setCursorVisible(true);
    // The slot is found by name, so the piece "Object3" fits only "SetObject3"; near any other
    // slot, or with no such slot, it springs back.
    engine::Object* slot = world().find("Set" + object().name());
    if (slot && engine::distanceXY(object().position(), slot->position()) < kReach) {
        place(*slot);
    } else {
        engine::playSound(world(), "Vibr");
        world().system().vibrate();
        if (auto* sprite = object().getComponent<engine::SpriteRenderer>()) sprite->setSortingOrder(sort);
        springBack();
    }
    ActionUpEvent.notify();
}

void Drag::place(engine::Object& slot) {
    engine::Object& piece = object();
    engine::World& w = world();
    piece.removeComponent(*this);
    piece.removeComponent<engine::BoxCollider2D>();
    engine::playSound(w, "Splat");
    if (engine::Object* hearts = w.find("EmojiHeart")) {
        hearts->setLocalPosition({slot.position().x, slot.position().y, 0.0f});
        if (auto* burst = hearts->getComponent<engine::ParticleSystem>()) burst->play();
    }
    // MiniGame2 treats what is left in this list as loose pieces when time runs out, so a placed
    // one has to leave it.
    if (auto* game = w.findComponent<MiniGame2>("MiniGame2"))
        std::erase_if(game->DragableObject, [&](const auto& ref) { return ref.get() == &piece; });
    if (auto* sprite = piece.getComponent<engine::SpriteRenderer>()) sprite->setColor(engine::colors::clear);
    if (auto* pop = slot.getComponent<engine::Animator>()) pop->setEnabled(true);
    // The piece "Object3" finishes the picture "MiniGame2/3".
    const std::string& name = piece.name();
    if (auto* picture = slot.getComponent<engine::SpriteRenderer>())
        picture->setSprite("MiniGame2/" + (name.size() > 6 ? name.substr(6, 1) : std::string()));
    piece.setParent(w.find("Objs"));
}

// A move tween home whose life is its own switch rather than the piece's, so a press can end it.
void Drag::springBack() {
    // Each spring gets a switch of its own, so ending an old spring cannot touch a newer one.
    spring_ = std::make_shared<bool>(true);
    const engine::Ref<engine::Object> piece(object());
    const engine::Vec3 home = pos;
    // Shared by both callbacks: the first stores where the piece is when the tween begins, the
    // second blends from there to home. Both check the reference, since the piece may be gone by
    // then.
    auto from = std::make_shared<engine::Vec3>();
    engine::addTween(world(), std::make_unique<engine::Tween>(
                                  spring_, 0.2f,
                                  [piece, from](engine::Tween&) {
                                      if (piece) *from = piece->position();
                                  },
                                  [piece, from, home](float t) {
                                      if (piece) piece->setPosition(engine::lerp(*from, home, t));
                                  }))
        .elastic(0.1f, 0.1f);
}

void Drag::stopSpring() {
    // The tween holds its own share of the switch, so it must be set to false before this share is
    // dropped; dropping it alone would leave the tween running.
    if (spring_) *spring_ = false;
    spring_.reset();
}
