/*
 * Plays a tutorial as a chain of steps, where one step prepares the control or the walk that leads
 * to the next. Taps carry the chain on through the button methods, walks through the callback
 * given to walk(), and two timed sequences bring the hand in after a wait. Many objects are looked
 * up by name on use; a missing one is logged and its change skipped. ItemBtn1 and OrderCreatBtn
 * serve both visits, so secondVisit_ and the listeners added in code decide which step a tap
 * starts.
 */
#include "frontend/DemoScene.h"

#include "frontend/MobAdsNetwork.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "rules/Progress.h"

using engine::colors::clear;
using engine::colors::white;

engine::Object* DemoScene::named(const char* name) const {
    engine::Object* o = world().find(name);
    // Every object the tutorial drives is part of its scene; a missing one is a content error.
    if (!o) world().log().write(std::string("tutorial: missing object ") + name);
    return o;
}

template <class T>
T* DemoScene::part(const char* name) const {
    // named() logs a missing object, but a missing component gives null silently; callers test the
    // result.
    engine::Object* o = named(name);
    return o ? o->getComponent<T>() : nullptr;
}

void DemoScene::showHand(float x, float y) {
    engine::Object* hand = named("Hand");
    if (!hand) return;
    if (auto* s = hand->getComponent<engine::SpriteRenderer>()) s->setColor(white);
    hand->setLocalPosition({x, y, 0});
}

void DemoScene::hideHand() {
    if (auto* s = part<engine::SpriteRenderer>("Hand")) s->setColor(clear);
}

void DemoScene::setButton(const char* name, bool enabled) {
    if (auto* b = part<engine::Button>(name)) b->setEnabled(enabled);
}

void DemoScene::setSprite(const char* name, bool shown) {
    // Hidden means transparent: the object stays active. Showing sets plain white, so another tint
    // would be lost.
    if (auto* s = part<engine::SpriteRenderer>(name)) s->setColor(shown ? white : clear);
}

void DemoScene::setStock(const char* button, const char* text) {
    engine::Object* b = named(button);
    // The count is written on the button's first child, which must carry the Text; otherwise
    // nothing changes.
    if (engine::Object* label = b ? b->child(0) : nullptr)
        if (auto* t = label->getComponent<engine::Text>()) t->setText(text);
}

void DemoScene::walk(const char* name, engine::Vec3 to, float duration, float delay, std::function<void()> then) {
    engine::Object* o = named(name);
    // Without its walker the chain still goes on, so the tutorial can always be finished.
    engine::Tween& t = engine::tween::move(o ? *o : object(), o ? to : object().position(), duration).delay(delay);
    // With no walker this object moves to its own position, so the callback still comes after the
    // usual time: for the first customer, a delay of 0.5 plus a duration of 2.0.
    if (then) t.onComplete(std::move(then));
}

