/*
 * Assembles the salad bar scene from the helpers in SceneKit, with one GamePlay component as the
 * hub. buildRestaurant creates that component first, because the counter, HUD and panel buttons
 * bind their presses to it, and then stores the finished panels and templates back into its
 * fields. The ingredient buttons are built before the order panel, which receives them as an array
 * so that each restock button refills its counterpart on the counter. UI is drawn in creation
 * order, so the sequence of calls also decides what covers what. The two dresses read label texts
 * from the panels they decorate to choose which look to show.
 */
#include "scenes/RestaurantScene.h"

#include <array>
#include <string>

#include "frontend/BackKeyPress.h"
#include "frontend/PanelShade.h"
#include "kitchen/OrderBtn.h"
#include "kitchen/PanelDress.h"
#include "kitchen/SaladsIngredients.h"
#include "platform/Animator.h"
#include "platform/Book.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "rules/LevelTable.h"
#include "scenes/CounterSoundArt.h"
#include "scenes/RestaurantArt.h"
#include "scenes/RestaurantTemplates.h"
#include "scenes/SceneKit.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Slightly wider than the camera's 17.78 units, so a shade of this size leaves no uncovered strip
// at the sides.
constexpr Vec2 kScreen{17.8f, 10.0f};
constexpr std::array<float, 4> kPlaceX{-4.2f, -1.4f, 1.4f, 4.2f};
constexpr float kCustomerY = 0.78f;
// RestaurantTemplates.cpp has its own constant with this value for the object at the belt's end.
// Change both together, or the belt picture and that object no longer line up.
constexpr float kBeltY = -0.625f;
// Shared by the ticket and the upper row of ingredient buttons, so moving one moves the other.
constexpr float kTicketY = -2.2f;
// Shared by the lower ingredient row and the create and clear buttons. It lies 1.48 below the
// upper row, the same as the column step, so the ingredient grid is evenly spaced.
constexpr float kLowerRowY = -3.68f;
constexpr Vec2 kButton{1.26f, 1.26f};
constexpr Vec2 kTab{1.45f, 1.25f};
// A finger's target round a small thing that is dragged: at least 48 px on a phone's 39 px a unit.
constexpr Vec2 kTouch{1.25f, 1.25f};

// Adds no separator: "P" and 1 give "P1", while "Candy " needs its own trailing space to give
// "Candy 1". Some of these names are looked up elsewhere, so the spacing matters.
std::string numbered(const char* name, int n) {
    return name + std::to_string(n);
}

using kit::decor;

/// A hidden panel: a shade over the whole screen (so nothing beneath takes a press) with its card.
Object& panel(World& w, const char* name, const char* card, Vec3 cardAt, Vec2 cardSize) {
    // The shade is the panel's root and sits at the origin, so positions given to its children
    // read as plain screen positions.
    Object& shade = kit::panel(w, name, "UI/Shade", {0, 0, 0}, kScreen);
    // The card must be the first child. Content added later is then drawn over it, and
    // buildRestaurant fetches the result card with child(0).
    kit::image(w, std::string(name) + "Card", card, cardAt, cardSize, &shade);
    return shade;
}

// --- The room and the counter ------------------------------------------------------------------

void addRoom(World& w) {
    // The sorting orders -20, -10 and -5 stack wall, counter and belt from back to front. They
    // stay below zero so that candies, ticket and customers, which use positive orders, are drawn
    // in front.
    kit::sprite(w, "Wall", "GamePlay/Wall", {0, 0, 0}, -20);
    kit::sprite(w, "Counter", "GamePlay/Counter", {0, -2.9f, 0}, -10);
    kit::sprite(w, "Belt", "GamePlay/Belt", {0, kBeltY, 0}, -5);
    // The places are bare named nodes without a picture; they only mark positions. Names count
    // from 1 and the array from 0, so "P3" takes kPlaceX[2], which is 1.4.
    for (int i = 1; i <= 4; ++i) w.create(numbered("P", i)).setLocalPosition({kPlaceX[i - 1], kCustomerY, 0});
}

