// The drag-to-slot game as the program builds it (scene 4, reached by choosing level 5): when pieces
// can move, how close a release must be, the spring back home, the last piece against the timer bar
// and the one way this game opens the next level.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "MiniGameFixture.h"
#include "minigames/Drag.h"
#include "minigames/MiniGame2.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {

// Drives the game through the fixture's world with queued pointer input and counted frames. The
// tests share one path: begin() presses and waits out the shuffle, dragTo() carries a piece to a
// point and lets go, and the checks then read components, sounds and the log.
class DragToSlot : public MiniGameFixture<MiniGame2> {
protected:
    DragToSlot() : MiniGameFixture(5, 5, 4) {}

    /// Past the shuffle: every piece can be dragged.
    void begin() {
        pressContinue();
        // GameComplete is true while the game runs: it is expected here after the press and is
        // false again once the last piece has landed.
        ASSERT_TRUE(game->GameComplete);
        frames(31);
        // Drag arrives 30 frames after the press, so 31 frames are past it. A failed ASSERT leaves
        // only begin(), not the test that called it.
        ASSERT_NE(piece(8).getComponent<Drag>(), nullptr);
    }

    // Pieces and slots are numbered from 1 to 8 in their names, while OrderValue and the vectors
    // in the tests count from 0. Each call looks the object up again by name, so a piece is still
    // found after it has changed its parent.
    engine::Object& piece(int k) { return *world.find("Object" + std::to_string(k)); }
    engine::Object& slot(int k) { return *world.find("SetObject" + std::to_string(k)); }
    int sort(int k) { return piece(k).getComponent<engine::SpriteRenderer>()->sortingOrder(); }
    // A piece that lands becomes a child of Objs, so the child count is the number of pieces
    // placed so far.
    int placed() { return world.find("Objs")->childCount(); }

    void dragTo(int k, engine::Vec3 to, const std::function<void()>& beforeRelease = {}) {
        dropAt(piece(k), to, beforeRelease);
    }
    void placeAll(int upTo = MiniGame2::kSlots) {
        // The slot's position is read at each drag, after begin(): the shuffle gives the outlines
        // new places, and a position read earlier could belong to another slot.
        for (int k = 1; k <= upTo; ++k) dragTo(k, slot(k).position());
    }
};

TEST_F(DragToSlot, PiecesStayStillWhileTheOutlinesShuffle) {
    pressContinue();
    const float started = bar().fillAmount();
    EXPECT_GT(started, 0.0f) << "the timer runs from the press";
    const engine::Vec3 home = piece(3).position();
    // Down, move and up get a frame each, so a piece that could already be dragged would have left
    // its home by the last one.
    world.input().queuePointerDown(screen(home.xy()));
    frames(1);
    world.input().queuePointerMove(screen({0, 0}));
    frames(1);
    world.input().queuePointerUp();
    frames(1);
    EXPECT_EQ(piece(3).position(), home);
    EXPECT_EQ(piece(3).getComponent<Drag>(), nullptr);
    // The gesture took 3 of the 30 frames, so 26 more reach frame 29, and the next one must bring
    // Drag to all eight.
    frames(30 - 1 - 3);  // up to the frame before 0.5 s after the press
    EXPECT_EQ(piece(1).getComponent<Drag>(), nullptr);
    frames(1);
    for (int k = 1; k <= MiniGame2::kSlots; ++k) EXPECT_NE(piece(k).getComponent<Drag>(), nullptr) << k;
    EXPECT_GT(bar().fillAmount(), started);
}

