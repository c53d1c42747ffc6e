// The conveyor sorting game as the program builds it (scene 5, reached by choosing level 7): the
// belt and its items in time, correct and wrong drops against the progress value in single
// precision, the win, and the tidying that keeps a long game from piling up objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "MiniGameFixture.h"
#include "minigames/BeltMove.h"
#include "minigames/ItemGenerate.h"
#include "minigames/Items.h"
#include "minigames/MiniGame3.h"
#include "minigames/MiniGame3Drag.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {

// Drives the sorting game through its own spawner and buckets: newItem makes an item at once, its
// MiniGame3Drag tells which bucket it belongs to, and dropAt lets it go at a chosen point. The
// tests then read the static progress MiniGame3::fil, the bar, the logs and the win panel. Tests
// that drop items call begin first, and use the item helpers before the win, because the win
// removes the spawner component.
class Conveyor : public MiniGameFixture<MiniGame3> {
protected:
    Conveyor() : MiniGameFixture(7, 7, 5) {}

    /// Past the shuffle: belt and spawner run.
    void begin() {
        // BarStops must be set by the press itself; the second that follows outlasts the shuffle,
        // which still holds the belt at 0.85 s. A failed ASSERT leaves only this helper, so the
        // calling test goes on.
        pressContinue();
        ASSERT_TRUE(game->BarStops);
        run(1.0f);
        ASSERT_TRUE(spawner().enabled());
    }

    ItemGenerate& spawner() { return *world.find("ItemGenerate")->getComponent<ItemGenerate>(); }
    int items() {
        int n = 0;
        world.visit(
            [&](engine::Object& o) { n += o.name().rfind("Item", 0) == 0 && o.name() != "ItemGenerate"; });
        return n;
    }

    /// A fresh item on the belt, now.
    engine::Object& newItem() {
        spawner().GenerateItem();
        return *spawner().TempFruit;
    }
    // Has to be read before the drop: letting go removes MiniGame3Drag from a right and a wrong
    // item alike, and the lookup would then go through null.
    engine::Object& bucketOf(engine::Object& item) {
        return *item.getComponent<MiniGame3Drag>()->DetectObject;
    }
    engine::Object& otherBucket(engine::Object& item) {
        const std::string own = bucketOf(item).name();
        return *world.find(own == "Bucket1" ? "Bucket2" : "Bucket1");
    }

    void dropRight() {
        engine::Object& item = newItem();
        dropAt(item, bucketOf(item).position());
    }
    void dropWrong() {
        engine::Object& item = newItem();
        dropAt(item, otherBucket(item).position());
    }
    bool won() { return game->Final->activeSelf(); }
};

// One timeline from the press: belt still at 0.85 s, moving at 1.0 s, no item at 1.88 s, the first
// by 1.95 s. Changing one run shifts all later checks.
TEST_F(Conveyor, BeltAndItemsStartOnTime) {
    const engine::Object& first = *world.find("Animation");
    const float rest = first.position().x;
    pressContinue();
    run(0.85f);
    EXPECT_EQ(first.position().x, rest) << "still while the buckets shuffle";
    EXPECT_EQ(world.find("Belts(Clone)"), nullptr);
    run(0.15f);
    EXPECT_LT(first.position().x, rest);
    ASSERT_NE(world.find("Belts(Clone)"), nullptr);
    // The new piece is laid one piece length behind the first, so the belt has no gap.
    EXPECT_NEAR(world.find("Belts(Clone)")->position().x - first.position().x, 9.5f, 0.02f);

    run(0.88f);  // 1.88 s after the press
    EXPECT_EQ(items(), 0);
    run(0.07f);
    ASSERT_EQ(items(), 1);
    const engine::Object& item = *world.find("Item1");
    EXPECT_EQ(item.parent()->name(), "ItemGenerate");
    EXPECT_NEAR(item.position().x, 6.14f, 0.05f);
    EXPECT_NEAR(item.position().y, 0.3072989f, 1e-5);
    const std::string picture = item.getComponent<engine::SpriteRenderer>()->spriteName();
    // The sprite's name doubles as the bucket's number: an item drawn with sprite "2" belongs in
    // Bucket2.
    EXPECT_EQ(item.getComponent<MiniGame3Drag>()->DetectObject->name(), "Bucket" + picture);
    EXPECT_TRUE(item.getComponent<MiniGame3Drag>()->stop);
    EXPECT_EQ(item.getComponent<engine::Rigidbody2D>(), nullptr);
    ASSERT_EQ(game->GeneratedItem.size(), 1u);
    EXPECT_EQ(game->GeneratedItem[0].get(), &item);

    // Pins the spacing at two seconds: item 1 is there at 1.95 s, item 2 is still absent at 3.85 s
    // and present at 3.95 s.
    for (int n = 2; n <= 4; ++n) {
        run(1.9f);
        EXPECT_EQ(items(), n - 1);
        run(0.1f);
        EXPECT_EQ(items(), n);
        EXPECT_NE(world.find("Item" + std::to_string(n)), nullptr);
    }
}