void addCandies(World& w) {
    for (int i = 1; i <= 3; ++i) {
        // Gives -8.25, -6.79 and -5.33. The step of 1.46 is wider than the 1.25 touch target, so
        // neighbouring targets stay 0.21 apart and a finger cannot land on two candies.
        const float x = -9.71f + 1.46f * static_cast<float>(i);
        Object& candy = kit::sprite(w, numbered("Candy ", i), numbered("GamePlay/Candies/", i),
                                    {x, -1.45f, 0}, 5, nullptr, {0.8f, 0.8f});
        // The collider keeps the size of the picture, 0.8, and only the touch area is enlarged.
        // Widening the collider itself would also change what the candy overlaps while it is
        // dragged.
        candy.addComponent<engine::BoxCollider2D>(Vec2{0.8f, 0.8f}, Vec2{}, true).setTouchSize(kTouch);
    }
}

void addTicket(World& w) {
    kit::sprite(w, "Ticket", "GamePlay/Ticket", {6.6f, kTicketY, 0}, 2);
    for (int i = 1; i <= 5; ++i) {
        // The five slots run from 4.92 to 8.28, so the third falls on 6.6, the middle of the
        // ticket. Keep both in step when moving either.
        const float x = 4.92f + 0.84f * static_cast<float>(i - 1);
        kit::sprite(w, numbered("TicketSlot", i), "GamePlay/Slot", {x, kTicketY, 0}, 3, nullptr,
                    {0.78f, 0.78f});
        // The item picture lies one order above its slot frame and is a little smaller, so the
        // frame's edge stays visible around it.
        Object& slot = kit::sprite(w, numbered("OrderIterm", i), "GamePlay/Slot", {x, kTicketY, 0}, 4,
                                   nullptr, {0.74f, 0.74f});
        // A clear colour makes the place look empty while the renderer stays there, ready to be
        // given a picture and a visible colour.
        slot.getComponent<engine::SpriteRenderer>()->setColor(engine::colors::clear);
    }
}

/// The twelve ingredient buttons, each passing its own code; child 0 shows its stock.
std::array<OrderBtn*, restaurantArt::ingredientCount> addIngredientButtons(World& w) {
    // Index k - 1 holds the button of ingredient k. The pointers refer to components owned by the
    // world, and addOrderPanel depends on this order.
    std::array<OrderBtn*, restaurantArt::ingredientCount> buttons{};
    for (int k = 1; k <= restaurantArt::ingredientCount; ++k) {
        // Ingredients 1 to 6 fill the upper row and 7 to 12 the lower. For k = 8 the column is 1,
        // so the button stands at x -2.37 in the lower row.
        const int column = (k - 1) % 6;
        const Vec3 at{-3.85f + 1.48f * static_cast<float>(column), k <= 6 ? kTicketY : kLowerRowY, 0};
        // Created without an action, because the OrderBtn that should handle the press can only be
        // added once this object exists. The bind below supplies it.
        Object& b = kit::button(w, numbered("ItemBtn", k), restaurantArt::ingredientPicture(k), at, kButton,
                                nullptr, {});
        // Keep this label the first thing parented to the button, since the stock is read from
        // child 0.
        kit::label(w, numbered("ItemBtnStock", k), "10", {0.36f, -0.38f, 0}, 0.32f, &b, {0.5f, 0.4f});
        OrderBtn& order = b.addComponent<OrderBtn>();
        // The lambda outlives this loop, so it takes the component's address and its own copy of
        // the code string rather than references to locals.
        b.getComponent<engine::Button>()->bind(
            order, [o = &order, code = restaurantArt::ingredientCode(k)] { o->GenerateItemBtn(code); });
        buttons[static_cast<std::size_t>(k - 1)] = &order;
    }
    return buttons;
}

void addCounterButtons(World& w, GamePlay& gp) {
    // Here and in the other buttons that call GamePlay, the action keeps the component's address,
    // so that component must exist for as long as the button can be pressed.
    kit::button(w, "CreatBtn", "UI/Create", {5.7f, kLowerRowY, 0}, {2.5f, 1.3f}, &gp,
                [g = &gp] { g->CreatBtn(); });
    kit::button(w, "OrderRemove", "UI/Clear", {8.0f, kLowerRowY, 0}, {1.5f, 1.3f}, &gp,
                [g = &gp] { g->OrderRemove(); });
    // Under the candies, clear of the fingers that drag them.
    kit::button(w, "OpenOrderPanel", "UI/OrderPanel", {-8.0f, -3.6f, 0}, {1.6f, 1.3f}, &gp,
                [g = &gp] { g->OpenOrderPanel(); });
    kit::button(w, "MenuBtn", "UI/RecipeBook", {-6.15f, -3.6f, 0}, {1.6f, 1.3f}, &gp,
                [g = &gp] { g->MenuBtn(); });
}