TEST_F(DragToSlot, ShuffleMovesEveryOutlineToADifferentPlaceOfTheEight) {
    std::vector<engine::Vec3> before;
    // Read before the press, because the shuffle moves the outlines after it.
    for (int k = 1; k <= MiniGame2::kSlots; ++k) before.push_back(slot(k).localPosition());
    begin();
    std::vector<bool> taken(MiniGame2::kSlots, false);
    for (int k = 1; k <= MiniGame2::kSlots; ++k) {
        // OrderValue holds the index of a starting place: a 5 at index 2 puts SetObject3 where
        // SetObject6 began. Together with taken this proves a permutation, so no two outlines end
        // up in one place.
        const auto place = static_cast<std::size_t>(game->OrderValue[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(slot(k).localPosition(), before[place]) << k;
        EXPECT_FALSE(taken[place]);
        taken[place] = true;
    }
}

// Releases measured from the piece's own slot, in the x-y plane.
struct Release {
    const char* name;
    engine::Vec2 fromSlot;
    bool placed;
};
using enginetest::PrintTo;

class DragToSlotRelease : public DragToSlot, public ::testing::WithParamInterface<Release> {};

TEST_P(DragToSlotRelease, PlacesOnlyCloseToItsOwnSlot) {
    const Release& r = GetParam();
    begin();
    // A slot in the lower row (y -0.2) puts the piece at exact distances from it.
    int k = 1;
    while (slot(k).position().y != -0.2f) ++k;
    // Read before the drag, since a refused piece has to come back to this point.
    const engine::Vec3 home = piece(k).position();
    const engine::Vec3 target = slot(k).position();
    // With y at -0.2, an offset of 0.2 releases at exactly 0, so no rounding blurs the limit: 0.2
    // itself is already too far, 0.19 is not. The diagonal 0.15, 0.15 is about 0.212 away and
    // fails, so the straight distance counts, not each axis alone.
    dragTo(k, {target.x + r.fromSlot.x, target.y + r.fromSlot.y, 0});
    EXPECT_EQ(piece(k).getComponent<Drag>() == nullptr, r.placed);
    EXPECT_EQ(piece(k).getComponent<engine::BoxCollider2D>() == nullptr, r.placed);
    EXPECT_EQ(placed(), r.placed ? 1 : 0);
    EXPECT_EQ(game->DragableObject.size(), r.placed ? 7u : 8u);
    EXPECT_EQ(played("Splat"), r.placed ? 1 : 0);
    EXPECT_EQ(played("Vibr"), r.placed ? 0 : 1);
    EXPECT_EQ(world.log().count("vibrate"), r.placed ? 0 : 1);
    if (r.placed) {
        EXPECT_EQ(piece(k).parent()->name(), "Objs");
        // The piece turns fully transparent and the outline takes over its picture, so the player
        // sees the slot's sprite from then on.
        EXPECT_EQ(piece(k).getComponent<engine::SpriteRenderer>()->color().a, 0.0f);
        EXPECT_EQ(slot(k).getComponent<engine::SpriteRenderer>()->sprite(), "MiniGame2/" + std::to_string(k));
        EXPECT_EQ(world.find("EmojiHeart")->position(), (engine::Vec3{target.x, target.y, 0}));
        EXPECT_EQ(world.log().count("particles: EmojiHeart"), 1);
    } else {
        // A resting piece sorts at 10, a held one at 50 and one frozen by the end of time at 15.
        EXPECT_EQ(sort(k), 10) << "its own sorting order back at once";
        frames(20);
        EXPECT_NEAR(piece(k).position().x, home.x, 1e-4);
        EXPECT_NEAR(piece(k).position().y, home.y, 1e-4);
        EXPECT_EQ(slot(k).getComponent<engine::SpriteRenderer>()->sprite(),
                  "MiniGame2/Outline" + std::to_string(k));
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, DragToSlotRelease,
                         ::testing::Values(Release{"Near", {0, 0.19f}, true},
                                           Release{"AtTheReach", {0, 0.2f}, false},
                                           Release{"DiagonallyOutOfReach", {0.15f, 0.15f}, false},
                                           Release{"OnTheSpot", {0, 0}, true}),
                         enginetest::rowName);

TEST_F(DragToSlot, APieceOverAnotherPiecesSlotSpringsBack) {
    begin();
    const engine::Vec3 home = piece(2).position();
    // Piece 2 is released exactly on outline 6. Only the distance to its own slot counts, so this
    // is refused like a release anywhere else.
    dragTo(2, slot(6).position());
    EXPECT_EQ(placed(), 0);
    EXPECT_EQ(played("Vibr"), 1);
    EXPECT_EQ(sort(2), 10);
    // These 3 frames and the 17 below add up to the 20 in which a spring is expected to end.
    frames(3);
    EXPECT_NE(piece(2).position(), slot(6).position()) << "on its way home";
    frames(17);
    EXPECT_NEAR(piece(2).position().x, home.x, 1e-4);
    EXPECT_NEAR(piece(2).position().y, home.y, 1e-4);
    EXPECT_EQ(slot(6).getComponent<engine::SpriteRenderer>()->sprite(), "MiniGame2/Outline6");
}

TEST_F(DragToSlot, APiecePressedWhileSpringingBackStaysUnderTheFinger) {
    begin();
    dragTo(4, {0, 0.5f, 0});
    // After two frames the spring is still under way, so the press has to hit the piece where it
    // is at that moment, not at its home.
    frames(2);
    const engine::Vec3 caught = piece(4).position();
    world.input().queuePointerDown(screen(caught.xy()));
    frames(1);
    EXPECT_EQ(sort(4), 50);
    const engine::Vec2 finger{2.0f, 1.0f};
    world.input().queuePointerMove(screen(finger));
    for (int frame = 0; frame < 20; ++frame) {  // through and past the rest of the spring
        frames(1);
        EXPECT_NEAR(piece(4).position().x, finger.x, 0.02f) << "frame " << frame;
        EXPECT_NEAR(piece(4).position().y, finger.y, 0.02f) << "frame " << frame;
    }
    world.input().queuePointerUp();
    frames(1);
}

// The eighth piece lands in frame 0; the result follows from the bar at that moment.
struct LastPiece {
    const char* name;
    float barBeforeRelease;  ///< < 0 leaves the bar as it is
    bool won;
    bool fanfare;
    int resultAfter;  ///< frames from the landing to the result panel
    int storedLevel;  ///< "level" before (0: absent)
    int levelAfter;   ///< "level" after (0: absent)
};
class DragToSlotLastPiece : public DragToSlot, public ::testing::WithParamInterface<LastPiece> {};

TEST_P(DragToSlotLastPiece, TheBarAtTheLandingDecides) {
    const LastPiece& c = GetParam();
    // For 0 the key is left out, so the game meets a store without any level.
    if (c.storedLevel) world.prefs().setInt("level", c.storedLevel);
    const auto before = world.prefs().values();
    begin();
    placeAll(7);
    dragTo(8, slot(8).position(), [&] {
        // Set while the piece is still held, so the landing frame starts from this value. A full
        // bar takes about 25 s or 1500 frames, so a frame adds roughly 0.0007: from 0.9999 the bar
        // fills in the landing frame, while 1.0 was full before it.
        if (c.barBeforeRelease >= 0) bar().setFillAmount(c.barBeforeRelease);
    });
    ASSERT_EQ(placed(), 8);
    EXPECT_FALSE(game->GameComplete);
    EXPECT_FALSE(game->FinalResult);
    const float stopped = bar().fillAmount();
    // With 90, the panel is still hidden after 89 frames and shows after one more. With 0, it has
    // to be up in the landing frame itself.
    frames(c.resultAfter - 1);
    EXPECT_EQ(game->Final->activeSelf(), c.resultAfter == 0);
    frames(c.resultAfter ? 1 : 0);
    ASSERT_TRUE(game->Final->activeSelf());
    EXPECT_EQ(bar().fillAmount(), stopped) << "the bar stops with the last piece";
    EXPECT_EQ(world.log().count(c.won ? "Game Complete" : "Game Over"), 1);
    EXPECT_EQ(caption(), c.won ? "Mini Game Complete" : "Mini Game Failed");
    EXPECT_EQ(played("Task") + played("Front"), c.fanfare ? 2 : 0);
    EXPECT_EQ(played("SadTuneSound"), c.won ? 0 : 1) << "a lost game sounds sad, a won one not";
    // Only a landing after the bar was full writes the level, and only upwards: 5 and an absent
    // level become 6, while 7 and 20 stay. A win in time leaves the store alone.
    EXPECT_EQ(world.prefs().getInt("level", 0), c.levelAfter);
    if (c.levelAfter == c.storedLevel) {
        EXPECT_EQ(world.prefs().values(), before) << "nothing written";
    }
    world.find("NextBtn")->getComponent<engine::Button>()->click();
    // A win leads on to scene 2, a loss back to scene 4, which is this game again.
    EXPECT_EQ(world.pendingScene(), std::optional<int>(c.won ? 2 : 4));
}

INSTANTIATE_TEST_SUITE_P(
    Bar, DragToSlotLastPiece,
    ::testing::Values(
        // Well within time: the timer stops, and the win shows 1.5 s later with its fanfare.
        LastPiece{"InTime", -1, true, true, 90, 5, 5},
        // The bar reaches 1 in the landing frame: the check 1.5 s later finds it full.
        LastPiece{"InTheFrameTheBarFills", 0.9999f, false, false, 90, 5, 5},
        // Full already: the time-up step finds eight placed and opens the next level at once.
        LastPiece{"AfterTheBarFilled", 1.0f, true, false, 0, 5, 6},
        LastPiece{"AfterTheBarFilledWithLevelAhead", 1.0f, true, false, 0, 7, 7},
        LastPiece{"AfterTheBarFilledAtTheLastLevel", 1.0f, true, false, 0, 20, 20},
        LastPiece{"AfterTheBarFilledOnAFreshStore", 1.0f, true, false, 0, 0, 6}),
    enginetest::rowName);

TEST_F(DragToSlot, TimeUpFreezesTheLoosePiecesEvenTheOneHeld) {
    begin();
    placeAll(3);
    const engine::Vec2 finger{1.0f, -2.0f};
    // Piece 5 is pressed and not let go, so the time runs out in the middle of its drag.
    world.input().queuePointerDown(screen(piece(5).position().xy()));
    frames(1);
    world.input().queuePointerMove(screen(finger));
    frames(1);
    const engine::Vec3 held = piece(5).position();
    bar().setFillAmount(0.9999f);
    frames(2);  // the bar fills, then the time-up step
    ASSERT_TRUE(game->Final->activeSelf());
    EXPECT_EQ(world.log().count("Game Over"), 1);
    // Pieces 1 to 3 are placed already; the other five must all be frozen, the held one included.
    for (int k = 4; k <= MiniGame2::kSlots; ++k) {
        EXPECT_EQ(piece(k).getComponent<Drag>(), nullptr) << k;
        EXPECT_EQ(piece(k).getComponent<engine::BoxCollider2D>(), nullptr) << k;
        EXPECT_EQ(sort(k), 15) << k;
    }
    // A move and a release after the freeze must have no effect: the piece does not follow, does
    // not spring home and gives no "Vibr" for a refused drop.
    world.input().queuePointerMove(screen({-3.0f, -1.0f}));
    frames(1);
    world.input().queuePointerUp();
    frames(30);
    EXPECT_EQ(piece(5).position(), held) << "stays where the time ran out";
    EXPECT_EQ(played("Vibr"), 0);
    EXPECT_FALSE(world.prefs().hasKey("level"));
    world.find("NextBtn")->getComponent<engine::Button>()->click();
    EXPECT_EQ(world.pendingScene(), std::optional<int>(4));
}

TEST_F(DragToSlot, TimeRunsOutAfterTwentyFiveSeconds) {
    pressContinue();
    // The limit is bracketed by a second on each side: 1440 frames must not end the game, 1560
    // must.
    frames(24 * 60);
    EXPECT_FALSE(game->Final->activeSelf());
    frames(2 * 60);
    EXPECT_TRUE(game->Final->activeSelf());
    EXPECT_EQ(caption(), "Mini Game Failed");
    EXPECT_EQ(world.find("NextBtn")->getComponent<engine::Image>()->sprite(), "FinalUI/Replay");
}

}  // namespace