// Step 0.
void DemoScene::awake() {
    // The advert facade outlives scenes, so a banner from an earlier one may still be up.
    if (auto* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
    for (ObjectRef* o : {&FInalTextANim, &Dish, &Dish2, &NoteBook, &FaslseFoodText, &PanelPurchse})
        if (*o) (*o)->setActive(false);
    setButton("MenuBtn", false);
    hideHand();
    walk("Customer1", {0, 0.78f, 0}, 2.0f, 0.5f, [this] { firstCustomerSeated(); });
}

void DemoScene::update() {
    world().system().setOrientation(engine::Orientation::LandscapeLeft);
    if (world().input().backKeyDown()) HomeBtn();
}

void DemoScene::HomeBtn() {
    world().loadScene(1);
}

// Step 1.
void DemoScene::firstCustomerSeated() {
    showHand(1.08f, -2.53f);
    if (Dish) Dish->setActive(true);
    setButton("MenuBtn", true);
}

// Step 2.
void DemoScene::MenuBtn() {
    if (NoteBook) NoteBook->setActive(true);
    hideHand();
    // Every tap starts its own hint, so all ids are kept; after two taps within a second, two
    // sequences wait.
    backButtonHints_.push_back(startSequence(BackBtnAl()));
}

engine::Sequence DemoScene::BackBtnAl() {
    co_await engine::wait(1.0f);
    setButton("BackBtn", true);
    showHand(0.832f, -2.779f);
}

// Step 3. A second tap on "MenuBtn" may have left a hint waiting: it would point at the closed book.
void DemoScene::BackBtn() {
    for (engine::SequenceId id : backButtonHints_) stopSequence(id);
    backButtonHints_.clear();
    setButton("MenuBtn", false);
    if (NoteBook) NoteBook->setActive(false);
    setButton("ItemBtn1", true);
    showHand(2.52f, -1.45f);
}

// Step 4.
void DemoScene::FirstBtn() {
    if (secondVisit_) return;  // the second visit's listener handles this tap alone
    setButton("ItemBtn1", false);
    setButton("ItemBtn3", true);
    setStock("ItemBtn1", "0");
    setSprite("OrderIterm1", true);
    showHand(4.02f, -1.45f);
}

// Step 5.
void DemoScene::SecondBtn() {
    setButton("ItemBtn3", false);
    setButton("ItemBtn8", true);
    setStock("ItemBtn3", "0");
    setSprite("OrderIterm2", true);
    showHand(4.52f, -2.19f);
}

// Step 6.
void DemoScene::ThirdBtn() {
    setButton("ItemBtn8", false);
    setButton("OrderCreatBtn", true);
    // This listener belongs to the first visit; OrderCreadBtn() takes it off again.
    if (auto* b = part<engine::Button>("OrderCreatBtn")) b->addListener(*this, [this] { OrderCreadBtn(); });
    setStock("ItemBtn8", "0");
    setSprite("OrderIterm3", true);
    showHand(-1.78f, -2.95f);
}

// Step 7.
void DemoScene::OrderCreadBtn() {
    // Cleared so that the second visit can put its own listener on this button: left in place, the
    // first one would send Dish1 walking again.
    if (auto* b = part<engine::Button>("OrderCreatBtn")) b->removeAllListeners();
    hideHand();
    setButton("OrderCreatBtn", false);
    setSprite("OrderIterm1", false);
    setSprite("OrderIterm2", false);
    setSprite("OrderIterm3", false);
    walk("Dish1", {0, -0.64f, 0}, 2.0f, 1.0f, [this] { dishServed(); });
}

// Step 8.
void DemoScene::dishServed() {
    if (Dish) Dish->setActive(false);
    setSprite("Dish1", false);
    setSprite("Customer1", true);
    // The coins are an Image, so setSprite(), which looks for a SpriteRenderer, cannot show them.
    if (auto* i = part<engine::Image>("CoinsBtn")) i->setColor(white);
    setButton("CoinsBtn", true);
    showHand(0.41f, -0.26f);
}

// Step 9.
void DemoScene::CoinsRem() {
    hideHand();
    if (auto* i = part<engine::Image>("CoinsBtn")) i->setColor(clear);
    setButton("CoinsBtn", false);
    if (auto* t = part<engine::Text>("CointCounter")) t->setText("50");
    // The leaving customer gets no callback. Both walks run at the same time with equal delay and
    // duration, and the arrival alone carries the chain on.
    walk("Customer1", {8.73f, 0.78f, 0}, 2.0f, 0.5f);
    walk("Customer2", {0, 0.78f, 0}, 2.0f, 0.5f, [this] { secondCustomerSeated(); });
}

// Step 10.
void DemoScene::secondCustomerSeated() {
    showHand(-0.06f, -2.53f);
    if (Dish2) Dish2->setActive(false);
    setButton("OrderBtn", true);
}

// Step 11.
void DemoScene::OrderBtn() {
    setButton("OrderBtn", false);
    if (PanelPurchse) PanelPurchse->setActive(true);
    showHand(-1.56f, 0.76f);
    setButton("ListBtn1", true);
}

// Step 12.
void DemoScene::OrderPanelOpen() {
    if (auto* t = part<engine::Text>("Item1Count")) t->setText("1");
    showHand(0.84f, -1.61f);
    setButton("Back2Btn", true);
}

// Step 13.
void DemoScene::PanelBackBtn() {
    setButton("Back2Btn", false);
    if (PanelPurchse) PanelPurchse->setActive(false);
    setButton("ItemBtn1", true);
    showHand(2.52f, -1.45f);
    // Set before ItemBtn1 is tapped again: from here FirstBtn() returns at once and the listener
    // below runs AgainOrderBtn().
    secondVisit_ = true;
    if (auto* b = part<engine::Button>("ItemBtn1")) b->addListener(*this, [this] { AgainOrderBtn(); });
}

// Step 14.
void DemoScene::AgainOrderBtn() {
    setButton("ItemBtn1", false);
    setStock("ItemBtn1", "0");
    setSprite("OrderIterm1", true);
    showHand(-1.78f, -2.95f);
    setButton("OrderCreatBtn", true);
    // Step 7 emptied the listener list, so this tap reaches the second visit's handler and not
    // OrderCreadBtn().
    if (auto* b = part<engine::Button>("OrderCreatBtn"))
        b->addListener(*this, [this] { AgainOrderCreadBtn(); });
}

// Step 15.
void DemoScene::AgainOrderCreadBtn() {
    hideHand();
    setButton("OrderCreatBtn", false);
    setSprite("OrderIterm1", false);
    // Goes to x = -3.52 rather than to 0, where Dish1 went; step 17 takes it from there to 5.99.
    walk("Dish2", {-3.52f, -0.64f, 0}, 2.0f, 1.0f, [this] { wrongDishArrived(); });
}

// Step 16.
void DemoScene::wrongDishArrived() {
    hideHand();
    if (FaslseFoodText) FaslseFoodText->setActive(true);
    // The id is not kept, so unlike the notebook hint no later step stops this one.
    startSequence(FinalIndication());
}

engine::Sequence DemoScene::FinalIndication() {
    co_await engine::wait(0.5f);
    showHand(0.83f, -1.38f);
    setButton("TextBackBtn", true);
}

// Step 17.
void DemoScene::TextBoxBack() {
    hideHand();
    if (FaslseFoodText) FaslseFoodText->setActive(false);
    // The tutorial counts as finished only when this walk completes; leaving through HomeBtn()
    // earlier records nothing.
    walk("Dish2", {5.99f, -0.64f, 0}, 3.0f, 1.0f, [this] { end(); });
}

// Step 18: recorded as done before the closing text plays, so even an interrupted ending counts.
void DemoScene::end() {
    if (FInalTextANim) FInalTextANim->setActive(true);
    world().prefs().setInt(keys::demo, 1);
    if (auto* a = part<engine::Animator>("FinalText")) a->setEnabled(true);
}
