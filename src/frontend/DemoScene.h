// DemoScene: the first-run tutorial. Two scripted customer visits at a mock counter; a pointing
// hand moves onto the one button to press next, and every step enables just that button.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace engine {
class Object;
}

class DemoScene : public engine::Behaviour<DemoScene> {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    ObjectRef Dish;            ///< the first customer's order, shown while it waits
    ObjectRef Dish2;           ///< the second customer's order; kept hidden
    ObjectRef NoteBook;        ///< the recipe book
    ObjectRef PanelPurchse;    ///< the restock panel
    ObjectRef FaslseFoodText;  ///< the wrong-dish message
    ObjectRef FInalTextANim;   ///< the closing text

    void awake() override;
    void update() override;

    /// Leaves the tutorial for the level selection, as the back key does.
    void HomeBtn();

    // The steps, in the order a player meets them.
    void MenuBtn();
    void BackBtn();
    void FirstBtn();
    void SecondBtn();
    void ThirdBtn();
    void OrderCreadBtn();
    void CoinsRem();
    void OrderBtn();
    void OrderPanelOpen();
    void PanelBackBtn();
    void AgainOrderBtn();
    void AgainOrderCreadBtn();
    void TextBoxBack();
    engine::Sequence BackBtnAl();
    engine::Sequence FinalIndication();

private:
    void firstCustomerSeated();
    void dishServed();
    void secondCustomerSeated();
    void wrongDishArrived();
    void end();

    engine::Object* named(const char* name) const;
    template <class T>
    T* part(const char* name) const;
    void showHand(float x, float y);
    void hideHand();
    void setButton(const char* name, bool enabled);
    void setSprite(const char* name, bool shown);
    void setStock(const char* button, const char* text);
    /// A linear move of the named object to a world point, then `then`.
    void walk(const char* name, engine::Vec3 to, float duration, float delay, std::function<void()> then = {});

    std::vector<engine::SequenceId> backButtonHints_;
    bool secondVisit_ = false;  ///< the restock visit: "ItemBtn1" then starts the second dish only
};