// --- HUD ----------------------------------------------------------------------------------------
// Two corner blocks: the customers' order bubbles reach up to the banner strip between them.

void counterPill(World& w, const char* pill, const char* icon, const char* label, const char* text, Vec2 at,
                 float width) {
    // The layout is measured from the pill's left edge: the icon ends 0.75 in and the label's box
    // starts 0.8 in, so they never overlap. For the coins pill, 3.4 wide at x -7.05, the icon is
    // centred at -8.3 and the label spans -7.95 to -5.55. A width must exceed 1.0 to leave the
    // label any room.
    decor(w, pill, "UI/Pill", {at.x, at.y, 0}, {width, 0.75f});
    decor(w, std::string(pill) + "Icon", icon, {at.x - width * 0.5f + 0.45f, at.y, 0}, {0.6f, 0.6f});
    kit::label(w, label, text, {at.x + 0.3f, at.y, 0}, 0.5f, nullptr, {width - 1.0f, 0.7f});
}

void addHud(World& w, GamePlay& gp) {
    counterPill(w, "CoinsPill", "UI/Coin", "Coins", "0", {-7.05f, 3.55f}, 3.4f);
    // The happy and angry pills are 1.7 wide and 1.8 apart, which leaves a gap of 0.1 between them
    // under the wider coins pill.
    counterPill(w, "HappyPill", "UI/Happy", "HappyCount", "0", {-7.95f, 2.7f}, 1.7f);
    counterPill(w, "AngryPill", "UI/Angry", "AngryCount", "0", {-6.15f, 2.7f}, 1.7f);

    counterPill(w, "TimePill", "UI/Clock", "Time", "00:00", {6.3f, 3.55f}, 2.3f);
    kit::button(w, "PauseBtn", "UI/Pause", {8.2f, 3.65f, 0}, {1.3f, 1.3f}, &gp,
                [g = &gp] { g->PauseBtn(); });
    decor(w, "StarIcon", "UI/Star", {5.6f, 2.55f, 0}, {0.55f, 0.55f});
    // Track, fill and number share one centre and are created in that order, so the number stays
    // readable on top. The fill is 0.2 narrower than the track, leaving a rim of 0.1 at each end.
    decor(w, "BarTrack", "UI/BarTrack", {7.3f, 2.55f, 0}, {2.9f, 0.55f});
    // The progress towards the target fills from the left, empty at the start of a shift.
    auto* bar =
        decor(w, "FillingBar", "UI/BarFill", {7.3f, 2.55f, 0}, {2.7f, 0.4f}).getComponent<engine::Image>();
    bar->setFillMethod(engine::Image::Fill::Horizontal);
    bar->setFillAmount(0.0f);
    kit::label(w, "TargetPoint", "0", {7.3f, 2.55f, 0}, 0.4f, nullptr, {1.6f, 0.5f});
}

// --- Panels -------------------------------------------------------------------------------------

