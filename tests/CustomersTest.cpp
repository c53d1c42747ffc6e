// Customers at the counter: the first four coming in one after another, replacements at the
// freed places, the patience bar and the angry leave, and the counter's movers and blinkers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CounterFixture.h"
#include "RestaurantFixture.h"
#include "kitchen/AllDestroy.h"
#include "kitchen/BarFilling.h"
#include "kitchen/BlinkEffect.h"
#include "kitchen/BlinkingEffect.h"
#include "kitchen/DishesMove.h"
#include "kitchen/TableMove.h"
#include "platform/Collider2D.h"

namespace {

using countertest::Counter;
using countertest::kFrame;
using engine::Color;
using engine::Object;
using engine::Ref;

// The red channel stays at 1 while green and blue drop to 0.5725, so the tests can tell red from
// white by the green value alone.
constexpr Color kRedTint{1.0f, 0.5725f, 0.5725f, 1.0f};

float alphaOf(Object* o) {
    return Counter::colorOf(o).a;
}

/// Takes the customer at `place` away as a sale does, without its replacement.
void leave(Counter& c, int place) {
    // The place must be taken, because the customer is used without a null check. It is detached
    // first, so the place counts as free at once, and its list entry is matched and erased while
    // the object still exists.
    Object* customer = c.seated(place);
    customer->setParent(nullptr, true);
    std::erase(c.gamePlay->CustomersList, Ref<Object>(customer));
    c.world.destroy(*customer);
}

/// Keeps every seated customer waiting for ever, so only the one a test looks at can leave.
void holdPatience(Counter& c) {
    // BarStoper reads backwards: true lets the bar run and false holds it. Empty places are
    // skipped, so this may be called while customers are still coming in. Those who sit down later
    // get their bar on arrival and are not held by an earlier call.
    for (int i = 0; i < 4; ++i)
        if (Object* customer = c.seated(i)) customer->child(3)->getComponent<BarFilling>()->BarStoper = false;
}

// --- The first four ------------------------------------------------------------------------

TEST(FirstCustomers, EnterOneAfterAnotherAndSitAtTheirPlacesInOrder) {
    // The waits between customers are drawn at random, so the limits below are tried with five
    // different seeds.
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Counter c({.seed = seed});
        c.gamePlay->items();
        float arrived[4] = {-1, -1, -1, -1};
        // The loop ends when the fourth customer sits down. The frame limit keeps a customer who
        // fails to come from hanging the test; the childCount assertion below then reports the
        // empty place.
        for (int frame = 1; frame <= 420 && arrived[3] < 0; ++frame) {
            c.world.step(kFrame);
            // The time noted is the end of the first frame in which the place has a child, so each
            // arrival is known to within one frame. The limits below leave room for that.
            for (int k = 0; k < 4; ++k)
                if (arrived[k] < 0 && c.places[k]->childCount() > 0)
                    arrived[k] = static_cast<float>(frame) * kFrame;
        }
        for (int k = 0; k < 4; ++k) {
            // This has to be an ASSERT, since the customer at the place is dereferenced right
            // after it.
            ASSERT_EQ(c.places[k]->childCount(), 1) << "P" << k + 1;
            Object* customer = c.seated(k);
            EXPECT_EQ(customer->name(), "CustomersCount" + std::to_string(k + 1));
            EXPECT_FLOAT_EQ(customer->position().x, countertest::kPlaceX[k]);
            EXPECT_FLOAT_EQ(customer->position().y, 0.78f);
        }
        // The first one a few frames and its fade-in after the start, each other one 1 to 2 s
        // (and a fade-in) after the one before.
        EXPECT_LT(arrived[0], 0.1f + 6 * kFrame);
        for (int k = 1; k < 4; ++k) {
            const float gap = arrived[k] - arrived[k - 1];
            // A gap is a wait of 1 to 2 s plus a fade-in of 0.1 s, hence 1.1 to 2.1 s. The extra
            // frames absorb the rounding of both arrival times to whole frames.
            EXPECT_GE(gap, 1.1f - kFrame) << k;
            EXPECT_LE(gap, 2.1f + 3 * kFrame) << k;
        }
        // The earliest fourth arrival is 0.1 s for the first fade-in plus three gaps of 1.1 s,
        // which is 3.4 s. The latest is 0.1 + 3 * 2.1 = 6.4 s, with 0.2 s allowed for frames lost
        // on the way.
        EXPECT_GE(arrived[3], 3.4f);
        EXPECT_LE(arrived[3], 6.6f);
        EXPECT_EQ(c.gamePlay->CustomerCounter, 4);
        EXPECT_EQ(c.gamePlay->CustomerCountRuntime, 4);
        EXPECT_EQ(c.gamePlay->d, 4);
        EXPECT_EQ(c.gamePlay->CustomersList.size(), 4u);
        EXPECT_EQ(c.world.findAny("CustomersCount5"), nullptr);
    }
}

