// Serving at the counter: which customer takes a dish, the serving bonus, the coin and what
// collecting it pays, and the candies that refill a customer's patience.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CounterFixture.h"
#include "RestaurantFixture.h"
#include "kitchen/BarFilling.h"
#include "kitchen/DishesMove.h"
#include "kitchen/DragCandys.h"
#include "kitchen/SaladCollision.h"
#include "platform/Collider2D.h"
#include "platform/Rigidbody2D.h"
#include "rules/LevelTable.h"

namespace {

using countertest::Counter;
using engine::Object;
using engine::Ref;
using engine::Vec3;

float alphaOf(Object* o) {
    return Counter::colorOf(o).a;
}

/// A customer sitting down at the last free place, as a replacement does once the first four
/// have come: P4 first, then P3, and so on.
Object& seatOne(Counter& c) {
    // Setting `d` to 4 before the call is what keeps the seating order. The tests below depend on
    // it: the customer from the first call sits at P4, so `places[3]` is its place, and the one
    // from the second call sits to its left at P3.
    c.gamePlay->d = 4;
    c.gamePlay->CustomerCall();
    Object& customer = *c.gamePlay->temp_Customer;
    // The collider marks a customer that can be served, since a dish is taken by contact. The loop
    // gives up after 120 frames, so a customer that never sits down fails the check below instead
    // of hanging the test.
    for (int i = 0; i < 120 && !customer.getComponent<engine::Collider2D>(); ++i) c.frames(1);
    EXPECT_NE(customer.getComponent<engine::Collider2D>(), nullptr) << "the customer never sat down";
    return customer;
}

/// Puts a dish tagged `tag` on the belt right at the customer and lets the belt touch them.
Object& serveAt(Counter& c, Object& customer, const std::string& tag) {
    Object& dish = c.dish(tag, customer.position().x);
    // Two frames are enough for the contact to be handled and far too few for the coin, so a
    // caller sees the state just after the dish was taken or refused.
    c.frames(2);
    return dish;
}

// Gives null until the dish has produced its coin. The dish must still carry a SaladCollision,
// because the component is used without a check.
Object* coinOf(Object& dish) {
    return dish.getComponent<SaladCollision>()->temp_Coins.get();
}

/// Serves `salad` to a fresh customer whose bar is held at `width`, and waits for the coin.
struct Sale {
    Object* customer;
    Object* dish;
    Object* coin;
};
// The half second run here, on top of the two frames in serveAt, takes the sale just past the
// coin's delay. With `barRuns` false the bar stays at `width`, so the coin is later paid by
// exactly that number. `coin` is null if the dish was not taken.
Sale sell(Counter& c, int salad, float width, bool barRuns = false) {
    Object& customer = seatOne(c);
    Counter::order(customer, salad, width, barRuns);
    Object& dish = serveAt(c, customer, "Salad" + std::to_string(salad));
    c.run(0.5f);
    return {&customer, &dish, coinOf(dish)};
}

// Taps the object where it stands now, so its position must still be valid; a destroyed object
// cannot be tapped this way.
void tapOn(Counter& c, Object& o) {
    c.tap(o.position().x, o.position().y);
}

// --- Who takes a dish ------------------------------------------------------------------------

TEST(Serving, ADishNobodyOrderedPassesEveryPlace) {
    for (const char* tag : {"Dish", "Salad5"}) {  // the garbage dish's tag, and a salad nobody wants
        SCOPED_TRACE(tag);
        Counter c;
        Object* customers[4];
        // Counts down because seatOne fills P4 first. That makes customers[i] sit at place i and
        // order salad i + 1, so the four orders are Salad1 to Salad4 and neither tag under test
        // matches one.
        for (int i = 3; i >= 0; --i) {
            customers[i] = &seatOne(c);
            Counter::order(*customers[i], i + 1, 0.9f);
        }
        // Held by a Ref because eight seconds pass before it is used again: if the dish were
        // destroyed on the way, the Ref would turn false and the assertion would stop the test
        // before a dead object is read.
        Ref<Object> dish(c.dish(tag, -5.5f));
        c.run(8.0f);
        ASSERT_TRUE(dish);
        // One unit beyond P4, the rightmost place, means the dish has gone by all four customers.
        EXPECT_GT(dish->position().x, countertest::kPlaceX[3] + 1.0f);
        EXPECT_EQ(dish->parent(), nullptr);
        EXPECT_NE(dish->getComponent<DishesMove>(), nullptr);
        for (Object* customer : customers) {
            EXPECT_NE(customer->getComponent<engine::Collider2D>(), nullptr);
            // Five is the child count of a customer that has not been served. A taken dish becomes
            // a child of its customer and would raise it.
            EXPECT_EQ(customer->childCount(), 5);
        }
    }
}

// The belt runs to the right, so a dish starting two units left of P3 meets the left customer
// first. The right one was seated earlier, which shows that contact decides and not the order of
// arrival.
TEST(Serving, OfTwoCustomersWithTheSameOrderTheFirstTheDishReachesTakesIt) {
    Counter c;
    Object& right = seatOne(c);  // P4
    Object& left = seatOne(c);   // P3
    Counter::order(left, 3, 0.9f);
    Counter::order(right, 3, 0.9f);
    Object& dish = c.dish("Salad3", left.position().x - 2.0f);
    c.run(2.0f);
    EXPECT_EQ(dish.parent(), &left);
    // Taking a dish strips it of its belt movement, body and collider, and takes the collider from
    // the customer too. Neither can then enter another contact, which is what keeps a sale to one
    // dish and one customer.
    EXPECT_EQ(dish.getComponent<DishesMove>(), nullptr);
    EXPECT_EQ(dish.getComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(dish.getComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(left.getComponent<engine::Collider2D>(), nullptr);
    EXPECT_NE(right.getComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(right.childCount(), 5);
    // The customer's tag is its order, and a dish is matched against it by its own tag. The right
    // customer keeps both tag and collider, so it is still waiting for a Salad3.
    EXPECT_EQ(right.tag(), "Salad3");
}

// Orders are matched by tag, and two dishes of one salad share a tag just as a dish and its
// customer do. Their contact must not pass for a sale, which would strip both of movement and
// collider.
TEST(Serving, TwoDishesOfTheSameSaladTouchingRideOnUnchanged) {
    Counter c;
    Object& first = c.dish("Salad2", -7.0f);
    Object& second = c.dish("Salad2", -6.8f);
    c.run(0.5f);
    for (Object* dish : {&first, &second}) {
        EXPECT_EQ(dish->parent(), nullptr);
        EXPECT_NE(dish->getComponent<DishesMove>(), nullptr);
        EXPECT_NE(dish->getComponent<engine::Collider2D>(), nullptr);
    }
    // An unchanged gap shows that both dishes kept moving at the same speed, and neither was
    // stopped nor pushed.
    EXPECT_NEAR(second.position().x - first.position().x, 0.2f, 1e-4f);
}

TEST(Serving, TheTakenDishSettlesOnTheCustomerAndACoinFollowsHalfASecondLater) {
    Counter c;
    Object& customer = seatOne(c);
    Counter::order(customer, 4, 0.9f, true);
    Object& dish = serveAt(c, customer, "Salad4");
    // `BarStoper` is true while the bar runs and false while it is held. The order was placed with
    // a running bar, so false here is the effect of serving a salad 4.
    EXPECT_FALSE(customer.child(3)->getComponent<BarFilling>()->BarStoper);
    EXPECT_EQ(coinOf(dish), nullptr);
    // Together with the two frames in serveAt this stays just under half a second. The next 0.1 s
    // crosses it, so the two checks pin the delay from both sides.
    c.run(0.45f);
    EXPECT_EQ(coinOf(dish), nullptr);
    c.run(0.1f);
    Object* coin = coinOf(dish);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->parent(), &dish);
    // The coin hangs under the dish, and the dish under the customer, so these are world
    // positions: half a unit left of the customer, at a fixed height.
    EXPECT_NEAR(coin->position().x, customer.position().x - 0.5f, 1e-4f);
    EXPECT_NEAR(coin->position().y, 0.11f, 1e-4f);
    EXPECT_EQ(coin->getComponent<engine::SpriteRenderer>()->sortingOrder(), 22);
    EXPECT_NEAR(dish.localPosition().x, -0.023f, 1e-4f);
    EXPECT_NEAR(dish.localPosition().y, -0.734f, 1e-4f);
    EXPECT_EQ(dish.localScale(), (Vec3{0.4f, 0.3f, 0.3f}));
    // The bar was ordered running, yet it must still show the full 0.9 half a second later, so
    // serving stops it before it loses anything.
    EXPECT_FLOAT_EQ(Counter::bar(customer).size().x, 0.9f);
}

TEST(Serving, AServedCustomerTakesNoSecondDishAndAnAngryOneNone) {
    Counter c;
    Object& served = seatOne(c);
    Counter::order(served, 1, 0.9f);
    serveAt(c, served, "Salad1");
    // The first dish took away the customer's collider, so the second one meets nothing and keeps
    // no parent even though its tag fits the order.
    Object& second = serveAt(c, served, "Salad1");
    EXPECT_EQ(second.parent(), nullptr);

    Object& angry = seatOne(c);
    // A running bar of width 0 is used up at once, so a single frame turns the customer angry. Its
    // tag becomes "Untagged", which no longer matches the Salad2 that arrives afterwards.
    Counter::order(angry, 2, 0.0f, true);
    c.frames(1);
    ASSERT_EQ(angry.tag(), "Untagged");
    Object& missed = serveAt(c, angry, "Salad2");
    EXPECT_EQ(missed.parent(), nullptr);
    EXPECT_NE(missed.getComponent<DishesMove>(), nullptr);
}

// The bar's width is a float; so are the band edges. A width of exactly 0.2 lies in the first
// band, however the edge would round in double precision.
TEST(Serving, BonusBandsAreOpenBelowAndClosedAbove) {
    // For salads 9 and 10 each band is 0.2 wide and adds 10: 0.2 gives 10, the next float above it
    // gives 20, 1.0 gives 50, and anything above 1.0 gives 0. Salad 8 has one band, above 0.6 up
    // to 0.8, worth 40. The nextafter rows test an edge to the last bit.
    const struct {
        int salad;
        float width;
        int bonus;
    } cases[] = {
        {9, 0.2f, 10},
        {9, 0.4f, 20},
        {9, 0.6f, 30},
        {9, 0.8f, 40},
        {9, 1.0f, 50},
        {9, 0.5f, 30},
        {9, 0.7f, 40},
        {9, 1.035f, 0},
        {9, 0.01f, 10},
        {9, std::nextafter(0.2f, 1.0f), 20},
        {10, 0.2f, 10},
        {10, 0.4f, 20},
        {10, 0.6f, 30},
        {10, 0.8f, 40},
        {10, 1.0f, 50},
        {10, 0.5f, 30},
        {10, 0.7f, 40},
        {10, 1.035f, 0},
        {10, std::nextafter(1.0f, 2.0f), 0},
        {8, 0.6f, 0},
        {8, 0.7f, 40},
        {8, 0.8f, 40},
        {8, 0.5f, 0},
        {8, 1.0f, 0},
        {8, std::nextafter(0.6f, 1.0f), 40},
        {8, std::nextafter(0.8f, 1.0f), 0},
        {1, 0.7f, 0},
        {5, 0.5f, 0},
        {6, 0.7f, 0},
        {7, 0.9f, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("Salad" + std::to_string(k.salad) + " at " + std::to_string(k.width));
        Counter c;
        Object& customer = seatOne(c);
        Counter::order(customer, k.salad, k.width);
        // Starting from 100 tells a bonus that is added from one that overwrites the count, and
        // makes a bonus of 0 visible as an untouched 100.
        GamePlay::CollectedCoinsCount = 100;
        Object& dish = serveAt(c, customer, "Salad" + std::to_string(k.salad));
        // Checked first because a dish that was never taken would also leave the count at 100 and
        // let the rows with no bonus pass.
        ASSERT_EQ(dish.parent(), &customer);
        EXPECT_EQ(GamePlay::CollectedCoinsCount, 100 + k.bonus);
    }
}

TEST(Serving, OnlySaladsSixToEightKeepThePatienceBarRunning) {
    for (int salad = 1; salad <= 10; ++salad) {
        SCOPED_TRACE(salad);
        Counter c;
        Object& customer = seatOne(c);
        Counter::order(customer, salad, 0.9f, true);
        serveAt(c, customer, "Salad" + std::to_string(salad));
        // Read after serving, so whatever the bar lost before the dish arrived does not count
        // towards the second measured below.
        const float served = Counter::bar(customer).size().x;
        c.run(1.0f);
        const bool runs = salad >= 6 && salad <= 8;
        EXPECT_EQ(customer.child(3)->getComponent<BarFilling>()->BarStoper, runs);
        // A running bar loses 0.06 of its width per second, so a width of 0.9 lasts 15 seconds.
        // The tolerance covers the frame or so by which the two readings can differ.
        EXPECT_NEAR(served - Counter::bar(customer).size().x, runs ? 0.06f : 0.0f, 0.002f);
    }
}

// --- Collecting the coin ------------------------------------------------------------------------

TEST(Coins, PayByTheWidthOfThePatienceBar) {
    // Up to and including 0.5 the coin pays 25, above it and up to 1.0 it pays 30, and beyond 1.0
    // nothing. The upper edge is tested with the float right after 1.0.
    const struct {
        float width;
        int paid;
    } cases[] = {{0.5f, 25},  {0.51f, 30}, {1.0f, 30},
                 {1.035f, 0}, {0.01f, 25}, {std::nextafter(1.0f, 2.0f), 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.width);
        Counter c;
        const Sale sale = sell(c, 2, k.width);
        ASSERT_NE(sale.coin, nullptr);
        // Taken after the sale, so a bonus paid while serving would not be mistaken for the coin's
        // own pay.
        const int before = GamePlay::CollectedCoinsCount;
        tapOn(c, *sale.coin);
        EXPECT_EQ(GamePlay::CollectedCoinsCount, before + k.paid);
        // The customer counts as served whatever the coin pays, including the rows that pay 0.
        EXPECT_EQ(GamePlay::CustomerDone, 1);
        EXPECT_EQ(c.text("Coins"), std::to_string(before + k.paid));
        EXPECT_EQ(c.text("HappyCount"), "1");
    }
}

TEST(Coins, ACollectedCoinHidesTheSaleAndSendsTheCustomerOffForTheNext) {
    Counter c;
    const Sale sale = sell(c, 1, 0.9f);
    // The customer is destroyed at the end of its leave. The raw pointers in `sale` may be used
    // only until then; the Ref can still be asked afterwards.
    Ref<Object> customer(sale.customer);
    Object* bubble = sale.customer->child(3);
    Object* place = sale.customer->parent();
    tapOn(c, *sale.coin);
    // Collecting makes these transparent and leaves them in place, so they can still be read here;
    // they go when the customer goes.
    for (Object* hidden : {sale.coin, sale.dish, bubble, bubble->child(0), bubble->child(1)})
        EXPECT_EQ(alphaOf(hidden), 0.0f) << hidden->name();
    EXPECT_EQ(sale.customer->parent(), nullptr);
    EXPECT_EQ(c.world.log().count("(Coin Collect)"), 1);
    const int counted = c.gamePlay->CustomerCounter;
    // The leave takes 0.1 s, so this ends just after it, when the customer is gone and its
    // replacement has been called to the same place.
    c.run(0.12f);
    EXPECT_FALSE(customer);
    EXPECT_EQ(c.gamePlay->CustomerCounter, counted + 1);
    EXPECT_EQ(c.gamePlay->temp_Customer->parent(), place);
    for (const Ref<Object>& present : c.gamePlay->CustomersList) EXPECT_TRUE(present);
}

// The fill is progress divided by target: 220 + 30 coins of 500 give 0.5, 9 + 1 customers of 20
// give 0.5, and 30 coins of 300 give 0.1. The text shows the progress itself, in coins on odd
// levels and in customers on even ones.
TEST(Coins, FillTheProgressBarTowardsTheShiftsTarget) {
    const struct {
        int level;
        int target;
        int coinsBefore, servedBefore;
        float fill;
        const char* shown;
    } cases[] = {
        {3, 500, 220, 0, 0.5f, "250"},  // coin shift: coins towards the coin target
        {2, 20, 0, 9, 0.5f, "10"},      // customer shift: customers towards the served target
        {1, 300, 0, 0, 0.1f, "30"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.level);
        Counter c({.level = k.level});
        (k.level % 2 ? BtnLevel::TotalCoins : BtnLevel::PassCustomer) = k.target;
        const Sale sale = sell(c, 1, 0.9f);  // pays 30
        // Set after the sale and before the tap, so the coin's 30 and the one customer are the
        // sole additions to these numbers.
        GamePlay::CollectedCoinsCount = k.coinsBefore;
        GamePlay::CustomerDone = k.servedBefore;
        tapOn(c, *sale.coin);
        auto* bar = c.world.find("FillingBar")->getComponent<engine::Image>();
        EXPECT_FLOAT_EQ(bar->fillAmount(), k.fill);
        EXPECT_EQ(c.text("TargetPoint"), k.shown);
    }
}

TEST(Coins, APressOutsideTheCoinOrADragEndingOnItCollectsNothing) {
    Counter c;
    const Sale sale = sell(c, 1, 0.9f);
    const Vec3 at = sale.coin->position();
    c.tap(at.x + 0.5f, at.y);
    // The press starts one unit beside the coin and is released on top of it. Collecting goes by
    // where the press began, so neither the move nor the release may count.
    c.world.input().queuePointerDown({at.x + 1.0f, at.y});
    c.frames(1);
    c.world.input().queuePointerMove({at.x, at.y});
    c.frames(2);
    c.world.input().queuePointerUp();
    c.frames(2);
    EXPECT_EQ(GamePlay::CustomerDone, 0);
    EXPECT_EQ(sale.customer->parent(), c.places[3]);
    // A direct tap now works, which proves that the misses above came from the aim and not from a
    // coin that could not be collected.
    tapOn(c, *sale.coin);
    EXPECT_EQ(GamePlay::CustomerDone, 1);
}

TEST(Coins, OnePressCollectsEveryCoinUnderIt) {
    Counter c;
    const Sale first = sell(c, 1, 0.9f);
    const Sale second = sell(c, 2, 0.4f);
    // The coins are brought to 0.2 apart and the tap lands halfway, 0.1 from each centre, so it is
    // inside both. The handling must not stop at the first coin hit.
    second.coin->setPosition(first.coin->position() + Vec3{0.2f, 0.0f, 0.0f});
    c.tap(first.coin->position().x + 0.1f, first.coin->position().y);
    EXPECT_EQ(GamePlay::CustomerDone, 2);
    EXPECT_EQ(GamePlay::CollectedCoinsCount, 30 + 25);
}

TEST(Coins, ASecondPressWhileTheCustomerLeavesCountsNothing) {
    Counter c;
    const Sale sale = sell(c, 1, 0.9f);
    // The counter rises by one for each customer called in. One more at the end means the second
    // press did not start another leave or call another replacement.
    const int counted = c.gamePlay->CustomerCounter;
    tapOn(c, *sale.coin);
    tapOn(c, *sale.coin);  // the leave lasts 0.1 s; the coin is still there, unseen
    c.run(0.3f);
    EXPECT_EQ(GamePlay::CustomerDone, 1);
    EXPECT_EQ(GamePlay::CollectedCoinsCount, 30);
    EXPECT_EQ(c.gamePlay->CustomerCounter, counted + 1);
    EXPECT_EQ(c.text("HappyCount"), "1");
}

TEST(Coins, AServedSaladSixCustomerCanStillLeaveAngryWithItsCoin) {
    Counter c;
    // Salad 6 leaves the bar running at 0.06 per second. The half second in `sell` uses about
    // 0.03, so the customer is still waiting when the coin appears and runs out of patience about
    // a third of a second later.
    const Sale sale = sell(c, 6, 0.05f, true);  // 0.05 of patience lasts under a second
    ASSERT_NE(sale.coin, nullptr);
    Ref<Object> coin(sale.coin);
    const int counted = c.gamePlay->CustomerCounter;
    while (sale.customer->tag() != "Untagged") c.frames(1);
    ASSERT_TRUE(coin);  // still there for the leave, and still to be seen
    // From the moment the customer is angry its coin pays nothing: the tap adds neither coins nor
    // a served customer, and the visit counts as a miss. The coin is then destroyed together with
    // the customer it hangs under.
    tapOn(c, *sale.coin);
    c.run(0.3f);
    EXPECT_FALSE(coin);
    EXPECT_EQ(GamePlay::CustomerMiss, 1);
    EXPECT_EQ(GamePlay::CustomerDone, 0);
    EXPECT_EQ(GamePlay::CollectedCoinsCount, 0);
    EXPECT_EQ(c.gamePlay->CustomerCounter, counted + 1);
}

// --- Candies ----------------------------------------------------------------------------------

struct CandyFixture {
    Counter c;
    Object* candy;
    DragCandys* drag;
    int downs = 0, moves = 0, ups = 0;

    CandyFixture() {
        candy = c.world.find("Candy 1");
        drag = &candy->addComponent<DragCandys>();
        // The handlers capture `this`, so the fixture has to stay where it was built; a copy or a
        // move would leave them counting into the old object.
        drag->ActionDownEvent.subscribe([this] { ++downs; });
        drag->ActionMoveEvent.subscribe([this] { ++moves; });
        drag->ActionUpEvent.subscribe([this] { ++ups; });
    }
    /// Picks the candy up at its centre and holds it at (x, y).
    void holdAt(float x, float y) {
        // The press and the move get a frame each, so the drag has begun before the pointer jumps.
        // The pointer stays down afterwards: call letGo before holding the candy again.
        c.world.input().queuePointerDown(candy->position().xy());
        c.frames(1);
        c.world.input().queuePointerMove({x, y});
        c.frames(1);
    }
    void letGo() {
        c.world.input().queuePointerUp();
        c.frames(1);
    }
    // Feeding does three things and all must hold: the bar is refilled, child 1 turns transparent
    // and child 0 opaque.
    static bool refilled(Object& customer) {
        // Refilled to 1.035 in the drag step; a running bar has shrunk a frame's worth since.
        return Counter::bar(customer).size().x > 1.03f && alphaOf(customer.child(1)) == 0.0f &&
               alphaOf(customer.child(0)) == 1.0f;
    }
};

TEST(Candies, FeedASeatedCustomerOnlyWhenHeldCloserThanOneAndAHalf) {
    const struct {
        float away;
        bool fed;
    } cases[] = {{1.5f, false}, {1.49f, true}, {0.0f, true}, {2.0f, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.away);
        CandyFixture f;
        Object& customer = seatOne(f.c);  // P4
        Counter::order(customer, 1, 0.3f, true);
        // Child 1 is made visible first, so finding it transparent afterwards can only be the work
        // of the candy.
        customer.child(1)->getComponent<engine::SpriteRenderer>()->setColor(engine::colors::white);
        const Vec3 place = f.c.places[3]->position();
        // The candy is held straight to the left of the place, so `away` is the whole distance.
        // The limit is strict: 1.5 does not feed, 1.49 does.
        f.holdAt(place.x - k.away, place.y);
        EXPECT_EQ(CandyFixture::refilled(customer), k.fed);
        // A candy that fed somebody is used up. It loses its drag and its collider and turns
        // transparent, but the object itself remains.
        EXPECT_EQ(f.candy->getComponent<DragCandys>() == nullptr, k.fed);
        EXPECT_EQ(f.candy->getComponent<engine::Collider2D>() == nullptr, k.fed);
        EXPECT_EQ(alphaOf(f.candy), k.fed ? 0.0f : 1.0f);
        EXPECT_EQ(f.moves, 1);
    }
}

TEST(Candies, HeldBetweenTwoCustomersFeedsBoth) {
    CandyFixture f;
    Object& right = seatOne(f.c);  // P4
    Object& left = seatOne(f.c);   // P3
    for (Object* customer : {&left, &right}) Counter::order(*customer, 1, 0.2f, true);
    // The midpoint is within reach of both places. The candy is used up only after each customer
    // in reach was fed, not at the first one found.
    f.holdAt((f.c.places[2]->position().x + f.c.places[3]->position().x) * 0.5f, 0.78f);
    EXPECT_TRUE(CandyFixture::refilled(left));
    EXPECT_TRUE(CandyFixture::refilled(right));
}

TEST(Candies, OnlyAFullyShownCustomerAtAPlaceIsFed) {
    CandyFixture f;
    const float atP4 = f.c.places[3]->position().x;
    f.holdAt(f.c.places[0]->position().x, 0.78f);  // nobody sits at P1
    f.letGo();
    f.c.gamePlay->d = 4;
    f.c.gamePlay->CustomerCall();  // sits down at P4 and starts fading in
    Object& customer = *f.c.gamePlay->temp_Customer;
    f.holdAt(atP4, 0.78f);
    f.letGo();
    // The drag component still being there is the sign that the candy was not used up, neither by
    // the empty place nor by the customer still fading in.
    EXPECT_NE(f.candy->getComponent<DragCandys>(), nullptr);
    f.c.run(1.2f);
    Counter::order(customer, 1, 0.5f);
    auto* look = customer.getComponent<engine::SpriteRenderer>();
    // An alpha of 0.99 still counts as fading, so the test for a shown customer takes nothing less
    // than 1.
    look->setColor({1, 1, 1, 0.99f});
    f.holdAt(atP4, 0.78f);
    f.letGo();
    EXPECT_NE(f.candy->getComponent<DragCandys>(), nullptr);
    look->setColor(engine::colors::white);
    f.holdAt(atP4, 0.78f);
    EXPECT_TRUE(CandyFixture::refilled(customer));
}

TEST(Candies, ALetGoCandyReturnsToItsPlaceAndDrawOrder) {
    CandyFixture f;
    const Vec3 rest = f.candy->localPosition();
    // Hidden beforehand, so the visible cursor at the end must come from letting go.
    f.c.world.input().setCursorVisible(false);
    f.holdAt(0.0f, -3.5f);
    // While held the candy is drawn at order 100 and its centre sits exactly on the pointer.
    // Letting go restores both the old local position and the old order of 7.
    EXPECT_EQ(f.candy->getComponent<engine::SpriteRenderer>()->sortingOrder(), 100);
    EXPECT_EQ(f.candy->position(), (Vec3{0.0f, -3.5f, 0.0f}));
    f.letGo();
    EXPECT_EQ(f.candy->localPosition(), rest);
    EXPECT_EQ(f.candy->getComponent<engine::SpriteRenderer>()->sortingOrder(), 7);
    EXPECT_TRUE(f.c.world.input().cursorVisible());
    EXPECT_EQ(f.downs, 1);
    EXPECT_EQ(f.moves, 1);
    EXPECT_EQ(f.ups, 1);
}

TEST(Candies, ACandyForAServedCustomerOverfillsItsBarAndItsCoinPaysNothing) {
    CandyFixture f;
    const Sale sale = sell(f.c, 1, 0.9f);
    f.holdAt(f.c.places[3]->position().x, 0.78f);
    // A refill sets 1.035, and the bar of a served salad 1 is held, so the value stays exact. It
    // lies above 1.0, past the band that pays 30, hence a coin worth 0 for a customer who still
    // counts as served.
    EXPECT_FLOAT_EQ(Counter::bar(*sale.customer).size().x, 1.035f);
    f.letGo();
    tapOn(f.c, *sale.coin);
    EXPECT_EQ(GamePlay::CustomerDone, 1);
    EXPECT_EQ(GamePlay::CollectedCoinsCount, 0);
}

// --- The restaurant scene itself ----------------------------------------------------------

using RestaurantSale = RestaurantFixture;

TEST_F(RestaurantSale, TheFirstCustomersSaladMadeAndItsCoinTapped) {
    startShift(1, {{"Demo", 1}});
    seconds(0.4f);
    Object* customer = find("P1")->child(0);
    ASSERT_NE(customer, nullptr);
    // Skips the five letters of "Salad", so a tag of "Salad2" gives 2.
    const int salad = std::stoi(customer->tag().substr(5));
    // The first letter of each recipe code picks the button: 'A' is ItemBtn1, 'C' is ItemBtn3.
    for (const std::string& code : LevelTable::recipe(salad))
        ASSERT_TRUE(tap("ItemBtn" + std::to_string(code[0] - 'A' + 1)));
    ASSERT_TRUE(tap("CreatBtn"));
    // Long enough for the dish to ride to P1, be taken there and bring out its coin.
    seconds(4.0f);
    Object* dish = world.find("Dish" + std::to_string(salad));
    ASSERT_NE(dish, nullptr);
    ASSERT_EQ(dish->parent(), customer);
    Object* coin = coinOf(*dish);
    ASSERT_NE(coin, nullptr);
    Ref<Object> served(customer);
    const engine::Vec3 at = coin->position();
    // The pointer of the full scene works in screen positions, so world positions have to be
    // converted, unlike on the bare counter above.
    world.input().queuePointerDown(world.worldToScreen(at));
    frames(1);
    world.input().queuePointerUp();
    frames(1);
    EXPECT_EQ(GamePlay::CustomerDone, 1);
    EXPECT_EQ(GamePlay::CollectedCoinsCount, 30);  // served with well over half its patience left
    EXPECT_EQ(text("Coins"), "30");
    EXPECT_EQ(text("HappyCount"), "1");
    EXPECT_EQ(text("TargetPoint"), "30");
    EXPECT_FLOAT_EQ(find("FillingBar")->getComponent<engine::Image>()->fillAmount(), 30.0f / 500.0f);
    seconds(0.2f);
    EXPECT_FALSE(served);
    // The one child is the replacement, already seated where the served customer was.
    EXPECT_EQ(find("P1")->childCount(), 1);
}

TEST_F(RestaurantSale, EveryCandyOnTheCounterCanFeedACustomer) {
    startShift(2);
    // Gives the customers at P1 to P3 time to arrive and fade in completely, since a customer not
    // fully shown would not be fed. Candy i then goes to place i, one unused candy for each.
    seconds(7.0f);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Object* candy = find("Candy " + std::to_string(i));
        ASSERT_NE(candy, nullptr);
        ASSERT_NE(candy->getComponent<DragCandys>(), nullptr);
        Object* customer = find("P" + std::to_string(i))->child(0);
        ASSERT_NE(customer, nullptr);
        world.input().queuePointerDown(world.worldToScreen(candy->position()));
        frames(1);
        world.input().queuePointerMove(world.worldToScreen(customer->position()));
        frames(1);
        world.input().queuePointerUp();
        frames(1);
        EXPECT_GT(Counter::bar(*customer).size().x, 1.03f);
        EXPECT_EQ(candy->getComponent<DragCandys>(), nullptr);
    }
}

}  // namespace
