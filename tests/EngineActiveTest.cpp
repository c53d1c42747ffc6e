// Active in the hierarchy: an object's state follows every change to its own flag, an ancestor's
// and its place in the tree, however often it was asked before.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"

namespace {

using engine::Object;
using engine::World;
using enginetest::PrintTo;

/// Root > Middle > Leaf (with a component), and a switched-off Shelf beside them.
struct Tree {
    // Declared first because the initialisers of the members below call into it, and members are
    // built in declaration order.
    World world;
    Object& root = world.create("Root");
    Object& middle = *world.create("Middle", &root);
    Object& leaf = *world.create("Leaf", &middle);
    Object& shelf = world.create("Shelf");
    // Sits on Leaf, the deepest object, so its answer depends on three flags: Root's, Middle's and
    // Leaf's own.
    enginetest::Probe& probe = leaf.addComponent<enginetest::Probe>();
    // Only Shelf starts switched off. Whatever is moved under it should turn inactive with its own
    // flag left alone.
    Tree() { shelf.setActive(false); }
    /// Asks every object, so that whatever it keeps is kept.
    void ask() const {
        // The answers are thrown away. The calls matter only because a later change then has an
        // earlier answer to overturn.
        for (const Object* o : {&root, &middle, &leaf, &shelf}) (void)o->activeInHierarchy();
    }
};

// One row of the table: what is done to a fresh Tree, and whether Leaf should count as active
// afterwards.
struct ActiveCase {
    const char* name;
    std::function<void(Tree&)> change;  ///< the tree was asked before and is asked after each step
    bool leafActive;
};

class EngineActive : public testing::TestWithParam<ActiveCase> {};

TEST_P(EngineActive, FollowsTheFlagsAboveAndTheObjectsPlace) {
    Tree tree;
    // Without this first question a state worked out only on demand would be right by luck, and a
    // missed update would not show.
    tree.ask();
    EXPECT_TRUE(tree.leaf.activeInHierarchy());
    GetParam().change(tree);
    EXPECT_EQ(tree.leaf.activeInHierarchy(), GetParam().leafActive);
    // The probe is never disabled itself, so it has to give the same answer as the object that
    // carries it.
    EXPECT_EQ(tree.probe.isActiveAndEnabled(), GetParam().leafActive);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineActive,
    testing::Values(ActiveCase{"Untouched", [](Tree&) {}, true},
                    ActiveCase{"OwnFlagOff", [](Tree& t) { t.leaf.setActive(false); }, false},
                    ActiveCase{"RootOff", [](Tree& t) { t.root.setActive(false); }, false},
                    ActiveCase{"RootOffThenOn",
                               [](Tree& t) {
                                   t.root.setActive(false);
                                   // Asked while Root is off, so switching Root on has to replace
                                   // an answer of inactive, not merely confirm the first one.
                                   t.ask();
                                   t.root.setActive(true);
                               },
                               true},
                    ActiveCase{"RootAndMiddleOffThenRootOn",
                               [](Tree& t) {
                                   t.root.setActive(false);
                                   t.middle.setActive(false);
                                   t.ask();
                                   // Root is on again but Middle's own flag is still off, so Leaf
                                   // stays inactive: an ancestor switched on must not override a
                                   // flag below it.
                                   t.root.setActive(true);
                               },
                               false},
                    ActiveCase{"MovedUnderTheShelf", [](Tree& t) { t.leaf.setParent(&t.shelf); }, false},
                    ActiveCase{"MiddleMovedUnderTheShelf", [](Tree& t) { t.middle.setParent(&t.shelf); },
                               false},
                    ActiveCase{"MovedOutFromUnderTheShelf",
                               [](Tree& t) {
                                   t.middle.setParent(&t.shelf);
                                   t.ask();
                                   // A null parent makes Middle a root again. Shelf is still off,
                                   // but it no longer stands above Leaf.
                                   t.middle.setParent(nullptr);
                               },
                               true},
                    ActiveCase{"ShelfOnAfterTheMove",
                               [](Tree& t) {
                                   t.leaf.setParent(&t.shelf);
                                   t.ask();
                                   // Leaf hangs under Shelf by now, so the switch has to reach its
                                   // present children and not those it had when the tree was
                                   // built.
                                   t.shelf.setActive(true);
                               },
                               true}),
    enginetest::rowName);

TEST(EngineActiveCreate, AChildMadeUnderASwitchedOffObjectIsInactive) {
    Tree tree;
    tree.ask();
    // Shelf has already been asked and is off. The new child's own flag is on, so the false answer
    // can only come from its parent.
    EXPECT_FALSE(tree.world.create("Book", &tree.shelf)->activeInHierarchy());
    EXPECT_TRUE(tree.world.create("Cup", &tree.leaf)->activeInHierarchy());
}

}  // namespace