/// Restock buttons "OrderItem1".."OrderItem12", each refilling the ingredient button of its number.
Object& addOrderPanel(World& w, GamePlay& gp,
                      const std::array<OrderBtn*, restaurantArt::ingredientCount>& stock) {
    // The panel's buttons are created after the card and parented to the shade, so they are drawn
    // over the card and appear and vanish with the panel.
    Object& p = panel(w, "OrderPanel", "UI/Card/Order", {0, -0.2f, 0}, {15.0f, 7.6f});
    kit::label(w, "OrderPanelTitle", "Buy more ingredients", {0, 2.9f, 0}, 0.6f, &p, {10.0f, 0.8f});
    kit::button(
        w, "CloseOrderPanel", "UI/Close", {6.75f, 2.9f, 0}, {1.3f, 1.3f}, &gp,
        [g = &gp] { g->CloseOrderPanel(); }, &p);
    for (int k = 1; k <= restaurantArt::ingredientCount; ++k) {
        // The same six-column order as on the counter, so an ingredient keeps its relative place.
        // For k = 9 the column is 2, giving x -1.1 in the lower row.
        const int column = (k - 1) % 6;
        const Vec3 at{-5.5f + 2.2f * static_cast<float>(column), k <= 6 ? 1.25f : -1.55f, 0};
        // The press goes to the counter's own OrderBtn instead of GamePlay, so stock is refilled
        // in the component that also handles taking the ingredient.
        OrderBtn* ingredient = stock[static_cast<std::size_t>(k - 1)];
        Object& b = kit::button(
            w, numbered("OrderItem", k), restaurantArt::ingredientPicture(k), at, {1.5f, 1.5f}, ingredient,
            [ingredient] { ingredient->OrderFilling(); }, &p);
        // Pressable only once the panel finds the coins and a stock to refill.
        b.getComponent<engine::Button>()->setInteractable(false);
        decor(w, numbered("OrderItemCoin", k), "UI/Coin", {-0.3f, -1.1f, 0}, {0.5f, 0.5f}, &b);
        kit::label(w, numbered("OrderItemPrice", k), "5", {0.2f, -1.1f, 0}, 0.45f, &b, {0.6f, 0.6f});
        auto& animator = b.addComponent<engine::Animator>();
        // Grows the button to 1.2 times its size by 0.25 s and returns it to 1 at 0.5 s. Ending on
        // the starting scale keeps the button from staying enlarged after the pulse.
        engine::AnimationState pulse;
        pulse.name = "Restock";
        pulse.duration = 0.5f;
        pulse.animatesScale = true;
        pulse.keys = {{0.0f, {1, 1, 1}}, {0.25f, {1.2f, 1.2f, 1}}, {0.5f, {1, 1, 1}}};
        animator.addState(pulse);
        // Left disabled so that the pulse does not run as soon as the scene starts.
        animator.setEnabled(false);
    }
    return p;
}

/// A page whose dish is not in play yet is covered by a lock as its tab is, shown while the tab's is.
void addPageLock(World& w, Object& page, Object& tabLock, int dish) {
    // Parented to the page so that it turns with it, and created after the recipe so that it is
    // drawn over the title, dish and ingredients.
    Object& cover = *w.create(numbered("PageLock", dish), &page);
    cover.addComponent<PanelShade>().panel = &tabLock;
    // The same size as the page and fully opaque, so nothing of a locked recipe shows around or
    // through it; the grey tint sets it apart from an open page.
    decor(w, numbered("PageLockPage", dish), "GamePlay/Book/Page", {0, 0, 0}, {9.4f, 6.6f}, &cover)
        .getComponent<engine::Image>()
        ->setColor({0.62f, 0.6f, 0.58f, 1});
    decor(w, numbered("PageLockPicture", dish), "GamePlay/Lock", {0, 0, 0}, {2.9f, 2.3f}, &cover);
}

void addRecipePage(World& w, Object& page, int dish) {
    const std::vector<std::string>& recipe = LevelTable::recipe(dish);
    kit::label(w, numbered("RecipeTitle", dish), numbered("Salad ", dish), {0, 2.5f, 0}, 0.6f, &page);
    kit::image(w, numbered("RecipeDish", dish), LevelTable::dishPicturePath(dish), {0, 0.85f, 0},
               {2.6f, 2.2f}, &page);
    const float spacing = 1.75f;
    // Centres the row whatever the number of ingredients. Three give a first x of -1.75, then 0
    // and 1.75; two give -0.875 and 0.875.
    const float first = -0.5f * spacing * static_cast<float>(recipe.size() - 1);
    for (std::size_t i = 0; i < recipe.size(); ++i) {
        const float x = first + spacing * static_cast<float>(i);
        // Turns a code back into its number, "A" to 1 and "L" to 12, the reverse of
        // ingredientCode. Only the first letter is read, so a recipe entry must not be empty.
        const int k = recipe[i][0] - 'A' + 1;
        kit::image(w, numbered("RecipeIngredient", dish) + "_" + std::to_string(i + 1),
                   restaurantArt::ingredientPicture(k), {x, -1.5f, 0}, kButton, &page);
        // A plus goes halfway to the next ingredient, so the last one gets none.
        if (i + 1 < recipe.size())
            kit::label(w, numbered("RecipePlus", dish) + "_" + std::to_string(i + 1), "+",
                       {x + spacing * 0.5f, -1.5f, 0}, 0.6f, &page, {0.5f, 0.8f});
    }
}

