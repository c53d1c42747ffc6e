#include "scenes/TutorialScene.h"

#include "frontend/AnimationComplete.h"
#include "frontend/DemoScene.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "scenes/CounterSoundArt.h"
#include "scenes/SceneKit.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using Kind = engine::ArtLayer::Kind;

// Pictures shared with the restaurant.
constexpr const char* kCustomer = "GamePlay/Customers/Sunny";
constexpr const char* kFirstDish = "GamePlay/Salad Dishes/1";
constexpr const char* kWrongDish = "GamePlay/Salad Dishes/Garbage";
constexpr const char* kCoin = "GamePlay/Coin";
std::string ingredient(char code) { return std::string("GamePlay/Ingredients/") + code; }

/// A tutorial button: disabled until its step comes, except where the scene says otherwise.
Object& stepButton(World& world, const char* name, std::string picture, Vec3 at, Vec2 size, DemoScene& demo,
                   void (DemoScene::*step)(), Object* parent = nullptr, const char* caption = "") {
    Object& b = kit::button(world, name, std::move(picture), at, size, &demo,
                            step ? std::function<void()>([&demo, step] { (demo.*step)(); }) : std::function<void()>{},
                            parent, caption, 0.32f);
    b.getComponent<engine::Button>()->setEnabled(false);
    return b;
}

/// A world position inside a panel, given as the point the hand will point at.
Vec3 inside(const Object& panel, Vec3 world) { return world - panel.position(); }

}  // namespace