TEST(FirstCustomers, CannotBeServedBeforeTheyArrive) {
    Counter c;
    c.gamePlay->items();
    c.frames(7);  // all four exist; the first is fading in
    // The names count from 1 and the places from 0, so CustomersCount1 belongs to places[0]. A
    // customer still on its way has no parent, collider, patience bar or blinker; these come with
    // its arrival.
    for (int k = 1; k <= 4; ++k) {
        Object* customer = c.world.find("CustomersCount" + std::to_string(k));
        ASSERT_NE(customer, nullptr) << k;
        EXPECT_EQ(customer->getComponent<engine::Collider2D>(), nullptr) << k;
        EXPECT_EQ(customer->child(3)->getComponent<BarFilling>(), nullptr) << k;
        EXPECT_EQ(customer->child(2)->getComponent<BlinkEffect>(), nullptr) << k;
        EXPECT_EQ(customer->parent(), nullptr) << k;
        EXPECT_LT(alphaOf(customer), 1.0f) << k;
    }
    while (c.gamePlay->d < 1) c.frames(1);
    // The counter d follows the customers who have sat down, so once it reaches 1 there is someone
    // at the first place.
    Object* first = c.seated(0);
    ASSERT_NE(first, nullptr);
    auto* area = first->getComponent<engine::BoxCollider2D>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isTrigger());
    EXPECT_EQ(area->offset(), (engine::Vec2{-0.02188492f, -0.5471166f}));
    EXPECT_EQ(area->size(), (engine::Vec2{0.1693816f, 2.291308f}));
    EXPECT_NE(first->child(2)->getComponent<BlinkEffect>(), nullptr);
    EXPECT_NE(first->child(3)->getComponent<BarFilling>(), nullptr);
    Object* bubble = first->child(3);
    // Child 3 is the speech bubble and its child 0 shows the dish asked for. The blinking overlay,
    // child 2, is left out of both lists because its alpha changes with time.
    for (Object* shown : {first, first->child(0), bubble, bubble->child(0), bubble->child(1)})
        EXPECT_EQ(alphaOf(shown), 1.0f) << shown->name();
    // These two are the warnings that appear when patience runs low, so they must be invisible on
    // arrival.
    for (Object* unseen : {first->child(1), first->child(4)})
        EXPECT_EQ(alphaOf(unseen), 0.0f) << unseen->name();
    // What belongs to the bubble has to lie above it: the bubble has order 2 and its children 3
    // and 4. An equal or lower order could hide the dish behind the bubble.
    const std::pair<Object*, int> orders[] = {{first->child(0), 1},  {first->child(1), 2},
                                              {first->child(2), 3},  {bubble, 2},
                                              {bubble->child(0), 3}, {bubble->child(1), 4}};
    for (const auto& [node, order] : orders)
        EXPECT_EQ(node->getComponent<engine::SpriteRenderer>()->sortingOrder(), order) << node->name();
    // Arriving is a matter for each customer alone: the second one still cannot be clicked or
    // served when the first can.
    EXPECT_EQ(c.world.find("CustomersCount2")->getComponent<engine::Collider2D>(), nullptr);
}