TEST_F(Conveyor, TenCorrectDropsWinHalfASecondAfterTheTenth) {
    begin();
    const auto before = world.prefs().values();
    for (int i = 0; i < 10; ++i) dropRight();
    // Adding 0.1f ten times in single precision gives 1.0000001, not 1, so a win test for equality
    // with 1 would miss it. The exact comparison pins this rounding.
    EXPECT_EQ(MiniGame3::fil, 1.0000001f);
    EXPECT_EQ(played("JumpSound"), 10);
    engine::Object* dropped = MiniGame3Drag::ChildNam.get();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->parent()->name().rfind("Bucket", 0), 0u);
    EXPECT_EQ(dropped->getComponent<MiniGame3Drag>(), nullptr);
    EXPECT_EQ(dropped->getComponent<engine::BoxCollider2D>(), nullptr);

    // Made after the tenth drop but before the win, so an item is on the belt when the game ends.
    // Its name is kept because the object itself will be destroyed.
    const std::string riding = newItem().name();
    run(0.45f);
    EXPECT_FALSE(won());
    run(0.1f);
    ASSERT_TRUE(won());
    EXPECT_EQ(bar().fillAmount(), 1.0f);
    EXPECT_FALSE(game->BarStops);
    EXPECT_EQ(world.log().count("Game Complete"), 0) << "this game ends without the log line";
    EXPECT_EQ(played("Task"), 1);
    EXPECT_EQ(played("Front"), 1);
    EXPECT_EQ(world.find("LevelText")->getComponent<engine::Text>()->text(), "Mini Game Complete");
    EXPECT_TRUE(game->GeneratedItem.empty());
    frames(1);
    EXPECT_EQ(world.find(riding), nullptr) << "items on the belt vanish at the win";
    EXPECT_EQ(world.find("ItemGenerate")->getComponent<ItemGenerate>(), nullptr);

    // Only the scene's own action moves on: the restaurant for the same level.
    auto* next = world.find("NextBtn")->getComponent<engine::Button>();
    EXPECT_EQ(next->listenerCount(), 1);
    const int itemsAtWin = items();
    // The wait below ends about 6.6 s after the press, before the first piece has passed the end
    // of the belt, so the name "Animation" still finds it.
    const float beltAtWin = world.find("Animation")->position().x;
    run(5.0f);
    EXPECT_EQ(items(), itemsAtWin) << "no new item after the win";
    EXPECT_LT(world.find("Animation")->position().x, beltAtWin) << "the belt keeps running";
    EXPECT_EQ(world.prefs().values(), before);
    next->click();
    EXPECT_EQ(world.pendingScene(), std::optional<int>(2));
}

using enginetest::PrintTo;

// A wrong drop among right ones: it costs a tenth, so one more right drop is needed to win.
struct WrongAmidRight {
    const char* name;
    int rightBefore;
    float filAfterWrong;
    int rightAfter;
};

class ConveyorWrongAmidRight : public Conveyor, public ::testing::WithParamInterface<WrongAmidRight> {};