void buildTutorial(World& world) {
    // --- Objects ------------------------------------------------------------------------------
    kit::camera(world);
    kit::sprite(world, "Wall", "Tutorial/Wall", {0, 1.6f, 0}, -10, nullptr, {17.8f, 6.8f});
    kit::sprite(world, "Counter", "Tutorial/Counter", {0, -0.9f, 0}, -5, nullptr, {17.8f, 1.3f});
    kit::sprite(world, "Kitchen", "Tutorial/Kitchen", {0, -3.3f, 0}, -6, nullptr, {17.8f, 3.4f});
    for (const char* name : {"Customer1", "Customer2"}) kit::sprite(world, name, kCustomer, {-10.0f, 0.78f, 0}, 2);
    Object& bubble = kit::sprite(world, "Dish", "Tutorial/Bubble", {1.2f, 2.4f, 0}, 3);
    kit::sprite(world, "BubbleDish", kFirstDish, {0, 0.05f, 0}, 4, &bubble, {0.9f, 0.9f});
    Object& bubble2 = kit::sprite(world, "Dish2Bubble", "Tutorial/Bubble", {1.2f, 2.4f, 0}, 3);
    kit::sprite(world, "BubbleDish2", kFirstDish, {0, 0.05f, 0}, 4, &bubble2, {0.9f, 0.9f});
    kit::sprite(world, "Dish1", kFirstDish, {-9.08f, -0.64f, 0}, 5);
    kit::sprite(world, "Dish2", kWrongDish, {-9.08f, -0.64f, 0}, 5);
    for (int i = 1; i <= 3; ++i) {
        const char code = "ACH"[i - 1];
        Object& slot = kit::sprite(world, "OrderIterm" + std::to_string(i), ingredient(code),
                                   {-5.15f + 0.75f * static_cast<float>(i), -2.95f, 0}, 6, nullptr, {0.6f, 0.6f});
        slot.getComponent<engine::SpriteRenderer>()->setColor(engine::colors::clear);
    }

    Object& controller = world.create("DemoScene");
    DemoScene& demo = controller.addComponent<DemoScene>();

    kit::label(world, "CointCounter", "0", {-7.3f, 3.5f, 0}, 0.6f, nullptr, {2.2f, 0.8f});
    kit::image(world, "CoinIcon", kCoin, {-8.3f, 3.5f, 0}, {0.7f, 0.7f}).getComponent<engine::Image>()->setRaycastTarget(false);

    // The counter's buttons stand where the hand points (its fingertip is its position).
    Object& menu = stepButton(world, "MenuBtn", "Tutorial/BookButton", {1.5f, -2.4f, 0}, {0.9f, 0.8f}, demo,
                              &DemoScene::MenuBtn);
    menu.getComponent<engine::Button>()->setEnabled(true);
    stepButton(world, "OrderBtn", "Tutorial/CartButton", {-0.06f, -2.53f, 0}, {0.9f, 0.8f}, demo, &DemoScene::OrderBtn);
    stepButton(world, "OrderCreatBtn", "Tutorial/CreateButton", {-1.78f, -2.95f, 0}, {0.9f, 0.7f}, demo, nullptr);
    const struct {
        int number;
        char code;
        Vec3 at;
        void (DemoScene::*step)();
    } items[] = {{1, 'A', {2.52f, -1.45f, 0}, &DemoScene::FirstBtn},
                 {3, 'C', {4.02f, -1.45f, 0}, &DemoScene::SecondBtn},
                 {8, 'H', {4.52f, -2.19f, 0}, &DemoScene::ThirdBtn}};
    for (const auto& item : items) {
        const std::string n = std::to_string(item.number);
        Object& b = stepButton(world, ("ItemBtn" + n).c_str(), ingredient(item.code), item.at, {0.7f, 0.7f}, demo,
                               item.step);
        kit::label(world, "Item" + n + "Count", "1", {0.22f, -0.24f, 0}, 0.26f, &b, {0.3f, 0.3f});
    }
    Object& coins = stepButton(world, "CoinsBtn", kCoin, {0.41f, -0.26f, 0}, {0.8f, 0.8f}, demo, &DemoScene::CoinsRem);
    coins.getComponent<engine::Image>()->setColor(engine::colors::clear);

    // Panels, drawn over the counter in this order.
    Object& book = kit::panel(world, "NoteBook", "Tutorial/Book", {-2.6f, 0.0f, 0}, {7.0f, 6.6f});
    kit::image(world, "RecipeDish", kFirstDish, {-1.6f, 1.3f, 0}, {2.0f, 2.0f}, &book);
    for (int i = 0; i < 3; ++i)
        kit::image(world, std::string("RecipeIngredient") + "ACH"[i], ingredient("ACH"[i]),
                   {-3.1f + 1.5f * static_cast<float>(i), -1.1f, 0}, {1.1f, 1.1f}, &book);
    stepButton(world, "BackBtn", "Tutorial/BackButton", inside(book, {0.5f, -3.0f, 0}), {0.8f, 0.6f}, demo,
               &DemoScene::BackBtn, &book);

    Object& shop = kit::panel(world, "PanelPurchse", "Tutorial/Panel", {-0.5f, -0.2f, 0}, {6.0f, 4.6f});
    kit::label(world, "ShopTitle", "More food", {0, 1.8f, 0}, 0.45f, &shop);
    Object& buy = stepButton(world, "ListBtn1", "Tutorial/BuyTile", inside(shop, {-1.56f, 0.76f, 0}), {1.2f, 1.1f},
                             demo, &DemoScene::OrderPanelOpen, &shop);
    kit::image(world, "BuyIngredient", ingredient('A'), {0, 0.12f, 0}, {0.7f, 0.7f}, &buy)
        .getComponent<engine::Image>()->setRaycastTarget(false);
    kit::label(world, "BuyPrice", "5", {0, -0.4f, 0}, 0.28f, &buy, {1.0f, 0.3f});
    stepButton(world, "Back2Btn", "Tutorial/BackButton", inside(shop, {0.84f, -1.61f, 0}), {1.0f, 0.7f}, demo,
               &DemoScene::PanelBackBtn, &shop);

    Object& wrong = kit::panel(world, "FaslseFoodText", "Tutorial/Panel", {0, 0.3f, 0}, {6.0f, 3.6f});
    kit::label(world, "WrongText", "Oops! That is not what\nthe customer asked for.", {0, 0.6f, 0}, 0.45f, &wrong,
               {5.4f, 1.6f});
    stepButton(world, "TextBackBtn", "Tutorial/OkButton", inside(wrong, {0.83f, -1.38f, 0}), {1.2f, 0.6f}, demo,
               &DemoScene::TextBoxBack, &wrong, "OK");

    Object& ending = kit::panel(world, "FInalTextANim", "Tutorial/Shade", {0, 0, 0}, {17.8f, 10.0f});
    Object& finalText = kit::label(world, "FinalText", "Well done!\nNow run the salad bar!", {0, 0, 0}, 0.9f,
                                   &ending, {12.0f, 3.0f}, {1, 1, 1, 1});
    auto& closing = finalText.addComponent<engine::Animator>();
    auto& next = finalText.addComponent<AnimationComplete>();
    engine::AnimationState grow{"FinalTextAnim", 2.0f};
    grow.animatesScale = true;
    grow.keys = {{0.0f, {0.3f, 0.3f, 1}}, {0.6f, {1.1f, 1.1f, 1}}, {1.0f, {1, 1, 1}}, {2.0f, {1, 1, 1}}};
    grow.onEnd = [&next] { next.NextScene(); };
    closing.addState(std::move(grow));
    closing.setEnabled(false);

    Object& handRoot = world.create("HandRoot");
    kit::sprite(world, "Hand", "Tutorial/Hand", {0, 0, 0}, engine::kOverlaySortingOrder, &handRoot);

    addTutorialSounds(world);

    // --- Bindings -----------------------------------------------------------------------------
    demo.Dish = &bubble;
    demo.Dish2 = &bubble2;
    demo.NoteBook = &book;
    demo.PanelPurchse = &shop;
    demo.FaslseFoodText = &wrong;
    demo.FInalTextANim = &ending;
}