/// The recipe book: page tabs "Page1".."Page10" (each under its lock overlay "Lock1".."Lock10")
/// and the page-flip book, whose page 0 is the cover and page k dish k's recipe.
Object& addRecipeBook(World& w, GamePlay& gp) {
    Object& p = panel(w, "Book", "UI/Card/Book", {0, -0.1f, 0}, {16.0f, 8.0f});
    kit::label(w, "BookTitle", "Recipe Book", {-0.9f, 3.35f, 0}, 0.6f, &p, {8.0f, 0.8f});
    kit::button(
        w, "MenuClose", "UI/Close", {7.25f, 3.15f, 0}, {1.3f, 1.3f}, &gp, [g = &gp] { g->MenuClose(); }, &p);
    // Filled by the tab loop and used by the page loop further down, which is why the tabs must be
    // built before the pages.
    std::array<Object*, LevelTable::dishCount> locks{};
    for (int k = 1; k <= LevelTable::dishCount; ++k) {
        // Tabs fill two columns row by row. Tab 7 is in column 0 of row 3, so it stands at x -7.0,
        // y -1.83.
        const Vec3 at{-7.0f + 1.66f * static_cast<float>((k - 1) % 2),
                      2.55f - 1.46f * static_cast<float>((k - 1) / 2), 0};
        Object& tab = kit::button(
            w, numbered("Page", k), "GamePlay/Book/Tab", at, kTab, &gp,
            [g = &gp, k] { g->PageCurrent(k); }, &p);
        decor(w, numbered("PageDish", k), LevelTable::dishPicturePath(k), {0, 0, 0}, {1.2f, 1.0f}, &tab);
        // Created after the dish picture, so the lock is drawn over it, and as large as the tab,
        // so it covers it.
        locks[static_cast<std::size_t>(k - 1)] = &decor(w, numbered("Lock", k), "GamePlay/Lock", {0, 0, 0}, kTab, &tab);
    }

    Object& book = *w.create("RecipeBook", &p);
    book.setLocalPosition({1.6f, -0.3f, 0});
    auto& pages = book.addComponent<engine::Book>();
    Object& cover = kit::image(w, "RecipePage0", "GamePlay/Book/Page", {0, 0, 0}, {9.4f, 6.6f}, &book);
    kit::image(w, "RecipeCover", "GamePlay/Book/Cover", {0, 0.8f, 0}, {2.4f, 2.4f}, &cover);
    kit::label(w, "RecipeHint", "Tap a salad to see what goes in it!", {0, -1.6f, 0}, 0.5f, &cover,
               {8.6f, 0.8f});
    // Pages are numbered by the order in which they are added. The cover has to go in first, so
    // that dish k lands on page k, the number its tab passes to PageCurrent.
    pages.addPage(cover);
    for (int dish = 1; dish <= LevelTable::dishCount; ++dish) {
        Object& page =
            kit::image(w, numbered("RecipePage", dish), "GamePlay/Book/Page", {0, 0, 0}, {9.4f, 6.6f}, &book);
        addRecipePage(w, page, dish);
        addPageLock(w, page, *locks[static_cast<std::size_t>(dish - 1)], dish);
        pages.addPage(page);
    }
    return p;
}

Object& addPausePanel(World& w, GamePlay& gp) {
    Object& p = panel(w, "PausePanel", "UI/Card/Pause", {0, 0.1f, 0}, {7.0f, 6.4f});
    kit::label(w, "PauseTitle", "Paused", {0, 2.45f, 0}, 0.7f, &p);
    kit::button(
        w, "ResumeBtn", "UI/Resume", {0, 1.05f, 0}, {4.0f, 1.3f}, &gp, [g = &gp] { g->ResumeBtn(); }, &p);
    kit::button(
        w, "RestartBtn", "UI/Restart", {0, -0.47f, 0}, {4.0f, 1.3f}, &gp, [g = &gp] { g->RestartBtn(); }, &p);
    kit::button(
        w, "MainMenu", "UI/MainMenu", {0, -1.99f, 0}, {4.0f, 1.3f}, &gp, [g = &gp] { g->MainMenu(); }, &p);
    return p;
}

