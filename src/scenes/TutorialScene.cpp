#include "scenes/TutorialScene.h"

#include <algorithm>
#include <utility>

#include "frontend/AnimationComplete.h"
#include "frontend/DemoScene.h"
#include "frontend/PanelShade.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "scenes/CounterSoundArt.h"
#include "scenes/MiniGameArt.h"
#include "scenes/SceneKit.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using engine::ArtLayer;
using Kind = ArtLayer::Kind;

// Pictures shared with the restaurant.
constexpr const char* kCustomer = "GamePlay/Customers/Sunny";
constexpr const char* kFirstDish = "GamePlay/Salad Dishes/1";
constexpr const char* kWrongDish = "GamePlay/Salad Dishes/Garbage";
constexpr const char* kCoin = "GamePlay/Coin";
std::string ingredient(char code) { return std::string("GamePlay/Ingredients/") + code; }

// At least 48 px on a phone (39 px a unit) and the room between that a finger needs.
constexpr Vec2 kIngredient{1.25f, 1.25f};
constexpr Vec2 kFingerButton{1.3f, 1.3f};
constexpr const char* kWrongText = "Oops! That is not what\nthe customer asked for.";
constexpr const char* kFinalText = "Well done!\nNow run the salad bar!";
// The texts said aloud, for a child who cannot read them yet.
constexpr const char* kSayWrongDish = "SayWrongDish";
constexpr const char* kSayWellDone = "SayWellDone";

/// A tutorial button: disabled until its step comes, except where the scene says otherwise.
Object& stepButton(World& world, const char* name, std::string picture, Vec3 at, Vec2 size, DemoScene& demo,
                   void (DemoScene::*step)(), Object* parent = nullptr, const char* caption = "") {
    Object& b = kit::button(world, name, std::move(picture), at, size, &demo,
                            step ? std::function<void()>([&demo, step] { (demo.*step)(); }) : std::function<void()>{},
                            parent, caption, 0.4f);
    b.getComponent<engine::Button>()->setEnabled(false);
    return b;
}

Object& caption(World& world, std::string name, std::string text, Vec3 at, float size, Object& parent,
                Vec2 box = {4, 0.8f}) {
    Object& o = kit::label(world, std::move(name), std::move(text), at, size, &parent, box);
    o.getComponent<engine::Text>()->setRaycastTarget(false);
    return o;
}

/// The shade's voice: says `clip` as its panel comes up.
void speaks(Object& shade, const char* clip) {
    shade.getComponent<PanelShade>()->voice = &shade.addComponent<engine::AudioSource>(clip, 1.0f);
}

/// A world position inside a panel, given as the point the hand will point at.
Vec3 inside(const Object& panel, Vec3 world) { return world - panel.position(); }

}  // namespace