void addTutorialArt(World& world) {
    using namespace kit;
    auto& r = world.resources();
    r.addSprite("Tutorial/Wall", {{17.8f, 6.8f}, {shapeLayer(Kind::Rect, {0.99f, 0.91f, 0.78f, 1}, {17.8f, 6.8f})}});
    r.addSprite("Tutorial/Counter", {{17.8f, 1.3f},
                                     {shapeLayer(Kind::Rect, palette::wood, {17.8f, 1.3f}),
                                      shapeLayer(Kind::Rect, palette::darkWood, {17.8f, 0.18f}, {0, 0.56f})}});
    r.addSprite("Tutorial/Kitchen", {{17.8f, 3.4f}, {shapeLayer(Kind::Rect, {0.86f, 0.93f, 0.84f, 1}, {17.8f, 3.4f})}});
    r.addSprite("Tutorial/Bubble", {{1.3f, 1.3f}, {shapeLayer(Kind::Ellipse, {1, 1, 1, 1}, {1.3f, 1.2f}, {}, 0.04f)}});
    r.addSprite("Tutorial/Book", {{7.0f, 6.6f},
                                  {shapeLayer(Kind::RoundRect, {0.55f, 0.33f, 0.2f, 1}, {7.0f, 6.6f}),
                                   shapeLayer(Kind::RoundRect, palette::cream, {6.5f, 6.1f})}});
    r.addSprite("Tutorial/Panel", {{6.0f, 4.6f}, {shapeLayer(Kind::RoundRect, palette::cream, {6.0f, 4.6f}, {}, 0.06f)}});
    r.addSprite("Tutorial/Shade", {{17.8f, 10.0f}, {shapeLayer(Kind::Rect, {0.15f, 0.3f, 0.2f, 0.85f}, {17.8f, 10})}});
    r.addSprite("Tutorial/BookButton", tile(palette::berry, {0.9f, 0.8f}, "\U0001F4D6"));
    r.addSprite("Tutorial/CartButton", tile(palette::sky, {0.9f, 0.8f}, "\U0001F6D2"));
    r.addSprite("Tutorial/CreateButton", tile(palette::leaf, {0.9f, 0.7f}, "\U0001F957"));
    r.addSprite("Tutorial/BackButton", tile(palette::tomato, {0.8f, 0.6f}, "\u21A9\uFE0F"));
    r.addSprite("Tutorial/OkButton", tile(palette::leaf, {1.2f, 0.6f}));
    r.addSprite("Tutorial/BuyTile", tile({1, 1, 1, 1}, {1.2f, 1.1f}));
    // The fingertip sits at the hand's position: the glyph hangs below it.
    r.addSprite("Tutorial/Hand", {{2.4f, 2.4f}, {emojiLayer("\U0001F446", {1.1f, 1.1f}, {0.1f, -0.6f})}});
}