// A sale completed while the first four are still coming in: the replacement must take the place
// the sale freed, not one that a first customer is still on its way to.
TEST(FirstCustomers, ASaleDuringTheirEntrySeatsTheReplacementAtTheFreedPlace) {
    // With one customer seated at the sale, all four places are empty afterwards, but P2 to P4 are
    // meant for customers still on their way. Picking simply the last empty place would give P4
    // here, and the right answer is P1.
    for (int seatedWhenSold : {1, 2, 3}) {
        for (std::uint64_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE("sold with " + std::to_string(seatedWhenSold) + " seated, seed " +
                         std::to_string(seed));
            Counter c({.seed = seed});
            c.gamePlay->items();
            while (c.gamePlay->d < seatedWhenSold) c.frames(1);
            // The seated customers are held so that none of them loses patience during the 8 s
            // below and frees a second place.
            holdPatience(c);
            leave(c, 0);
            c.gamePlay->AgainCustomersMove();
            // The place is taken within the call itself, before the replacement fades in, so a
            // later request cannot pick it again.
            EXPECT_EQ(c.gamePlay->temp_Customer->parent(), c.places[0]);
            // Longer than the 6.6 s by which the fourth of the first customers has to be seated,
            // so everyone has arrived when the places are counted.
            c.run(8.0f);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(c.places[k]->childCount(), 1) << "P" << k + 1;
            // Counting starts at the second place because P1 now holds the replacement, whose name
            // is not checked.
            for (int k = 1; k < 4; ++k)
                EXPECT_EQ(c.seated(k)->name(), "CustomersCount" + std::to_string(k + 1));
        }
    }
}

// --- Replacements ---------------------------------------------------------------------------

TEST(Replacements, TakeTheLastFreePlaceAndFadeInThere) {
    Counter c;
    c.seatFirstFour();
    holdPatience(c);
    // Frees P2 and P4. The first replacement must then take P4 and the second P2, which shows that
    // the search prefers the last free place and sees the one just taken as occupied.
    leave(c, 1);
    leave(c, 3);
    c.gamePlay->AgainCustomersMove();
    Object* first = c.gamePlay->temp_Customer.get();
    EXPECT_EQ(first->parent(), c.places[3]);
    EXPECT_EQ(first->localPosition(), (engine::Vec3{0, 0, 0}));
    c.gamePlay->AgainCustomersMove();
    Object* second = c.gamePlay->temp_Customer.get();
    EXPECT_EQ(second->parent(), c.places[1]);
    // A third request finds all places full. The customer is still created, counted and listed,
    // but it gets no parent and stays where it was created.
    c.gamePlay->AgainCustomersMove();
    Object* unseated = c.gamePlay->temp_Customer.get();
    EXPECT_EQ(unseated->parent(), nullptr);
    EXPECT_EQ(unseated->position(), (engine::Vec3{-8.99f, 0.8f, 0.0f}));
    // Four first customers and three requests; the two who left do not lower the count.
    EXPECT_EQ(c.gamePlay->CustomerCounter, 7);
    EXPECT_EQ(c.gamePlay->CustomersList.size(), 5u);  // two left, three came

    // Being a child of the place does not mean having arrived: the collider is added after the
    // wait and the fade-in.
    EXPECT_EQ(first->getComponent<engine::Collider2D>(), nullptr);
    c.run(0.2f);  // the shortest wait before a replacement fades in
    EXPECT_EQ(first->getComponent<engine::Collider2D>(), nullptr);
    c.run(1.0f);
    for (Object* arrived : {first, second}) {
        EXPECT_NE(arrived->getComponent<engine::BoxCollider2D>(), nullptr);
        EXPECT_NE(arrived->child(3)->getComponent<BarFilling>(), nullptr);
        EXPECT_EQ(alphaOf(arrived), 1.0f);
        EXPECT_EQ(arrived->getComponent<engine::SpriteRenderer>()->sortingOrder(), 1);
        EXPECT_EQ(alphaOf(arrived->child(0)), 0.0f);  // its usual look stays as the template has it
    }
    // Without a place there is no arrival, so this customer gets no collider in the time in which
    // both others did.
    EXPECT_EQ(unseated->getComponent<engine::Collider2D>(), nullptr);
}

