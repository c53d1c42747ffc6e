#include "bots/SlotPlayer.h"

#include <string>

#include "driver/Inspector.h"
#include "minigames/MiniGame2.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace bots {

namespace {

const std::string kPiecePicture = "MiniGame2/Piece";
const std::string kOutlinePicture = "MiniGame2/Outline";

}  // namespace

void SlotPlayer::lookAtGame() {
    watchForShuffle("SetObject", MiniGame2::kSlots);
    // Judged on the frame after the release: a placed piece is painted clear, its picture drawn in
    // the slot; a piece still drawn springs back.
    if (!hand_.idle()) return;
    if (shown(dropped_.get())) ++mistakes_;
    dropped_.reset();
}

void SlotPlayer::move() {
    if (!settled()) return;
    for (int k = 1; k <= MiniGame2::kSlots; ++k) {
        const engine::Object* piece = world_.find("Object" + std::to_string(k));
        const auto* picture = spriteOf(piece);
        if (!shown(piece) || !picture || picture->sprite().rfind(kPiecePicture, 0) != 0) continue;
        const std::string outline = kOutlinePicture + picture->sprite().substr(kPiecePicture.size());
        for (int s = 1; s <= MiniGame2::kSlots; ++s) {
            const engine::Object* slot = world_.find("SetObject" + std::to_string(s));
            if (const auto* drawn = spriteOf(slot); !drawn || drawn->sprite() != outline) continue;
            // Held where it was pressed, so the piece's own position ends on the slot's.
            const engine::Vec2 from = driver::Inspector::centre(*piece);
            hand_.drag(from, slot->position().xy() + (from - piece->position().xy()));
            dropped_ = piece;
            return;
        }
    }
}

}  // namespace bots