Object& addRatePopup(World& w, GamePlay& gp) {
    Object& p = panel(w, "RatePopup", "UI/Card/Rate", {0, 0.2f, 0}, {9.0f, 5.6f});
    kit::label(w, "RateTitle", "Do you like the salad bar?", {0, 1.9f, 0}, 0.55f, &p, {8.0f, 0.8f});
    for (int i = 1; i <= 5; ++i)
        decor(w, numbered("RateStar", i), "UI/Star", {-2.4f + 0.8f * static_cast<float>(i), 0.6f, 0},
              {0.7f, 0.7f}, &p);
    kit::button(
        w, "LaterBtn", "UI/Later", {-2.0f, -1.3f, 0}, {3.0f, 1.3f}, &gp, [g = &gp] { g->LaterBtn(); }, &p);
    kit::button(
        w, "RateBtn", "UI/Rate", {2.0f, -1.3f, 0}, {3.0f, 1.3f}, &gp, [g = &gp] { g->RateBtn(); }, &p);
    return p;
}

/// The target box. "Salad1" and "Salad2" show the first two dishes; "Salad3" the level's new one.
Object& addTargetBox(World& w, GamePlay& gp) {
    Object& p = panel(w, "TargetBox", "UI/Card/Target", {0, 0.2f, 0}, {9.0f, 6.6f});
    kit::label(w, "TargetTitle", "Today's goal", {0, 2.7f, 0}, 0.6f, &p);
    kit::label(w, "Target Name", "Serve the customers!", {0, 1.7f, 0}, 0.55f, &p, {8.0f, 0.8f});
    kit::label(w, "Target", "", {0, 0.8f, 0}, 0.8f, &p, {6.0f, 1.0f});
    kit::image(w, "Salad1", LevelTable::dishPicturePath(1), {-1.3f, -0.6f, 0}, {1.8f, 1.5f}, &p);
    kit::image(w, "Salad2", LevelTable::dishPicturePath(2), {1.3f, -0.6f, 0}, {1.8f, 1.5f}, &p);
    Object& salad3 = kit::image(w, "Salad3", LevelTable::dishPicturePath(3), {0, -0.6f, 0}, {1.8f, 1.5f}, &p);
    // Starts transparent because its place in the middle overlaps both other dishes; it must stay
    // so until there is a new dish to show.
    salad3.getComponent<engine::Image>()->setColor(engine::colors::clear);
    kit::button(
        w, "ContinueBtn", "UI/Start", {0, -2.3f, 0}, {3.4f, 1.3f}, &gp, [g = &gp] { g->ContinueBtn(); }, &p);
    return p;
}

/// The result panel. "ReplayBtn", its one button, gets its picture and action when the panel opens.
Object& addResultPanel(World& w) {
    Object& p = panel(w, "FinalResult", "UI/Card/Result", {0, 0.2f, 0}, {10.0f, 7.0f});
    kit::label(w, "LevelText", "Level Complete", {0, 2.8f, 0}, 0.75f, &p, {8.0f, 1.0f});
    kit::label(w, "Your Target", "Your Target", {-1.8f, 1.5f, 0}, 0.5f, &p, {4.5f, 0.7f});
    kit::label(w, "TargetText", "0", {2.4f, 1.5f, 0}, 0.6f, &p, {3.0f, 0.8f});
    kit::label(w, "You Earned", "You Earned", {-1.8f, 0.4f, 0}, 0.5f, &p, {4.5f, 0.7f});
    kit::label(w, "EarnedText", "0", {2.4f, 0.4f, 0}, 0.6f, &p, {3.0f, 0.8f});
    // Its centre is also the centre of the ring drawn by addResultDress, so the two must be moved
    // together.
    kit::button(w, "ReplayBtn", "FinalUI/Replay", {0, -1.5f, 0}, {2.4f, 1.6f}, nullptr, {}, &p);
    return p;
}

