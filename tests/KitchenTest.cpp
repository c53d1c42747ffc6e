// The kitchen: ingredient buttons and their stock, the order ticket, dish creation and the
// garbage dish, the restock panel and the recipe book.
#include <string>
#include <string_view>

#include "RestaurantFixture.h"
#include "kitchen/OrderBtn.h"
#include "platform/Animator.h"
#include "platform/Book.h"

namespace {

// The tests recognise garbage dishes by this picture and count them, so that none, one and two can
// be told apart.
constexpr const char* kGarbage = "GamePlay/Salad Dishes/Garbage";

// Call startShift before any helper here. The helpers look buttons up by name in the running scene
// and use the result without a null check, so a missing button crashes the test instead of failing
// it.
class Kitchen : public RestaurantFixture {
protected:
    // Codes run from 'A' to 'L': 'A' gives ItemBtn1 and 'L' gives ItemBtn12. The range is not
    // checked, so any other character yields a name no ingredient button has.
    static std::string itemButton(char code) { return "ItemBtn" + std::to_string(code - 'A' + 1); }

    /// Presses the ingredient buttons of `codes` ("ACH": A, then C, then H).
    void press(std::string_view codes) {
        // A failed ASSERT leaves only this helper, not the test that called it. The test then goes
        // on with a shorter ticket, and its later failures follow from the code printed here.
        for (char code : codes) ASSERT_TRUE(tap(itemButton(code))) << code;
    }

    OrderBtn& stock(char code) { return *find(itemButton(code))->getComponent<OrderBtn>(); }
    /// Stock as earlier presses would have left it, label included.
    void setStock(char code, int units) {
        // Count and label are separate values, so both are written. The button's interactable flag
        // is left alone: after setStock('A', 0) it can still be on, and a test that cares has to
        // set it itself.
        stock(code).OrderNumberDecrease = units;
        find(itemButton(code))->child(0)->getComponent<engine::Text>()->setText(std::to_string(units));
    }
    // Reads the label the player sees rather than the count behind it, so a test can check that
    // the two agree.
    std::string stockLabel(char code) {
        return find(itemButton(code))->child(0)->getComponent<engine::Text>()->text();
    }
    // Two separate switches must both be on. A full ticket turns off enabled on the button that
    // filled it, and a used-up stock turns off interactable.
    bool pressable(char code) {
        const engine::Button& b = button(itemButton(code));
        return b.enabled() && b.interactable();
    }

    /// The ticket is empty and every ingredient button takes presses again.
    void expectEmptyTicket() {
        EXPECT_EQ(GamePlay::ButtonCounter, 0);
        EXPECT_TRUE(gamePlay().OrderNumber.empty());
        EXPECT_TRUE(gamePlay().OrderItemList.empty());
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(
                find("OrderIterm" + std::to_string(i))->getComponent<engine::SpriteRenderer>()->color().a,
                0.0f)
                << i;
        // Only enabled is checked. A button whose stock has run out may rightly stay
        // non-interactable after the ticket is emptied.
        for (int i = 1; i <= 12; ++i) EXPECT_TRUE(button("ItemBtn" + std::to_string(i)).enabled()) << i;
    }
};

TEST_F(Kitchen, FivePressesFillTheSlotsInOrderAndDisableOnlyTheFifthButton) {
    startShift(3);
    press("ABCDE");

    EXPECT_EQ(GamePlay::ButtonCounter, 5);
    EXPECT_EQ(gamePlay().OrderNumber, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    ASSERT_EQ(gamePlay().OrderItemList.size(), 5u);
    for (int i = 1; i <= 5; ++i) {
        // The list counts from 0 and the slot names from 1, so the third press fills index 2,
        // which is OrderIterm3.
        const GamePlay::ObjectRef& slot = gamePlay().OrderItemList[static_cast<std::size_t>(i - 1)];
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->name(), "OrderIterm" + std::to_string(i));
        const auto* sprite = slot->getComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sprite->sprite(),
                  find("ItemBtn" + std::to_string(i))->getComponent<engine::Image>()->sprite());
        EXPECT_EQ(sprite->color(), engine::colors::white);
        // Stock starts at 10 and each letter was pressed once. For i = 3, 'A' + 2 is C, whose
        // label has gone from 10 to 9.
        EXPECT_EQ(stockLabel(static_cast<char>('A' + i - 1)), "9");
    }
    // E is left out of this string because it was the fifth press. The four pressed before it stay
    // enabled, as do the seven never pressed.
    for (char code : std::string_view("ABCDFGHIJKL")) EXPECT_TRUE(button(itemButton(code)).enabled()) << code;
    EXPECT_FALSE(button("ItemBtn5").enabled());
}