// In the case after the tenth drop, the wrong one falls inside the half second before the win:
// progress goes from 1.0000001 to 0.9000001 and the win that was due must not come. In the other,
// seven more drops raise 0.20000002 to about 0.9.
TEST_P(ConveyorWrongAmidRight, HoldsTheWinBackUntilOneMoreRightDrop) {
    const WrongAmidRight& c = GetParam();
    begin();
    for (int i = 0; i < c.rightBefore; ++i) dropRight();
    dropWrong();
    EXPECT_EQ(MiniGame3::fil, c.filAfterWrong);
    for (int i = 0; i < c.rightAfter; ++i) dropRight();
    run(1.0f);
    EXPECT_FALSE(won()) << "ten correct and one wrong leave the bar short";
    EXPECT_TRUE(game->BarStops);
    EXPECT_LT(bar().fillAmount(), 1.0f);
    dropRight();
    run(0.6f);
    EXPECT_TRUE(won());
}

INSTANTIATE_TEST_SUITE_P(Progress, ConveyorWrongAmidRight,
                         ::testing::Values(WrongAmidRight{"AfterThreeRight", 3, 0.20000002f, 7},
                                           WrongAmidRight{"JustAfterTheTenthRight", 10, 0.9000001f, 0}),
                         enginetest::rowName);

// A wrong drop, by the progress value it finds.
struct WrongDrop {
    const char* name;
    float filBefore;
    float filAfter;
    float barAtOnce;  ///< the bar right after the drop (< 0: as it was)
    float barLater;   ///< the bar 0.6 s later
};

class ConveyorWrongDrop : public Conveyor, public ::testing::WithParamInterface<WrongDrop> {};

TEST_P(ConveyorWrongDrop, CostsATenthButNeverGoesBelowEmpty) {
    const WrongDrop& w = GetParam();
    begin();
    // Sets the value straight to the case's start instead of reaching it by drops, which would
    // bring rounding with it. The bar is separate state and has to be set along with it.
    MiniGame3::fil = w.filBefore;
    bar().setFillAmount(w.filBefore);
    engine::Object& item = newItem();
    dropAt(item, otherBucket(item).position());
    EXPECT_EQ(MiniGame3::fil, w.filAfter);
    if (w.barAtOnce >= 0) {
        EXPECT_EQ(bar().fillAmount(), w.barAtOnce);
    }
    EXPECT_EQ(played("Vibr"), 1);
    EXPECT_EQ(world.log().count("vibrate"), 1);
    EXPECT_TRUE(game->GeneratedItem.empty());
    auto* body = item.getComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gravityScale(), 10.0f);
    EXPECT_EQ(item.getComponent<MiniGame3Drag>(), nullptr) << "no more dragging";
    run(0.6f);
    EXPECT_FLOAT_EQ(bar().fillAmount(), w.barLater);
}

INSTANTIATE_TEST_SUITE_P(Progress, ConveyorWrongDrop,
                         ::testing::Values(WrongDrop{"AtEmpty", 0.0f, 0.0f, 0.0f, 0.0f},
                                           WrongDrop{"BelowATenth", 0.05f, 0.05f, 0.0f, 0.0f},
                                           WrongDrop{"AtATenth", 0.1f, 0.0f, -1, 0.0f},
                                           WrongDrop{"WellUp", 0.5f, 0.4f, -1, 0.4f}),
                         enginetest::rowName);

// How far from its own bucket an item is let go.
struct Reach {
    const char* name;
    float fromOwnBucket;
    bool overAnotherBucket;
    bool correct;
};
class ConveyorReach : public Conveyor, public ::testing::WithParamInterface<Reach> {};

// The reach is strict: 1.19 counts, 1.2 does not. A wrong drop starts from empty here, so fil
// stays 0.
TEST_P(ConveyorReach, CountsOnlyCloseToItsOwnBucket) {
    const Reach& r = GetParam();
    begin();
    engine::Object& item = newItem();
    const std::string ownName = bucketOf(item).name();
    const engine::Vec3 own = bucketOf(item).position();
    // Only y is shifted, so the distance equals the vertical gap. own.y + 1.2f can round to a
    // point slightly nearer than 1.2, which would turn the AtTheReach case into a correct drop;
    // hence the stepping below.
    engine::Vec3 to =
        r.overAnotherBucket ? otherBucket(item).position() : engine::Vec3{own.x, own.y + r.fromOwnBucket, 0};
    // Float steps near the bucket: the release lies at the first point not nearer than asked.
    while (!r.overAnotherBucket && engine::distanceXY(to, own) < r.fromOwnBucket)
        to.y = std::nextafter(to.y, 10.0f);
    dropAt(item, to);
    EXPECT_EQ(played("JumpSound"), r.correct ? 1 : 0);
    EXPECT_EQ(played("Vibr"), r.correct ? 0 : 1);
    EXPECT_EQ(MiniGame3::fil, r.correct ? 0.1f : 0.0f);
    EXPECT_EQ(item.parent()->name(), r.correct ? ownName : "ItemGenerate");
    EXPECT_EQ(item.getComponent<engine::Rigidbody2D>() != nullptr, !r.correct);
}