TEST(Replacements, TheCeilingRefusesOnCustomerShiftsButEveryRequestCounts) {
    // The request is counted first and the new count is compared with the ceiling. With a ceiling
    // of 10, 8 before becomes 9 and a customer comes, while 9 becomes 10 and nobody does. Level 3
    // with 9 before gets its customer all the same, since it is a coin shift.
    struct Case {
        int level;
        int ceiling;
        int counterBefore;
        bool comes;
    } cases[] = {
        {2, 10, 8, true},        {2, 10, 9, false},        {2, 10, 30, false},
        {3, 10, 9, true},        {1, 10, 30, true},  // coin shifts never ask the ceiling
        {20, 10000, 9998, true}, {20, 10000, 9999, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level) + ", " + std::to_string(k.counterBefore) + " before");
        Counter c({.level = k.level});
        c.seatFirstFour();
        // The ceiling is a static member shared by all counters, so each case sets its own. Both
        // numbers are set after the first four are seated, so they affect just the one request
        // under test.
        BtnLevel::TotleCustomer = k.ceiling;
        c.gamePlay->CustomerCounter = k.counterBefore;
        const std::size_t before = c.gamePlay->CustomersList.size();
        c.gamePlay->AgainCustomersMove();
        // A refused request still raises the count, so asking again does not get below the
        // ceiling.
        EXPECT_EQ(c.gamePlay->CustomerCounter, k.counterBefore + 1);
        EXPECT_EQ(c.gamePlay->CustomersList.size(), before + (k.comes ? 1 : 0));
    }
}

