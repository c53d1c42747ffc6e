// GamePlay: the controller of a restaurant shift. It sets the shift up from the level table,
// shows the rate popup and the target box, brings customers to the four places, turns the order
// ticket into dishes, runs the shift clock and ends the shift with the result panel.
//
// The class is large because the counter's behaviours share it; its implementation is split by
// concern: GamePlay.cpp (the shift), GamePlayCustomers.cpp (arrival and seating),
// GamePlayKitchen.cpp (dish creation, order panel, recipe book).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace engine {
class Object;
}

class GamePlay : public engine::Behaviour<GamePlay> {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    // Fields, in the order the shift's design lists them. "Scene" ones are set by the scene content.
    std::vector<ObjectRef> OrderItemList;         ///< ticket slots filled for the dish in preparation
    ObjectRef Book;                               ///< scene: the recipe book panel
    std::vector<std::string> OrderNumber;         ///< ingredient codes chosen, in press order
    std::vector<ObjectRef> Customers;             ///< scene: customer templates
    ObjectRef temp_Customer;                      ///< customer created last
    ObjectRef CustomersPlaces[4];                 ///< "P1" to "P4", found at set-up
    ObjectRef GenerateCoins;                      ///< scene: coin template
    std::vector<std::vector<std::string>> Food1;  ///< recipe set of the shift, dishes 1..D
    int d = 0;                                    ///< initial customers already seated
    bool move = false, move1 = false, move2 = false,
         move3 = false;                    ///< entry of initial customer 1..4 started
    bool coBoo = false;                    ///< the spawner still has to be stopped
    bool p = false;                        ///< seating of the first four customers in progress
    int CustomerCounter = 0;               ///< customers created so far (and refused requests)
    int CustomerCountRuntime = 0;          ///< initial customers whose entry has started
    ObjectRef temp_Dish;                   ///< dish created last
    ObjectRef MyDishGenerate;              ///< scene: dish template
    ObjectRef OrderPanel;                  ///< scene: the restock panel
    int LevelBase = 0;                     ///< the played level; odd: coin shift, even: customers
    bool timerS = false;                   ///< the shift clock runs
    int Count = 0;                         ///< matching count of the recipe being compared
    ObjectRef TargetBox;                   ///< scene
    ObjectRef FinalResult;                 ///< scene: the result panel
    std::vector<ObjectRef> CustomersList;  ///< customers present in the shift
    bool finalTask = false;                ///< the target has not been reached yet
    bool StatusDone = false;               ///< the last dish creation matched a recipe
    int orderCount = 0;                    ///< adjacent repeats found in the chosen codes
    std::string temp;                      ///< last code the repeat check looked at; kept between dishes
    bool SameElement = false;              ///< the chosen codes hold more than one adjacent repeat
    ObjectRef PausePanel;                  ///< scene
    ObjectRef RatePopup;                   ///< scene

    // Counts of the current shift, read and written by the counter's behaviours.
    static inline int ButtonCounter = 0;        ///< ticket slots filled (0..5)
    static inline int CollectedCoinsCount = 0;  ///< coins earned in this shift
    static inline int CustomerDone = 0;         ///< customers served and paid
    static inline int CustomerMiss = 0;         ///< customers who left unserved
    static inline int LessThenHalfBar = 0;      ///< pay for a customer with at most half its patience left
    static inline int GraterThenHalfBar = 0;    ///< pay for one with more than half left

    // The shift (GamePlay.cpp).
    void awake() override;
    void update() override;
    engine::Sequence BoxShow();
    void ContinueBtn();
    void PauseBtn();
    void ResumeBtn();
    void RestartBtn();
    void MainMenu();
    void Replay();
    void Next();
    void LaterBtn();
    void RateBtn();

    // Customers (GamePlayCustomers.cpp).
    void items();  ///< starts the spawner
    engine::Sequence clons();
    void AgainCustomersMove();
    void CustomerCall();
    int GenerateARandomNumber(int limit);

    // The ticket, dishes, order panel and recipe book (GamePlayKitchen.cpp).
    void CreatBtn();
    void ChekElement();
    void WrongDish();
    void OrderRemove();
    void OpenOrderPanel();
    void CloseOrderPanel();
    void MenuBtn();
    void MenuClose();
    void PageCurrent(int page);

    /// Level 1 and the odd levels count coins; the even levels count customers served.
    bool coinShift() const { return LevelBase % 2 != 0; }

private:
    bool targetMet() const;
    /// The pause button is locked while a panel or the recipe book covers the counter.
    void setPauseInteractable(bool on);
    void showResult(bool won);
    void seatInitialCustomers();
    void arrive(engine::Object& customer, bool initial, int place);
    void chooseDish(engine::Object& customer, int dish);
    void createDish(int dish);  ///< dish 0: the garbage dish; nothing without a template
    void emptyTicket();
};