INSTANTIATE_TEST_SUITE_P(Distances, ConveyorReach,
                         ::testing::Values(Reach{"Inside", 1.19f, false, true},
                                           Reach{"AtTheReach", 1.2f, false, false},
                                           Reach{"OverAnotherBucket", 0, true, false}),
                         enginetest::rowName);

TEST_F(Conveyor, HopsIntoTheBucketAndSinksBehindItsFront) {
    begin();
    engine::Object& item = newItem();
    engine::Object& bucket = bucketOf(item);
    dropAt(item, bucket.position());
    // The drawing order during the hop depends on the bucket: 29 for Bucket2 and Bucket4, 19 for
    // the others. A quarter of a second later it is 4 whatever the bucket, which puts the item
    // behind the front.
    const int hop = (bucket.name() == "Bucket2" || bucket.name() == "Bucket4") ? 29 : 19;
    auto* sprite = item.getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingOrder(), hop);
    run(0.25f);
    EXPECT_EQ(sprite->sortingOrder(), 4);
    run(0.35f);
    EXPECT_NEAR(item.localPosition().x, -0.33f, 1e-4);
    EXPECT_NEAR(item.localPosition().y, 0.23f, 1e-4);
    EXPECT_NEAR(item.localScale().x, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(bar().fillAmount(), 0.1f);
}

TEST_F(Conveyor, TheEndOfTheBeltTakesItemsAndOldBeltPieces) {
    begin();
    run(1.0f);
    ASSERT_NE(world.find("Item1"), nullptr);
    const std::string first = "Item1";
    // Item 1 appears at about 1.9 s; the clock reads 14 s after this run and 16.5 s after the
    // next, so its ride takes between roughly 12 and 14.6 s.
    run(12.0f);
    EXPECT_NE(world.find(first), nullptr) << "still riding";
    run(2.5f);
    EXPECT_EQ(world.find(first), nullptr) << "gone at the end of the belt";
    for (const auto& ref : game->GeneratedItem) EXPECT_NE(ref.get(), nullptr);
    EXPECT_EQ(world.log().count("Game Over"), 0) << "a missed item costs nothing";
    EXPECT_EQ(MiniGame3::fil, 0.0f);

    // The first piece goes once wholly past the end; later pieces follow it. The belt never shows a gap.
    run(5.0f);
    EXPECT_EQ(world.find("Animation"), nullptr);
    run(40.0f);
    int pieces = 0;
    // Starts far to the right. With no piece left it would stay at 100 and the left-edge check
    // would fail, so an empty belt is caught too.
    float left = 100.0f;
    world.visit([&](engine::Object& o) {
        if (!o.getComponent<BeltMove>()) return;
        ++pieces;
        left = std::min(left, o.position().x);
    });
    EXPECT_LE(pieces, 4);
    EXPECT_LT(left, -8.89f) << "the belt still reaches the left edge";
    // One item every two seconds and a ride below 14.6 s make about seven at a time, so eight
    // leaves one to spare.
    EXPECT_LE(items(), 8) << "items do not pile up";
}

TEST_F(Conveyor, AWronglyDroppedItemFallsAwayAndIsRemoved) {
    begin();
    engine::Object& item = newItem();
    const std::string name = item.name();
    dropAt(item, {2.0f, 1.5f, 0});
    const float released = item.position().y;
    // A short run shows the fall while the item still exists. After the longer one the reference
    // may dangle, so the lookup goes by name.
    frames(6);
    EXPECT_LT(item.position().y, released) << "falling";
    run(1.5f);
    EXPECT_EQ(world.find(name), nullptr) << "removed below the screen";
    EXPECT_EQ(MiniGame3::fil, 0.0f);
}

}  // namespace
