/*
 * Plays the memory cards from the faces it has seen so far. lookAtGame() refreshes the covers and
 * notes the face of every open card, and move() decides from that snapshot. A turn takes two calls
 * of move(): one taps a first card, the next taps a second and sets second_, which blocks further
 * taps until the pair is judged.
 */
#include "bots/MemoryPlayer.h"

#include <vector>

#include "minigames/MiniGame1.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace bots {

MemoryPlayer::Cover MemoryPlayer::readCover(int card) const {
    const auto* top = spriteOf(world_.find("CardTop" + std::to_string(card)));
    // A card without a cover sprite reads as alpha 0 and so as open.
    const float a = top ? top->color().a : 0.0f;
    if (a >= 1.0f) return Cover::Closed;
    return a < 0.5f ? Cover::Open : Cover::Turning;  // more than half turned away shows the face
}

void MemoryPlayer::lookAtGame() {
    // Read once a frame: move() runs on this frame's view, before the world steps on.
    for (int card = 0; card < MiniGame1::kCards; ++card) {
        covers_[static_cast<std::size_t>(card)] = readCover(card);
        if (cover(card) == Cover::Open)
            if (const auto* face = spriteOf(world_.find(std::to_string(card)))) faces_[card] = face->sprite();
    }
}

// Both cards must be face up now; a remembered match that lies closed does not count.
bool MemoryPlayer::paired(int card) const {
    auto it = faces_.find(card);
    if (it == faces_.end() || cover(card) != Cover::Open) return false;
    for (const auto& [other, face] : faces_)
        if (other != card && face == it->second && cover(other) == Cover::Open) return true;
    return false;
}

std::optional<int> MemoryPlayer::knownTwin(const std::string& face, int besides) const {
    for (const auto& [card, seen] : faces_)
        if (card != besides && seen == face && cover(card) == Cover::Closed) return card;
    return std::nullopt;
}

std::optional<int> MemoryPlayer::unknownCard(int besides) const {
    for (int card = 0; card < MiniGame1::kCards; ++card)
        if (card != besides && !faces_.count(card) && world_.find(std::to_string(card))) return card;
    return std::nullopt;
}

void MemoryPlayer::move() {
    std::vector<int> waiting;  // turned up and not yet part of a pair
    for (int card = 0; card < MiniGame1::kCards; ++card) {
        if (cover(card) == Cover::Turning) return;  // let the cards settle first
        if (cover(card) == Cover::Open && !paired(card)) waiting.push_back(card);
    }
    if (second_) {
        // The pair just turned: it stays up, or it turns back.
        if (cover(*second_) == Cover::Closed) ++mistakes_;
        // No waiting card means the pair matched. Otherwise second_ stays set until its cover
        // closes, so a mismatch is counted once.
        if (waiting.empty() || cover(*second_) == Cover::Closed) second_.reset();
        return;
    }
    if (waiting.size() > 1) return;
    const auto tap = [&](int card) { hand_.tap(*world_.find(std::to_string(card))); };
    if (waiting.empty()) {
        // With 0 and 7 known as the same face and both closed, this taps 0; the next move finds 0
        // waiting and knownTwin returns 7.
        for (const auto& [card, face] : faces_)
            if (cover(card) == Cover::Closed)
                if (const auto twin = knownTwin(face, card)) return tap(card);
        // No card has index -1, so nothing is excluded.
        if (const auto card = unknownCard(-1)) tap(*card);
        return;
    }
    const int first = waiting.front();
    std::optional<int> second = knownTwin(faces_.at(first), first);
    if (!second) second = unknownCard(first);
    if (!second) return;
    tap(*second);
    second_ = second;
}

}  // namespace bots