TEST_F(Kitchen, ASixthPressOnlyAppendsItsCode) {
    startShift(3);
    press("ABCDE");
    press("F");

    // From the sixth press on, codes and pictures part: six codes are stored, but the counter and
    // the slot list stay at 5 and F keeps its 10 units. The extra code still counts when the dish
    // is judged.
    EXPECT_EQ(gamePlay().OrderNumber.size(), 6u);
    EXPECT_EQ(gamePlay().OrderNumber.back(), "F");
    EXPECT_EQ(GamePlay::ButtonCounter, 5);
    EXPECT_EQ(gamePlay().OrderItemList.size(), 5u);
    EXPECT_EQ(stock('F').OrderNumberDecrease, 10);
    EXPECT_EQ(stockLabel('F'), "10");
    EXPECT_TRUE(pressable('F'));
}

TEST_F(Kitchen, TheLastUnitShowsZeroAndLocksTheButton) {
    startShift(3);
    setStock('A', 1);
    press("A");

    EXPECT_EQ(stock('A').OrderNumberDecrease, 0);
    EXPECT_EQ(stockLabel('A'), "0");
    EXPECT_FALSE(button("ItemBtn1").interactable());
    EXPECT_EQ(GamePlay::ButtonCounter, 1) << "the last unit still goes on the ticket";

    // Used up, the button takes no press; a press that gets through anyway adds its code only.
    ASSERT_TRUE(tap("ItemBtn1"));
    EXPECT_EQ(gamePlay().OrderNumber.size(), 1u);
    // Calling the handler directly skips the button's own check, so this shows that the handler
    // itself guards an empty stock: the code is added, but the count cannot fall below zero.
    stock('A').GenerateItemBtn("A");
    EXPECT_EQ(gamePlay().OrderNumber.size(), 2u);
    EXPECT_EQ(GamePlay::ButtonCounter, 1);
    EXPECT_EQ(stockLabel('A'), "0");
}