TEST(Replacements, OrderDishesOfTheHighestUnlockedLevelWhateverIsPlayed) {
    // The rows follow (highest + 1) / 2 + 1, rounded down and capped at 10. A highest level of 8
    // gives 5 dishes, 16 gives 9, and 20 would give 11 but stays at 10. The level played plays no
    // part: 3 and 8 are both tried with level 2.
    struct Case {
        int highest;
        int played;
        int dishes;
    } cases[] = {{1, 1, 2}, {2, 2, 2}, {3, 2, 3}, {8, 2, 5}, {16, 3, 9}, {17, 2, 10}, {20, 4, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE("highest " + std::to_string(k.highest) + ", played " + std::to_string(k.played));
        Counter c({.level = k.played, .highestLevel = k.highest});
        std::set<int> asked;
        // The picture in the bubble and the customer's tag must name the same dish. The sprite
        // name has to be a plain number, or stoi throws.
        const auto note = [&](Object& customer) {
            const std::string dish =
                customer.child(3)->child(0)->getComponent<engine::SpriteRenderer>()->spriteName();
            EXPECT_EQ(customer.tag(), "Salad" + dish);
            asked.insert(std::stoi(dish));
        };
        c.seatFirstFour();
        for (int i = 0; i < 4; ++i) note(*c.seated(i));
        // Together with the first four this makes 154 orders. If ten dishes are equally likely,
        // the chance that one of them is missing is about one in a million.
        for (int i = 0; i < 150; ++i) {
            c.gamePlay->CustomerCall();
            note(*c.gamePlay->temp_Customer);
        }
        std::set<int> all;
        for (int n = 1; n <= k.dishes; ++n) all.insert(n);
        // Comparing whole sets catches both errors: an unlocked dish that is not asked for and a
        // locked one that is.
        EXPECT_EQ(asked, all);
    }
}

// --- Patience -------------------------------------------------------------------------------

TEST(Patience, AFullRefillLastsSeventeenAndAQuarterSecondsAndWarnsAtTheEnd) {
    Counter c;
    c.seatFirstFour();
    holdPatience(c);
    Object* customer = c.seated(2);
    // The bar shrinks by 0.06 a second, so a width of 1.035 lasts 1.035 / 0.06 = 17.25 s.
    Counter::bar(*customer).setSize({1.035f, 0.16f});
    customer->child(3)->getComponent<BarFilling>()->BarStoper = true;
    const double start = c.world.time().time;
    double warned = -1, left = -1;
    // The 20 s limit ends the loop if the customer does not go; left is then still -1 and the
    // check below fails.
    while (left < 0 && c.world.time().time - start < 20.0) {
        c.frames(1);
        if (warned < 0 && alphaOf(customer->child(1)) > 0.0f) warned = c.world.time().time - start;
        // Leaving sets the tag to "Untagged", which makes the tag the earliest sign of it that a
        // test can read.
        if (customer->tag() == "Untagged") left = c.world.time().time - start;
    }
    // Empty after 17.25 s; the customer goes in the frame after.
    EXPECT_NEAR(left, 17.25 + kFrame, 2 * kFrame);
    // In 0.486 s the bar loses about 0.029 of its width, so the warning shows when roughly that
    // much is left.
    EXPECT_NEAR(left - warned, 0.486, 2 * kFrame);
}

TEST(Patience, AnEmptyOrOverdrawnBarSendsTheCustomerAwayInTheNextFrame) {
    // At 0.06 a second a width of 0.0011 lasts about 0.018 s, just long enough to outlive the
    // single frame stepped below. Zero and less are already empty.
    const struct {
        float width;
        bool leaves;
    } cases[] = {{0.0f, true}, {-0.01f, true}, {0.0011f, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.width);
        Counter c;
        c.seatFirstFour();
        holdPatience(c);
        Object* customer = c.seated(0);
        // All four bars are held first, and then this one is set to the width under test and
        // started again, so nobody else can leave in that frame.
        Counter::order(*customer, 1, k.width, true);
        c.frames(1);
        EXPECT_EQ(customer->tag() == "Untagged", k.leaves);
        EXPECT_EQ(c.places[0]->childCount() == 0, k.leaves);
    }
}

TEST(Patience, RunningOutWarnsThenSendsTheCustomerAwayAngryAndBringsAnother) {
    Counter c;
    c.seatFirstFour();
    holdPatience(c);
    Object* customer = c.seated(1);
    Counter::order(*customer, 2, 0.02f, true);  // already low: the warnings start at once
    c.frames(1);
    // A width of 0.02 lasts a third of a second. One frame and 0.3 s later the warnings are up,
    // but the customer has not left yet.
    c.run(0.3f);
    EXPECT_GT(alphaOf(customer->child(1)), 0.0f);
    EXPECT_GT(alphaOf(customer->child(4)), 0.0f);
    const Color overlay = Counter::colorOf(customer->child(2));
    EXPECT_EQ(overlay.r, 1.0f);
    // The tint fades in from white, where green is 1, down to 0.5725, so a value in between or at
    // the end proves that the fade has begun.
    EXPECT_LT(overlay.g, 0.9f);  // on its way to the red tint
    EXPECT_GE(overlay.g, kRedTint.g);

    // The Ref turns false once the customer is destroyed. The raw pointer may be read only up to
    // then; afterwards it is good for nothing but comparison.
    Ref<Object> leaving(customer);
    while (customer->tag() != "Untagged") c.frames(1);
    EXPECT_EQ(GamePlay::CustomerMiss, 1);
    EXPECT_EQ(c.text("AngryCount"), "1");
    // All of this must hold in the very frame in which the tag changes: the leaving customer can
    // no longer be served, and its place is free for the next one.
    EXPECT_EQ(customer->getComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(customer->parent(), nullptr);
    EXPECT_EQ(c.places[1]->childCount(), 0);
    Object* bubble = customer->child(3);
    for (Object* hidden : {bubble, bubble->child(0), bubble->child(1)}) EXPECT_EQ(alphaOf(hidden), 0.0f);

    c.run(0.15f);  // the leave tween is over, the customer is on its way out
    // The angry customer is off the list and the replacement is on it, so the size is back at four
    // while the counter goes on to 5.
    EXPECT_EQ(c.gamePlay->CustomersList.size(), 4u);
    EXPECT_EQ(c.gamePlay->CustomerCounter, 5);
    Object* next = c.gamePlay->temp_Customer.get();
    EXPECT_NE(next, customer);
    EXPECT_EQ(next->parent(), c.places[1]);
    c.run(0.15f);
    EXPECT_FALSE(leaving);
    c.run(1.0f);
    EXPECT_NE(next->getComponent<engine::Collider2D>(), nullptr);
    // The miss is counted once for each customer, not again in the frames during which it leaves.
    EXPECT_EQ(GamePlay::CustomerMiss, 1);
}

TEST(Patience, PauseFreezesBarsBlinksTheBeltAndTheSlidingTable) {
    Counter c;
    c.seatFirstFour();
    Object& dish = c.dish("Dish", -9.08f);
    Object* table = c.world.find("SlidingTable");
    Object* light = c.world.find("Counter Light 1");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(light, nullptr);
    // The order matters to the checks below: index 0 is the dish, 1 the table, 2 the light, then
    // bar width and overlay alpha for each customer. Index 3 is therefore the first customer's
    // bar.
    const auto snapshot = [&] {
        std::vector<float> s{dish.position().x, table->position().x, alphaOf(light)};
        for (int i = 0; i < 4; ++i) {
            s.push_back(Counter::bar(*c.seated(i)).size().x);
            s.push_back(alphaOf(c.seated(i)->child(2)));
        }
        return s;
    };
    c.world.setTimeScale(0.0f);
    const std::vector<float> paused = snapshot();
    c.run(5.0f);
    // The values are compared exactly, since at time scale 0 not even a rounding error may creep
    // in.
    EXPECT_EQ(snapshot(), paused);
    c.world.setTimeScale(1.0f);
    c.run(1.0f);
    EXPECT_NEAR(dish.position().x - paused[0], 1.5f, 0.001f);
    // The bar goes on from where it stopped and loses 0.06 in the one second after the pause, not
    // the share of the five paused seconds.
    EXPECT_NEAR(paused[3] - Counter::bar(*c.seated(0)).size().x, 0.06f, 0.002f);
}

// --- The belt and the sliding table --------------------------------------------------------

TEST(Belt, CarriesADishOneAndAHalfUnitsASecondWhateverTheTemplateSays) {
    Counter c;
    // The template keeps a speed of 2 while the dish on the belt runs at 1.5. Reading the speed
    // from the template would put the dish half a unit too far after one second.
    EXPECT_FLOAT_EQ(c.dishTemplate->getComponent<DishesMove>()->SpeedRoad, 2.0f);
    Object& dish = c.dish("Dish", -9.08f);
    EXPECT_FLOAT_EQ(dish.getComponent<DishesMove>()->SpeedRoad, 1.5f);
    c.run(1.0f);
    EXPECT_NEAR(dish.position().x, -9.08f + 1.5f, 0.001f);
    EXPECT_FLOAT_EQ(dish.position().y, countertest::kBeltY);
}

TEST(Belt, OnlyTheZoneNamedAllDestroyClearsWhatReachesIt) {
    const struct {
        const char* name;
        bool clears;
    } cases[] = {{"AllDestroy", true}, {"AllDestroy(Clone)", false}, {"Belt End", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c;
        Object* zone = c.world.find("AllDestroy");
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(zone->getComponent<AllDestroy>(), nullptr);
        // The zone keeps its component and its collider and changes nothing but its name, so a
        // different result can come from the name alone.
        zone->setName(k.name);
        // The dish starts right on the zone, so three frames are enough for the contact to be
        // noticed.
        Ref<Object> dish(c.dish("Salad1", zone->position().x));
        c.frames(3);
        EXPECT_EQ(!dish, k.clears);
    }
}

TEST(Belt, TheEndZoneLiesBeyondTheLastPlaceAndOffTheScreen) {
    Counter c;
    Ref<Object> dish(c.dish("Dish", countertest::kPlaceX[3]));
    // At 1.5 units a second the dish is 5.7 units beyond the last place after 3.8 s. The further
    // second adds 1.5 units, and within that stretch the zone must clear it.
    c.run(3.8f);
    ASSERT_TRUE(dish);  // past the last customer's place and the screen's edge
    EXPECT_GT(dish->position().x, 8.89f + 0.65f);
    c.run(1.0f);
    EXPECT_FALSE(dish);
}

TEST(Belt, TheSlidingTableReachesItsEndAfterItsDistanceAndStartsOver) {
    engine::World world;
    Object& table = world.create("Table");
    table.setLocalPosition({7.36f, -0.583f, 0.0f});
    table.addComponent<TableMove>();
    // The argument is a point in world time, not a duration, so the calls below must come in
    // rising order. The small margin stops a rounding error in the summed frames from adding one
    // step too many.
    const auto at = [&](float seconds) {
        while (world.time().time < seconds - 1e-4) world.step(kFrame);
        return table.localPosition();
    };
    EXPECT_NEAR(at(5.0f).x, 12.36f, 0.02f);
    EXPECT_NEAR(at(9.9f).x, 17.26f, 0.02f);
    // The table moves one unit a second and starts over after 10 units. At 10.5 s it is half a
    // second into its second run: 7.36 + 0.5 = 7.86.
    EXPECT_NEAR(at(10.5f).x, 7.86f, 0.02f);
    EXPECT_FLOAT_EQ(at(12.0f).y, -0.583f);
}

// --- Blinking -------------------------------------------------------------------------------

struct Change {
    double at;
    Color color;
};

// Colours are compared once per frame, so a recorded time can be up to a frame late, and a change
// undone within the same frame goes unseen. The colour at the start is not recorded as a change.
std::vector<Change> colourChanges(engine::World& world, Object& o, double seconds) {
    std::vector<Change> out;
    const double end = world.time().time + seconds;
    Color last = Counter::colorOf(&o);
    while (world.time().time < end) {
        world.step(kFrame);
        const Color now = Counter::colorOf(&o);
        if (!(now == last)) out.push_back({world.time().time, now});
        last = now;
    }
    return out;
}

TEST(Blinking, ACustomerTwinklesWhiteQuicklyThenOnlyRedAndSlowly) {
    engine::World world(7);
    Object& overlay = world.create("Sparkles");
    // The renderer comes first, because the blinker turns its colour clear as soon as it is added.
    overlay.addComponent<engine::SpriteRenderer>("GamePlay/Customers/Sparkles", 3);
    auto& blink = overlay.addComponent<BlinkEffect>();
    EXPECT_EQ(Counter::colorOf(&overlay), engine::colors::clear);
    const auto white = colourChanges(world, overlay, 20.0);
    ASSERT_GT(white.size(), 10u);
    for (std::size_t i = 0; i < white.size(); ++i) {
        // No colour in between is allowed: the twinkle switches hard and does not fade.
        EXPECT_TRUE(white[i].color == engine::colors::white || white[i].color == engine::colors::clear);
        if (i > 0) {
            EXPECT_LE(white[i].at - white[i - 1].at, 1.0 + 1.5 * kFrame);
        }
    }

    // Starting the red sequence must end the white one. If both ran on, a white change with green
    // at 1 would turn up among the red ones.
    blink.startSequence(blink.RedBlinkCall());
    const auto red = colourChanges(world, overlay, 40.0);
    ASSERT_GT(red.size(), 8u);
    EXPECT_EQ(red[0].color, (Color{1.0f, 0.5725f, 0.5725f, 0.0f}));
    for (std::size_t i = 0; i < red.size(); ++i) {
        EXPECT_FLOAT_EQ(red[i].color.g, 0.5725f) << i;
        // The step from the first to the second change is not held to the 2 to 3 s rhythm, so the
        // gaps are checked from the third change on. The 1.5 frames allow for reading the colour
        // once per frame.
        if (i > 1) {
            EXPECT_GE(red[i].at - red[i - 1].at, 2.0 - 1.5 * kFrame) << i;
            EXPECT_LE(red[i].at - red[i - 1].at, 3.0 + 1.5 * kFrame) << i;
        }
    }
}

TEST(Blinking, ALightTakesItsTintOnceARound) {
    engine::World world(3);
    Object& pattern = world.createTemplate("Light");
    pattern.addComponent<engine::SpriteRenderer>("GamePlay/Fairy Light", 2);
    // Set on the template, so that the copy begins its very first round with the tint.
    pattern.addComponent<BlinkingEffect>().ChangeClr = true;
    Object& light = world.instantiate(pattern, {0, 0, 0});
    EXPECT_EQ(Counter::colorOf(&light), (Color{1.0f, 0.5725f, 0.5725f, 0.0f}));
    light.getComponent<BlinkingEffect>()->ChangeClr = false;  // in the middle of a red round
    while (Counter::colorOf(&light).a == 0.0f) world.step(kFrame);
    // The tint was chosen when the round began, so the light still comes on red although the
    // switch is off by now.
    EXPECT_EQ(Counter::colorOf(&light), kRedTint);
    while (Counter::colorOf(&light).a == 1.0f) world.step(kFrame);
    // The next round reads the switch again and goes to plain clear, without any red left in it.
    EXPECT_EQ(Counter::colorOf(&light), engine::colors::clear);
}

// --- The restaurant scene itself ----------------------------------------------------------

using RestaurantCounter = RestaurantFixture;

TEST_F(RestaurantCounter, TheFirstFourSitDownAtTheirPlacesAfterTheTargetBox) {
    startShift(2);
    // Long enough for the slowest entry, since the fourth customer has to be seated within 6.6 s.
    seconds(7.0f);
    for (int k = 1; k <= 4; ++k) {
        Object* place = find("P" + std::to_string(k));
        ASSERT_NE(place, nullptr);
        ASSERT_EQ(place->childCount(), 1) << k;
        EXPECT_EQ(place->child(0)->name(), "CustomersCount" + std::to_string(k));
        EXPECT_NE(place->child(0)->getComponent<engine::Collider2D>(), nullptr) << k;
    }
    EXPECT_EQ(gamePlay().CustomerCounter, 4);
}

TEST_F(RestaurantCounter, IsLivelyAndClearsTheBeltBeyondTheLastPlace) {
    startShift(2);
    Object* table = find("SlidingTable");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->getComponent<TableMove>(), nullptr);
    EXPECT_NE(world.findComponent<BlinkingEffect>(), nullptr);
    Object* end = find("AllDestroy");
    ASSERT_NE(end, nullptr);
    EXPECT_NE(end->getComponent<AllDestroy>(), nullptr);
    // A dish must pass all four places before it is cleared, or the last customer could not be
    // served.
    EXPECT_GT(end->position().x, find("P4")->position().x);

    // Cheese alone is no recipe: the kitchen puts a garbage dish on the belt, and nobody takes it.
    ASSERT_TRUE(tap("ItemBtn5"));
    ASSERT_TRUE(tap("CreatBtn"));
    seconds(0.6f);
    // Held as a Ref, because the dish is destroyed before the test ends and the last check asks
    // for just that.
    Ref<Object> dish = gamePlay().temp_Dish;
    ASSERT_TRUE(dish);
    seconds(12.0f);
    ASSERT_TRUE(dish);
    // A dish without a parent has not been taken by a customer, although it has passed all of
    // them.
    EXPECT_EQ(dish->parent(), nullptr);
    EXPECT_GT(dish->position().x, find("P4")->position().x);
    seconds(3.0f);
    EXPECT_FALSE(dish);
}

}  // namespace
