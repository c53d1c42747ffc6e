// A restaurant counter in miniature for the customer and serving tests: the four places, the
// shift controller with the real customer, dish and coin templates, the end-of-belt zone, the
// counter's labels and progress bar, and three candies. No camera, so pointer positions are world
// points as they are.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/BtnLevel.h"
#include "kitchen/BarFilling.h"
#include "platform/BoxCollider2D.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"
#include "scenes/RestaurantTemplates.h"
#include "scenes/SceneKit.h"

namespace countertest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPlaceX[4] = {-4.2f, -1.4f, 1.4f, 4.2f};
constexpr float kBeltY = -0.625f;

struct CounterOptions {
    int level = 2;         ///< the level played ("ActiveLevel")
    int highestLevel = 2;  ///< "level"
    std::uint64_t seed = 1;
};

class Counter {
public:
    explicit Counter(CounterOptions options = {}) : world(options.seed) {
        world.prefs().setInt(keys::level, options.highestLevel);
        world.prefs().setInt(keys::activeLevel, options.level);
        GamePlay::CollectedCoinsCount = 0;
        GamePlay::CustomerDone = 0;
        GamePlay::CustomerMiss = 0;
        GamePlay::LessThenHalfBar = 25;
        GamePlay::GraterThenHalfBar = 30;
        // Targets out of reach, so no shift ends while a test plays with the counter.
        BtnLevel::TotalCoins = 1000000;
        BtnLevel::PassCustomer = 1000000;
        BtnLevel::TotleCustomer = 1000000;
        restaurant::addCustomerArt(world);
        for (int i = 0; i < 4; ++i) {
            places[i] = &world.create("P" + std::to_string(i + 1));
            places[i]->setPosition({kPlaceX[i], 0.78f, 0.0f});
        }
        for (const char* name : {"AngryCount", "HappyCount", "Coins", "TargetPoint"})
            kit::label(world, name, "0", {0, 4.5f, 0}, 0.4f);
        kit::image(world, "FillingBar", "", {0, 4.5f, 0}, {3, 0.3f})
            .getComponent<engine::Image>()
            ->setFillAmount(0);
        for (int i = 0; i < 3; ++i) {
            engine::Object& candy = kit::sprite(world, "Candy " + std::to_string(i + 1), "GamePlay/Candies/1",
                                                {-6.0f + 1.2f * static_cast<float>(i), -2.5f, 0.0f}, 7);
            candy.addComponent<engine::BoxCollider2D>(engine::Vec2{0.9f, 0.9f});
        }
        restaurant::addCounterLife(world);
        dishTemplate = &restaurant::makeDishTemplate(world);
        engine::Object& controller = world.create("GamePlay");
        gamePlay = &controller.addComponent<GamePlay>();
        for (engine::Object* t : restaurant::makeCustomerTemplates(world)) gamePlay->Customers.push_back(t);
        gamePlay->GenerateCoins = &restaurant::makeCoinTemplate(world);
        gamePlay->MyDishGenerate = dishTemplate;
        gamePlay->LevelBase = options.level;
        for (int i = 0; i < 4; ++i) gamePlay->CustomersPlaces[i] = places[i];
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    /// Starts the customers coming and plays until all four first ones sit at their places.
    void seatFirstFour() {
        gamePlay->items();
        for (int i = 0; i < 900 && gamePlay->d < 4; ++i) world.step(kFrame);
    }

    engine::Object* seated(int place) const { return places[place]->child(0); }

    /// A dish as the kitchen makes one: from the dish template, tagged with its salad.
    engine::Object& dish(const std::string& tag, float x) {
        engine::Object& d = world.instantiate(*dishTemplate, {x, kBeltY, 0.0f});
        d.setTag(tag);
        return d;
    }

    /// Makes a seated customer order `salad` with its patience bar held still at `width`.
    static void order(engine::Object& customer, int salad, float width, bool barRuns = false) {
        customer.setTag("Salad" + std::to_string(salad));
        customer.child(3)->child(0)->getComponent<engine::SpriteRenderer>()->setSprite(
            LevelTable::dishPicturePath(salad));
        bar(customer).setSize({width, 0.16f});
        customer.child(3)->getComponent<BarFilling>()->BarStoper = barRuns;
    }
    static engine::SpriteRenderer& bar(engine::Object& customer) {
        return *customer.child(3)->child(1)->getComponent<engine::SpriteRenderer>();
    }
    static engine::Color colorOf(engine::Object* o) {
        return o->getComponent<engine::SpriteRenderer>()->color();
    }

    std::string text(const char* label) const {
        return world.find(label)->getComponent<engine::Text>()->text();
    }

    /// Presses the primary pointer at a world point in one frame and releases it in the next.
    void tap(float x, float y) {
        world.input().queuePointerDown({x, y});
        world.input().queuePointerUp();
        frames(2);
    }

    engine::World world;
    engine::Object* places[4] = {};
    engine::Object* dishTemplate = nullptr;
    GamePlay* gamePlay = nullptr;
};

}  // namespace countertest