TEST_F(Kitchen, RestockRefillsForFiveCoins) {
    struct Case {
        const char* what;
        int stock;
        int coins;
        int stockAfter;
        int coinsAfter;
        bool pressableAfter;
    } cases[] = {
        {"full stock costs nothing and wakes nothing", 10, 7, 10, 7, false},
        {"too poor, but the button wakes up", 3, 4, 3, 4, true},
        {"exactly enough coins", 0, 5, 10, 0, true},
        {"too poor for an empty stock", 0, 4, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startShift(3);
        OrderBtn& item = stock('A');
        setStock('A', c.stock);
        // This local hides the helper function of the same name, so the rest of the loop has to
        // spell out "ItemBtn1".
        engine::Button& itemButton = button("ItemBtn1");
        itemButton.setInteractable(c.stock > 0);
        itemButton.setEnabled(false);  // as a full ticket leaves it
        GamePlay::CollectedCoinsCount = c.coins;
        // The coins must be set before this and the restock button forced on after it. Opening the
        // panel sets that button from coins and stock, and would switch it off for 4 coins or a
        // full stock; the press would then never reach the handler's own checks.
        ASSERT_TRUE(tap("OpenOrderPanel"));
        // As an earlier opening with more coins would have left it.
        button("OrderItem1").setInteractable(true);
        ASSERT_TRUE(tap("OrderItem1"));

        EXPECT_TRUE(find("OrderItem1")->getComponent<engine::Animator>()->enabled());
        EXPECT_FALSE(button("OrderItem1").interactable());
        EXPECT_EQ(item.OrderNumberDecrease, c.stockAfter);
        EXPECT_EQ(find("ItemBtn1")->child(0)->getComponent<engine::Text>()->text(),
                  std::to_string(c.stockAfter));
        EXPECT_EQ(GamePlay::CollectedCoinsCount, c.coinsAfter);
        // The test wrote the coin count directly, without touching its label. The label is
        // therefore compared only where a purchase changed the count, as from 5 to 0.
        if (c.coinsAfter != c.coins) {
            EXPECT_EQ(text("Coins"), std::to_string(c.coinsAfter));
        }
        // With 3 units and 4 coins nothing is bought, yet enabled comes back on. With 0 units and
        // 5 coins, interactable has to return as well, since it was off from the start.
        EXPECT_EQ(itemButton.enabled() && itemButton.interactable(), c.pressableAfter);
    }
}

TEST_F(Kitchen, TheTicketBecomesTheDishItNames) {
    struct Case {
        const char* what;
        // Highest unlocked level, which decides the dishes in play: 1 allows dishes 1 and 2, 3
        // adds dish 3, and 13 allows eight.
        int highest;
        const char* codes;
        const char* dish;  // nullptr: a garbage dish half a second later
        const char* tag;
    } cases[] = {
        {"C, H, A make dish 1", 1, "CHA", "Dish1", "Salad1"},
        {"one code too many", 1, "ACHH", nullptr, nullptr},
        {"dish 8 needs its egg once", 13, "IJEBK", "Dish8", "Salad8"},
        {"dish 3 is not in play yet", 1, "FLD", nullptr, nullptr},
        {"dish 3 once it is in play", 3, "DLF", "Dish3", "Salad3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startShift(3, {{"level", c.highest}});
        press(c.codes);
        ASSERT_TRUE(tap("CreatBtn"));

        // The ticket is emptied on a match and on a miss alike, before the garbage dish appears.
        expectEmptyTicket();
        EXPECT_EQ(gamePlay().StatusDone, c.dish != nullptr);
        if (c.dish) {
            engine::Object* dish = find(c.dish);
            ASSERT_TRUE(dish);
            EXPECT_EQ(dish->tag(), c.tag);
            EXPECT_EQ(dish->position(), (engine::Vec3{-9.08f, -0.625f, 0}));
            // Dropping the four letters of "Dish" leaves the number, so "Dish8" expects the
            // picture "GamePlay/Salad Dishes/8".
            EXPECT_EQ(dish->getComponent<engine::SpriteRenderer>()->sprite(),
                      "GamePlay/Salad Dishes/" + std::string(c.dish).substr(4));
            EXPECT_TRUE(gamePlay().temp_Dish == dish);
        }
        // The two waits bracket the half second: nothing may show at 0.45 s, and the garbage must
        // be there at 0.55 s.
        seconds(0.45f);
        EXPECT_EQ(countSprite(kGarbage), 0);
        seconds(0.1f);
        EXPECT_EQ(countSprite(kGarbage), c.dish ? 0 : 1);
    }
}

TEST_F(Kitchen, TheRepeatCheckCarriesOverFromTheLastDish) {
    startShift(3, {{"level", 13}});
    press("AI");
    ASSERT_TRUE(tap("CreatBtn"));
    // Lets the first ticket's delayed garbage appear, so that any dish counted later comes from
    // the second ticket.
    seconds(0.6f);
    ASSERT_EQ(countSprite(kGarbage), 1);

    // The last code of the dish before was I: with the two I's of dish 8 that makes two repeats.
    press("IIJEB");
    ASSERT_TRUE(tap("CreatBtn"));
    EXPECT_EQ(gamePlay().orderCount, 2);
    EXPECT_TRUE(gamePlay().SameElement);
    // No time has been waited here, so this second garbage dish comes from the repeat check at
    // once and not from the half-second delay.
    EXPECT_EQ(countSprite(kGarbage), 2);
    EXPECT_FALSE(find("Dish8"));
    seconds(0.6f);
    EXPECT_EQ(countSprite(kGarbage), 2) << "the match itself makes no garbage later";
}

TEST_F(Kitchen, TwoDishesWithinHalfASecondAreJudgedByTheLater) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        // Each ticket leaves its own check half a second later, and both read the latest result.
        // After AB then ACH both find a hit, so there is no garbage; after ACH then AB both find a
        // miss, so there are two.
        int garbage;
    } cases[] = {{"a miss, then a hit", "AB", "ACH", 0}, {"a hit, then a miss", "ACH", "AB", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startShift(3, {{"level", 1}});
        press(c.first);
        ASSERT_TRUE(tap("CreatBtn"));
        press(c.second);
        ASSERT_TRUE(tap("CreatBtn"));
        seconds(0.6f);
        EXPECT_EQ(countSprite(kGarbage), c.garbage);
        EXPECT_TRUE(find("Dish1"));
    }
}

TEST_F(Kitchen, AnEmptyTicketMakesNothing) {
    startShift(3);
    ASSERT_TRUE(tap("CreatBtn"));
    // The wait matters: garbage comes half a second late, so a count of zero straight after the
    // tap would prove nothing.
    seconds(0.6f);
    EXPECT_EQ(countSprite(kGarbage), 0);
    EXPECT_FALSE(gamePlay().temp_Dish);
}

TEST_F(Kitchen, ClearingTheTicketForgetsItButKeepsTheStockSpent) {
    startShift(3, {{"level", 1}});
    press("BK");
    ASSERT_TRUE(tap("OrderRemove"));
    expectEmptyTicket();
    EXPECT_EQ(stockLabel('B'), "9");

    // Had B and K stayed on the ticket, it would now read BKACH, which is not dish 1, and garbage
    // would follow.
    press("ACH");
    ASSERT_TRUE(tap("CreatBtn"));
    seconds(0.6f);
    EXPECT_TRUE(find("Dish1"));
    EXPECT_EQ(countSprite(kGarbage), 0);
}

TEST_F(Kitchen, OrderPanelOffersRestockOnlyWithFiveCoins) {
    for (int coins : {3, 5}) {
        SCOPED_TRACE(coins);
        startShift(3);
        // Leaves A and B at 9 units while the other ten stay full, and clearing the ticket does
        // not give the units back. With 5 coins only OrderItem1 and OrderItem2 may therefore be
        // offered, and with 3 coins none.
        press("AB");
        ASSERT_TRUE(tap("OrderRemove"));
        GamePlay::CollectedCoinsCount = coins;
        ASSERT_TRUE(tap("OpenOrderPanel"));

        EXPECT_TRUE(active("OrderPanel"));
        EXPECT_FALSE(button("PauseBtn").interactable());
        for (int i = 1; i <= 12; ++i) {
            const std::string name = "OrderItem" + std::to_string(i);
            EXPECT_EQ(button(name).interactable(), coins >= 5 && i <= 2) << name;
            EXPECT_FALSE(find(name)->getComponent<engine::Animator>()->enabled()) << name;
        }
        ASSERT_TRUE(tap("CloseOrderPanel"));
        EXPECT_FALSE(active("OrderPanel"));
        EXPECT_TRUE(button("PauseBtn").interactable());
    }
}

TEST_F(Kitchen, RecipeBookOpensThePagesOfTheDishesInPlay) {
    // Pairs of highest unlocked level and unlocked pages. They follow the dishes in play, so 12
    // opens 7 pages, 13 opens 8, and from 17 on all 10 are open.
    const std::pair<int, int> cases[] = {{1, 2}, {3, 3}, {12, 7}, {13, 8}, {16, 9}, {17, 10}, {20, 10}};
    for (const auto& [highest, open] : cases) {
        SCOPED_TRACE("highest level " + std::to_string(highest));
        startShift(3, {{"level", highest}});
        ASSERT_TRUE(tap("MenuBtn"));
        EXPECT_TRUE(active("Book"));
        EXPECT_FALSE(button("PauseBtn").interactable());
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(find("Lock" + std::to_string(k))->getComponent<engine::Image>()->color().a,
                      k <= open ? 0 : 1)
                << k;

        // At highest level 1 only pages 1 and 2 are unlocked, yet this button still turns to page
        // 3: a lock is drawn over a page but does not stop the turning.
        ASSERT_TRUE(tap("Page3"));
        EXPECT_EQ(world.findComponent<engine::Book>()->currentPage(), 3);
        EXPECT_TRUE(active("RecipePage3"));
        EXPECT_FALSE(active("RecipePage0"));
        ASSERT_TRUE(tap("MenuClose"));
        EXPECT_FALSE(active("Book"));
        EXPECT_TRUE(button("PauseBtn").interactable());
    }
}

}  // namespace
