#include "scenes/RestaurantTemplates.h"

#include <array>
#include <string>

#include "kitchen/AllDestroy.h"
#include "kitchen/BlinkingEffect.h"
#include "kitchen/CoinsRemove.h"
#include "kitchen/DishesMove.h"
#include "kitchen/SaladCollision.h"
#include "kitchen/TableMove.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/SceneKit.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using restaurant::kBarAt;
using restaurant::kBarSize;
using restaurant::kCharacters;
using restaurant::kFaceAt;

constexpr Vec3 at(Vec2 p) {
    return {p.x, p.y, 0.0f};
}

// Where the rest of a customer's parts sit relative to it.
constexpr Vec3 kWarningAt{0.75f, 1.3f, 0.0f};
constexpr Vec3 kBubbleAt{0.0f, 2.45f, 0.0f};
constexpr Vec3 kDishInBubbleAt{0.0f, 0.12f, 0.0f};

constexpr float kBeltY = -0.625f;
constexpr int kBeltLifeOrder = -4;  // just over the belt, under everything that rides or stands on it
constexpr int kDishOrder = 6;       // over the customers, whose spot a served dish slides onto

/// A sprite node that starts unseen: arrival and the patience bar show it when its time comes.
Object& hidden(World& world, std::string name, std::string picture, Vec3 at, int order, Object* parent,
               Vec2 size = {}) {
    Object& o = kit::sprite(world, std::move(name), std::move(picture), at, order, parent, size);
    o.getComponent<engine::SpriteRenderer>()->setColor(engine::colors::clear);
    return o;
}

Object& customerTemplate(World& world, const std::string& character) {
    const std::string art = "GamePlay/Customers/" + character;
    Object& root = world.createTemplate("Customer " + character);
    root.addComponent<engine::SpriteRenderer>(art, 1).setColor(engine::colors::clear);
    hidden(world, "Look", art + " Face", at(kFaceAt), 1, &root);
    hidden(world, "Cross Look", art + " Cross", at(kFaceAt), 2, &root);
    hidden(world, "Sparkles", "GamePlay/Customers/Sparkles", at(kFaceAt), 3, &root);
    Object& bubble = hidden(world, "Order", "GamePlay/Customers/Bubble", kBubbleAt, 2, &root);
    hidden(world, "Ordered Dish", "GamePlay/Salad Dishes/1", kDishInBubbleAt, 3, &bubble);
    hidden(world, "Patience", "GamePlay/Customers/Patience", at(kBarAt), 4, &bubble, kBarSize);
    hidden(world, "Warning", "GamePlay/Customers/Warning", kWarningAt, 5, &root);
    return root;
}

/// Slats on the belt, sliding right. They repeat every kSlatStep, and the slide is a whole number
/// of steps long, so the restart of the slide cannot be seen.
void slidingBelt(World& world) {
    constexpr float kSlide = TableMove::kSlideTo.x;
    constexpr int kSteps = 14;
    constexpr float kSlatStep = kSlide / kSteps;
    Object& table = world.create("SlidingTable");
    table.setLocalPosition({0.0f, TableMove::kSlideTo.y, 0.0f});
    // From the far left of the screen at the end of a slide to its far right at the start.
    for (int i = -22; i <= 8; ++i)
        kit::sprite(world, "Slat", "GamePlay/Belt Slat", {static_cast<float>(i) * kSlatStep, -0.042f, 0.0f},
                    kBeltLifeOrder, &table);
    table.addComponent<TableMove>();
}

/// A garland of little lights along the counter's top edge, each blinking on its own, between
/// the candies on the left and the screen's right edge.
void blinkingLights(World& world) {
    constexpr int kLights = 15;
    for (int i = 0; i < kLights; ++i) {
        const bool star = i % 3 == 1;
        Object& light = kit::sprite(world, "Counter Light " + std::to_string(i + 1),
                                    star ? "GamePlay/Star Light" : "GamePlay/Fairy Light",
                                    {-4.2f + 0.9f * static_cast<float>(i), -1.3f, 0.0f}, kBeltLifeOrder);
        light.addComponent<BlinkingEffect>().ChangeClr = i % 2 == 1;
    }
}

}  // namespace

namespace restaurant {

std::vector<engine::Object*> makeCustomerTemplates(engine::World& world) {
    std::vector<engine::Object*> out;
    for (const char* character : kCharacters) out.push_back(&customerTemplate(world, character));
    return out;
}

engine::Object& makeDishTemplate(engine::World& world) {
    Object& dish = world.createTemplate("Dish");
    dish.setTag("Dish");  // none of the salads' tags: an unknown dish is taken by nobody
    dish.addComponent<engine::SpriteRenderer>("GamePlay/Salad Dishes/Garbage", kDishOrder);
    dish.addComponent<engine::Rigidbody2D>(engine::Rigidbody2D::Type::Kinematic, 0.0f);
    dish.addComponent<engine::BoxCollider2D>(Vec2{1.0f, 0.8f}, Vec2{}, true);
    dish.addComponent<DishesMove>();
    dish.addComponent<SaladCollision>();
    return dish;
}

engine::Object& makeCoinTemplate(engine::World& world) {
    Object& coin = world.createTemplate("Coin");
    coin.addComponent<engine::SpriteRenderer>("GamePlay/Coin", 22);
    coin.addComponent<CoinsRemove>();
    coin.addComponent<engine::AudioSource>("Coin Collect");
    return coin;
}

void addCounterLife(engine::World& world) {
    // Past the last place and off the screen's right edge, so a dish nobody took rides out of
    // sight before it goes.
    Object& end = world.create("AllDestroy");
    end.setLocalPosition({11.5f, kBeltY, 0.0f});
    end.addComponent<engine::BoxCollider2D>(Vec2{1.6f, 1.6f}, Vec2{}, true);
    end.addComponent<AllDestroy>();
    slidingBelt(world);
    blinkingLights(world);
}

}  // namespace restaurant
