// The gauge over each customer's patience bar: it follows the bar it reads (width, colour from
// green through yellow to red, hidden with it), leaves the bar as the rules keep it, and goes
// with its customer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CounterFixture.h"
#include "kitchen/PatienceGauge.h"

namespace {

using countertest::Counter;

engine::SpriteRenderer& spriteOf(engine::Object& o) {
    return *o.getComponent<engine::SpriteRenderer>();
}

/// The gauges of the scene, in the order they were made (the order the customers sat down).
std::vector<engine::Object*> gauges(engine::World& world) {
    std::vector<engine::Object*> out;
    for (engine::Object* root : world.roots())
        if (root->alive() && root->getComponent<PatienceGauge>()) out.push_back(root);
    return out;
}

TEST(PatienceGauge, FillFollowsTheBarFromGreenThroughYellowToRed) {
    struct Row {
        float width;
        float fill;  // the fill's drawn width
        engine::Color color;
    } rows[] = {
        {1.0f, 1.16f, {0.3f, 0.8f, 0.3f, 1}},         // full: green
        {1.035f, 1.16f, {0.3f, 0.8f, 0.3f, 1}},       // a candy's overfill stays inside the frame
        {0.5f, 0.58f, {1.0f, 0.84f, 0.2f, 1}},        // half: yellow
        {0.0001f, 0.000116f, {0.92f, 0.22f, 0.18f, 1}}  // nearly gone: red
    };
    Counter c;
    c.seatFirstFour();
    engine::Object* customer = c.seated(0);
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(gauges(c.world).size(), 4u);
    engine::Object* gauge = gauges(c.world).front();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.width);
        Counter::order(*customer, 1, r.width);
        c.frames(1);
        engine::Object* fill = gauge->child(0);
        EXPECT_NEAR(spriteOf(*fill).size().x, r.fill, 1e-4);
        const engine::Color got = spriteOf(*fill).color();
        EXPECT_NEAR(got.r, r.color.r, 1e-3);
        EXPECT_NEAR(got.g, r.color.g, 1e-3);
        EXPECT_NEAR(got.b, r.color.b, 1e-3);
        EXPECT_EQ(got.a, 1.0f);
        // It reads the bar and leaves it as it was.
        EXPECT_EQ(Counter::bar(*customer).size().x, r.width);
        EXPECT_EQ(Counter::bar(*customer).color().a, 1.0f);
        const engine::Vec3 bar = customer->child(3)->child(1)->position();
        EXPECT_NEAR(gauge->position().x, bar.x, 1e-5);
        EXPECT_NEAR(gauge->position().y, bar.y, 1e-5);
    }
}

TEST(PatienceGauge, HidesWithTheBarAndGoesWithTheCustomer) {
    Counter c;
    c.seatFirstFour();
    engine::Object* customer = c.seated(1);
    Counter::order(*customer, 2, 0.001f, true);  // runs out at once: the customer leaves angry
    engine::Object* gauge = gauges(c.world)[1];
    const engine::Ref<engine::Object> kept(*gauge);
    c.frames(2);
    ASSERT_EQ(GamePlay::CustomerMiss, 1);
    EXPECT_EQ(spriteOf(*gauge).color().a, 0.0f);
    EXPECT_EQ(spriteOf(*gauge->child(0)).color().a, 0.0f);
    c.run(1.0f);
    EXPECT_FALSE(kept) << "gone with its customer";
}

TEST(PatienceGauge, TheFaceFollowsTheGaugeUntilTheRulesShowTheirCrossFace) {
    const struct {
        float width;
        const char* mood;  // the picture over the face, after the customer's own art; "" for none
    } rows[] = {
        {1.0f, ""}, {0.55f, ""}, {0.45f, " Uneasy"}, {0.3f, " Uneasy"}, {0.2f, " Worried"}, {0.01f, " Worried"},
        {1.035f, ""},  // a candy's overfill: content again
    };
    Counter c;
    c.seatFirstFour();
    for (int place = 0; place < 4; ++place) {
        engine::Object* customer = c.seated(place);
        ASSERT_NE(customer, nullptr);
        engine::Object* face = gauges(c.world)[static_cast<std::size_t>(place)]->child(1);
        ASSERT_NE(face, nullptr);
        const std::string art = spriteOf(*customer).sprite();
        for (const auto& r : rows) {
            SCOPED_TRACE(art + " at " + std::to_string(r.width));
            Counter::order(*customer, 1, r.width);
            c.frames(1);
            const bool shown = *r.mood != '\0';
            EXPECT_EQ(spriteOf(*face).color().a, shown ? 1.0f : 0.0f);
            if (shown) {
                EXPECT_EQ(spriteOf(*face).sprite(), art + r.mood);
            }
            EXPECT_NEAR(face->position().x, customer->child(0)->position().x, 1e-5);
            EXPECT_NEAR(face->position().y, customer->child(0)->position().y, 1e-5);
        }
        // The rules' own cross face shows as they give it, with nothing over it.
        Counter::order(*customer, 1, 0.1f);
        spriteOf(*customer->child(1)).setColor(engine::colors::white);
        c.frames(1);
        EXPECT_EQ(spriteOf(*face).color().a, 0.0f);
        EXPECT_EQ(spriteOf(*customer->child(1)).color().a, 1.0f);
    }
}

}  // namespace