/// Over the result panel: the won look (child 0) or the failed look (child 1), each a frame round
/// the card, a ribbon at its top and a ring round the one button that leads on.
void addResultDress(World& w, Object& panel) {
    // A separate root object and not a child of the panel, so its positions match the panel's only
    // because the shade sits at the origin.
    Object& dress = w.create("ResultDress");
    // The order of the names fixes the child numbers, Won as 0 and Failed as 1, which the chooser
    // below returns.
    for (const char* result : {"Won", "Failed"}) {
        Object& look = *w.create(std::string(result) + "Look", &dress);
        const std::string art = std::string("FinalUI/") + result;
        // Centred on the card and 0.4 larger each way, so a border of 0.2 shows on every side.
        decor(w, std::string(result) + "Frame", art + " Frame", {0, 0.2f, 0}, {10.4f, 7.4f}, &look);
        decor(w, std::string(result) + "Badge", art + " Badge", {0, 4.05f, 0}, {5.6f, 1.8f}, &look);
        decor(w, std::string(result) + "Ring", art + " Ring", {0, -1.5f, 0}, {2.9f, 2.1f}, &look);
    }
    // The look follows the title's text, so the strings compared here must match what is written
    // to "LevelText" letter for letter. Any other text gives -1, which is neither child.
    dress.addComponent<PanelDress>(panel, [](World& world) {
        const std::string said = kit::labelText(world, "LevelText");
        return said == "Level Complete" ? 0 : said == "Level Failed" ? 1 : -1;
    });
}

/// Over the target box: a coin (child 0) or a customer (child 1) beside the number to reach.
void addGoalDress(World& w, Object& panel) {
    Object& dress = w.create("GoalDress");
    decor(w, "GoalCoins", "UI/Goal Coins", {-2.3f, 0.8f, 0}, {1.1f, 1.1f}, &dress);
    decor(w, "GoalCustomers", "UI/Goal Customers", {-1.6f, 0.8f, 0}, {1.1f, 1.1f}, &dress);
    // Works like the result dress. The label's first text, "Serve the customers!", matches neither
    // string and gives -1, so the choice waits until the goal's wording has been set.
    dress.addComponent<PanelDress>(panel, [](World& world) {
        const std::string said = kit::labelText(world, "Target Name");
        return said == "Total Coins:" ? 0 : said == "Total Customer:" ? 1 : -1;
    });
}

}  // namespace

void buildRestaurant(World& w) {
    kit::camera(w);
    Object& controller = w.create("GamePlay");
    // Helpers keep this component's address in their button actions, so it has to be created
    // before any of them is called.
    GamePlay& gp = controller.addComponent<GamePlay>();
    controller.addComponent<SaladsIngredients>();

    // The counter, back to front.
    addRoom(w);
    restaurant::addCounterLife(w);
    addCandies(w);
    addTicket(w);

    // Controls, then the HUD, then the panels over both (UI draws in tree order). The result
    // panel comes last: a shift can end while the book or the order panel is open.
    const auto stock = addIngredientButtons(w);
    addCounterButtons(w, gp);
    addHud(w, gp);
    gp.OrderPanel = addOrderPanel(w, gp, stock);
    gp.Book = addRecipeBook(w, gp);
    gp.PausePanel = addPausePanel(w, gp);
    gp.RatePopup = addRatePopup(w, gp);
    gp.TargetBox = addTargetBox(w, gp);
    gp.FinalResult = addResultPanel(w);
    addGoalDress(w, *gp.TargetBox);
    addResultDress(w, *gp.FinalResult);
    // Child 0 of the result panel is its card, as panel() creates the card before anything else.
    addFanfare(w, {0, 1.0f, 0}, 30, *gp.FinalResult->child(0));
    // The back key closes the open book or shop, else pauses where the pause button is at hand.
    auto& back = w.create("BackKey").addComponent<BackKeyPress>();
    // The buttons are found by name, so this must come after the panels and the HUD are built, and
    // renaming one of them means changing the list too.
    for (const char* name : {"MenuClose", "CloseOrderPanel", "PauseBtn"}) back.buttons.emplace_back(w.findAny(name));
    addRestaurantSounds(w);

    // Templates.
    for (Object* customer : restaurant::makeCustomerTemplates(w)) gp.Customers.emplace_back(customer);
    // Dishes and coins are handed to GamePlay as templates, as the customers are, so none of them
    // stands in the scene when building ends.
    gp.MyDishGenerate = restaurant::makeDishTemplate(w);
    gp.GenerateCoins = restaurant::makeCoinTemplate(w);
}