void buildTutorial(World& world) {
    // --- The room: the restaurant's wall, counter and belt ------------------------------------
    kit::camera(world);
    kit::sprite(world, "Wall", "GamePlay/Wall", {0, 0, 0}, -20);
    kit::sprite(world, "Counter", "GamePlay/Counter", {0, -2.9f, 0}, -10);
    kit::sprite(world, "Belt", "GamePlay/Belt", {0, -0.625f, 0}, -5);
    for (const char* name : {"Customer1", "Customer2"}) kit::sprite(world, name, kCustomer, {-10.0f, 0.78f, 0}, 2);
    Object& bubble = kit::sprite(world, "Dish", "Tutorial/Bubble", {1.2f, 2.4f, 0}, 3);
    kit::sprite(world, "BubbleDish", kFirstDish, {0, 0.05f, 0}, 4, &bubble, {0.9f, 0.9f});
    Object& bubble2 = kit::sprite(world, "Dish2Bubble", "Tutorial/Bubble", {1.2f, 2.4f, 0}, 3);
    kit::sprite(world, "BubbleDish2", kFirstDish, {0, 0.05f, 0}, 4, &bubble2, {0.9f, 0.9f});
    kit::sprite(world, "Dish1", kFirstDish, {-9.08f, -0.64f, 0}, 5);
    kit::sprite(world, "Dish2", kWrongDish, {-9.08f, -0.64f, 0}, 5);
    // The room's side walls: the dishes wait behind the kitchen hatch in the left one and a served
    // customer leaves through the door in the right one, so neither stands cut by the screen's edge.
    kit::sprite(world, "KitchenWall", "Tutorial/KitchenWall", {-8.3f, 0, 0}, 8);
    kit::sprite(world, "DoorWall", "Tutorial/DoorWall", {8.3f, 0, 0}, 8);

    // The ticket the three ingredients go on.
    kit::sprite(world, "Ticket", "GamePlay/Ticket", {-4.25f, -2.95f, 0}, 2, nullptr, {2.5f, 0.9f});
    for (int i = 1; i <= 3; ++i) {
        const char code = "ACH"[i - 1];
        const Vec3 at{-5.75f + 0.75f * static_cast<float>(i), -2.95f, 0};
        kit::sprite(world, "TicketSlot" + std::to_string(i), "GamePlay/Slot", at, 3, nullptr, {0.68f, 0.68f});
        Object& slot = kit::sprite(world, "OrderIterm" + std::to_string(i), ingredient(code), at, 6, nullptr,
                                   {0.6f, 0.6f});
        slot.getComponent<engine::SpriteRenderer>()->setColor(engine::colors::clear);
    }

    Object& controller = world.create("DemoScene");
    DemoScene& demo = controller.addComponent<DemoScene>();

    kit::decor(world, "CoinPill", "UI/Pill", {-7.5f, 3.5f, 0}, {2.6f, 0.8f});
    kit::label(world, "CointCounter", "0", {-7.3f, 3.5f, 0}, 0.6f, nullptr, {2.2f, 0.8f});
    kit::decor(world, "CoinIcon", kCoin, {-8.3f, 3.5f, 0}, {0.7f, 0.7f});

    // The counter's buttons: each holds (or, the book's, all but touches) the point the hand shows
    // for it, so the hand always lands on the button it means; each is a finger's size with room
    // between, the book's close button included.
    Object& menu = stepButton(world, "MenuBtn", "Tutorial/BookButton", {1.8f, -2.95f, 0}, {1.4f, 1.3f}, demo,
                              &DemoScene::MenuBtn);
    menu.getComponent<engine::Button>()->setEnabled(true);
    stepButton(world, "OrderBtn", "Tutorial/CartButton", {0.0f, -2.95f, 0}, kFingerButton, demo, &DemoScene::OrderBtn);
    stepButton(world, "OrderCreatBtn", "Tutorial/CreateButton", {-1.9f, -2.95f, 0}, {2.0f, 1.3f}, demo, nullptr);
    const struct {
        int number;
        char code;
        Vec3 at;
        void (DemoScene::*step)();
    } items[] = {{1, 'A', {2.55f, -1.35f, 0}, &DemoScene::FirstBtn},
                 {3, 'C', {4.06f, -1.25f, 0}, &DemoScene::SecondBtn},
                 {8, 'H', {4.75f, -2.775f, 0}, &DemoScene::ThirdBtn}};
    for (const auto& item : items) {
        const std::string n = std::to_string(item.number);
        Object& b = stepButton(world, ("ItemBtn" + n).c_str(), ingredient(item.code), item.at, kIngredient, demo,
                               item.step);
        kit::label(world, "Item" + n + "Count", "1", {0.3f, -0.32f, 0}, 0.28f, &b, {0.4f, 0.34f});
    }
    Object& coins = stepButton(world, "CoinsBtn", kCoin, {0.41f, -0.26f, 0}, kFingerButton, demo, &DemoScene::CoinsRem);
    coins.getComponent<engine::Image>()->setColor(engine::colors::clear);

    // Panels, drawn over the counter in this order, each over its own shade. The book and the
    // restock panel are drawn by their shade's card; their own pictures are clear.
    Object& bookShade = kit::shade(world, "NoteBookShade", {0, 0, 0}, {9.6f, 7.0f}, "UI/Card/Book");
    kit::decor(world, "RecipePage", "GamePlay/Book/Page", {0, 0.25f, 0}, {8.2f, 5.6f}, &bookShade);
    caption(world, "RecipeTitle", "Salad 1", {0, 2.55f, 0}, 0.55f, bookShade);
    for (const float x : {-0.875f, 0.875f}) caption(world, "RecipePlus", "+", {x, -1.2f, 0}, 0.6f, bookShade, {0.5f, 0.8f});
    Object& book = kit::panel(world, "NoteBook", "Tutorial/Book", {-2.6f, 0.0f, 0}, {7.0f, 6.6f});
    kit::beneath(bookShade, book);
    kit::image(world, "RecipeDish", kFirstDish, inside(book, {0, 0.9f, 0}), {2.4f, 2.0f}, &book);
    for (int i = 0; i < 3; ++i)
        kit::image(world, std::string("RecipeIngredient") + "ACH"[i], ingredient("ACH"[i]),
                   inside(book, {-1.75f + 1.75f * static_cast<float>(i), -1.2f, 0}), {1.2f, 1.2f}, &book);
    stepButton(world, "BackBtn", "Tutorial/BackButton", inside(book, {0.24f, -2.85f, 0}), kFingerButton, demo,
               &DemoScene::BackBtn, &book);

    Object& shopShade = kit::shade(world, "PanelPurchseShade", {0, -0.2f, 0}, {7.4f, 5.0f}, "UI/Card/Order");
    Object& shop = kit::panel(world, "PanelPurchse", "Tutorial/Panel", {-0.5f, -0.2f, 0}, {6.0f, 4.6f});
    kit::beneath(shopShade, shop);
    kit::label(world, "ShopTitle", "More food", inside(shop, {0, 1.75f, 0}), 0.55f, &shop);
    Object& buy = stepButton(world, "ListBtn1", "Tutorial/BuyTile", inside(shop, {-1.56f, 0.5f, 0}), {1.6f, 1.9f},
                             demo, &DemoScene::OrderPanelOpen, &shop);
    kit::decor(world, "BuyIngredient", ingredient('A'), {0, 0.25f, 0}, {1.1f, 1.1f}, &buy);
    kit::label(world, "BuyPrice", "5", {0.25f, -0.6f, 0}, 0.4f, &buy, {0.7f, 0.5f});
    stepButton(world, "Back2Btn", "Tutorial/BackButton", inside(shop, {1.0f, -1.65f, 0}), kFingerButton, demo,
               &DemoScene::PanelBackBtn, &shop);

    Object& wrongShade = kit::shade(world, "FaslseFoodTextShade", {0, 0.2f, 0}, {7.6f, 4.4f}, "UI/Card/Result");
    Object& wrong = kit::panel(world, "FaslseFoodText", "Tutorial/Panel", {0, 0.3f, 0}, {6.0f, 3.6f});
    speaks(kit::beneath(wrongShade, wrong), kSayWrongDish);
    kit::label(world, "WrongText", kWrongText, {0, 0.6f, 0}, 0.5f, &wrong, {6.6f, 1.8f});
    stepButton(world, "TextBackBtn", "Tutorial/OkButton", inside(wrong, {0.6f, -1.25f, 0}), {2.2f, 1.3f}, demo,
               &DemoScene::TextBoxBack, &wrong, "OK");

    Object& ending = kit::panel(world, "FInalTextANim", "Tutorial/Shade", {0, 0, 0}, {17.8f, 10.0f});
    Object& endingVoice = world.create("FInalTextANimVoice");
    endingVoice.addComponent<PanelShade>().panel = &ending;  // the ending brings its own shade
    speaks(endingVoice, kSayWellDone);
    Object& finalText = kit::label(world, "FinalText", kFinalText, {0, 0, 0}, 0.9f, &ending, {12.0f, 3.0f}, {1, 1, 1, 1});
    auto& closing = finalText.addComponent<engine::Animator>();
    auto& next = finalText.addComponent<AnimationComplete>();
    engine::AnimationState grow{"FinalTextAnim", 2.0f};
    grow.animatesScale = true;
    grow.keys = {{0.0f, {0.3f, 0.3f, 1}}, {0.6f, {1.1f, 1.1f, 1}}, {1.0f, {1, 1, 1}}, {2.0f, {1, 1, 1}}};
    grow.onEnd = [&next] { next.NextScene(); };
    closing.addState(std::move(grow));
    closing.setEnabled(false);

    // A way out at hand over every panel, as the back key is.
    kit::button(world, "HomeBtn", "MiniGameUI/Home", {8.0f, 3.9f, 0}, kHomeButton, &demo, [d = &demo] { d->HomeBtn(); });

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
    // The counter's buttons look as the restaurant's do.
    for (const auto& [tutorial, restaurant] : {std::pair{"Tutorial/BookButton", "UI/RecipeBook"},
                                               std::pair{"Tutorial/CartButton", "UI/OrderPanel"},
                                               std::pair{"Tutorial/CreateButton", "UI/Create"},
                                               std::pair{"Tutorial/BackButton", "UI/Close"}})
        r.addSprite(tutorial, engine::SpriteDef(r.sprite(restaurant)));
    r.addSprite("Tutorial/OkButton", tile(palette::leaf, {2.2f, 1.3f}));
    r.addSprite("Tutorial/BuyTile", {{1.6f, 1.9f},
                                     {shapeLayer(Kind::RoundRect, {1, 1, 1, 1}, {1.6f, 1.9f}, {}, 0.04f),
                                      emojiLayer("\U0001FA99", {0.45f, 0.45f}, {-0.3f, -0.6f})}});
    // An order bubble with its tail pointing down at the customer.
    engine::SpriteDef bubble{{1.3f, 1.3f}, {shapeLayer(Kind::Triangle, {1, 1, 1, 1}, {0.34f, 0.24f}, {0, -0.53f})}};
    bubble.layers.back().rotation = 180.0f;
    bubble.layers.push_back(shapeLayer(Kind::RoundRect, {1, 1, 1, 1}, {1.3f, 1.1f}, {0, 0.1f}, 0.05f, palette::darkWood));
    r.addSprite("Tutorial/Bubble", bubble);
    // The book and the restock panel are drawn by the cards beneath them.
    r.addSprite("Tutorial/Book", {{7.0f, 6.6f}, {}});
    r.addSprite("Tutorial/Panel", {{6.0f, 4.6f}, {}});
    r.addSprite("Tutorial/Shade", {{17.8f, 10.0f}, {shapeLayer(Kind::Rect, {0.15f, 0.3f, 0.2f, 0.85f}, {17.8f, 10})}});
    const auto sideWall = [](ArtLayer opening) {
        const Vec2 size{1.6f, 10.0f};  // reaching past the screen, so its rim is never seen
        return engine::SpriteDef{size,
                                 {shapeLayer(Kind::Rect, {0.93f, 0.82f, 0.66f, 1}, size),
                                  shapeLayer(Kind::Rect, palette::wood, {size.x, 4.0f}, {0, -3.0f}),
                                  shapeLayer(Kind::Rect, palette::darkWood, {size.x, 0.18f}, {0, -1.09f}),
                                  std::move(opening)}};
    };
    // The hatch and the door sit inward of the screen's edge, where only plain wall goes on.
    engine::SpriteDef kitchen = sideWall(shapeLayer(Kind::RoundRect, palette::darkWood, {1.15f, 1.5f}, {0.15f, -0.35f}));
    kitchen.layers.push_back(shapeLayer(Kind::RoundRect, {0.3f, 0.2f, 0.12f, 1}, {0.9f, 1.25f}, {0.15f, -0.35f}));
    r.addSprite("Tutorial/KitchenWall", kitchen);
    engine::SpriteDef door =
        sideWall(shapeLayer(Kind::RoundRect, palette::wood, {1.1f, 2.9f}, {-0.15f, 0.75f}, 0.06f, palette::darkWood));
    door.layers.push_back(shapeLayer(Kind::Ellipse, palette::sun, {0.2f, 0.2f}, {-0.45f, 0.65f}));
    r.addSprite("Tutorial/DoorWall", door);
    // The fingertip sits at the hand's position: the glyph hangs below it.
    r.addSprite("Tutorial/Hand", {{2.4f, 2.4f}, {emojiLayer("\U0001F446", {1.1f, 1.1f}, {0.1f, -0.6f})}});

    for (const auto& [clip, text] : {std::pair{kSayWrongDish, kWrongText}, std::pair{kSayWellDone, kFinalText}}) {
        engine::SoundDef speech;
        speech.kind = engine::SoundDef::Kind::Speech;
        speech.text = text;
        std::replace(speech.text.begin(), speech.text.end(), '\n', ' ');  // said as one sentence
        r.addSound(clip, speech);
    }
}
