// Named look-up against a plain scan of the tree: after every change a scene can go through
// (renaming, activation, parenting, copying, destruction, persistence, scene loads), find() and
// findAny() answer what the scan answers.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::World;
using enginetest::PrintTo;

// The two "(Clone)" names are the ones copies of a Twin or a Title receive, so renamed and newly
// made objects compete with copies for the same names.
const std::array<std::string, 6> kNames{"Twin", "Title", "Panel", "Keeper", "Twin(Clone)", "Title(Clone)"};

/// Every live object of the scene and the persistent set, depth first, persistent roots last.
std::vector<Object*> sceneOrder(const World& world) {
    std::vector<Object*> out;
    // Parents come before their children and children in sibling order. An object that is no
    // longer alive is left out together with everything below it.
    const std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.alive()) return;
        out.push_back(&o);
        for (int i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    // Two passes over the same roots, first the scene's own and then the persistent ones, since
    // the order decides which of several equal names wins.
    for (const bool persistent : {false, true})
        for (Object* root : world.roots())
            if (root->persistent() == persistent) walk(*root);
    return out;
}

// Returns the first object in scene order that has the name and is active in the hierarchy, or
// null. An object under a switched-off parent does not count.
Object* scanFind(const World& world, const std::string& name) {
    for (Object* o : sceneOrder(world))
        if (o->name() == name && o->activeInHierarchy()) return o;
    return nullptr;
}

// An active match wins even when an inactive one stands earlier in the tree. The second loop runs
// only after the first scan found none, so whatever it returns is inactive.
Object* scanFindAny(const World& world, const std::string& name) {
    if (Object* active = scanFind(world, name)) return active;
    for (Object* o : sceneOrder(world))
        if (o->name() == name) return o;
    return nullptr;
}

/// One change to the scene, on objects picked by the random source.
using Change = std::function<void(World&, const Ref<Object>& templ, std::mt19937&)>;

// Each live object is equally likely. The empty check has to come first, because size() - 1 on an
// empty list would wrap round to a huge upper bound.
Object* pick(World& world, std::mt19937& random) {
    const std::vector<Object*> all = sceneOrder(world);
    if (all.empty()) return nullptr;
    return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
}

/// Copies and new objects stop once the scene is this big, so repeated copies stay cheap.
bool full(const World& world) { return sceneOrder(world).size() > 150; }

const std::string& pickName(std::mt19937& random) {
    return kNames[std::uniform_int_distribution<std::size_t>(0, kNames.size() - 1)(random)];
}

/// The scene every load builds, with a template of its own (a load destroys the old one).
void buildScene(World& w, Ref<Object>& templ) {
    // Made afresh on every load and handed out through templ, so the copying changes work with the
    // template of the scene now loaded.
    Object& copied = w.createTemplate("Twin");
    w.create("Title", &copied);
    templ = Ref<Object>(copied);
    Object& panel = w.create("Panel");
    w.create("Title", &panel);
    // A switched-off Twin stands ahead of the active one made next, so a look-up that simply takes
    // the first match in the tree gives the wrong answer.
    w.create("Twin", &panel)->setActive(false);
    w.create("Twin");
    Object& hidden = w.create("Twin");
    hidden.setActive(false);
    // This Title has its own flag on and is inactive only through its parent. Switching the parent
    // on changes the answer for Title without touching Title.
    w.create("Title", &hidden);
    w.create("Keeper");
}

// The position of an entry is its identity: IndexCase::change holds an index into this list, so
// inserting or reordering entries means renumbering the test rows too.
const std::vector<std::pair<const char*, Change>>& changes() {
    static const std::vector<std::pair<const char*, Change>> list{
        {"Rename",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             if (Object* o = pick(w, r)) o->setName(pickName(r));
         }},
        {"ToggleActive",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             if (Object* o = pick(w, r)) o->setActive(!o->activeSelf());
         }},
        {"Reparent",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             Object* o = pick(w, r);
             // One time in four the object becomes a root. Otherwise the parent is any live
             // object, possibly the object itself or one below it, so refused moves are tried as
             // well.
             Object* parent = r() % 4 == 0 ? nullptr : pick(w, r);
             if (o) o->setParent(parent);
         }},
        {"CopyTemplate",
         [](World& w, const Ref<Object>& templ, std::mt19937& r) {
             // The size is checked before the copy and not after it, so a single copy can still
             // carry the scene past the limit.
             if (templ && !full(w)) w.instantiate(*templ, {}, r() % 2 ? pick(w, r) : nullptr);
         }},
        {"CopyLiveObject",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             // The new parent may lie inside the tree being copied, or be the very object that is
             // copied.
             if (Object* o = pick(w, r); o && !full(w)) w.instantiate(*o, {}, r() % 2 ? pick(w, r) : nullptr);
         }},
        {"Create",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             if (!full(w)) w.create(pickName(r), r() % 2 ? pick(w, r) : nullptr);
         }},
        {"DestroyAtFrameEnd",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             // The object stays in the scene until a frame ends. In rounds without a step the
             // look-ups are compared while it is still waiting to go.
             if (Object* o = pick(w, r)) w.destroy(*o);
         }},
        {"DestroyImmediate",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             if (Object* o = pick(w, r)) w.destroyImmediate(*o);
         }},
        {"KeepThroughLoads",
         [](World& w, const Ref<Object>&, std::mt19937& r) {
             if (Object* o = pick(w, r)) w.dontDestroyOnLoad(*o);
         }},
        {"LoadScene", [](World& w, const Ref<Object>&, std::mt19937&) { w.loadScene(0); }},
    };
    return list;
}

struct IndexCase {
    const char* name;
    int change;  ///< the change every other round makes (a random one between), or -1: random every round
};

class EngineFindIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(EngineFindIndex, AnswersAsAScanOfTheTreeAfterEveryChange) {
    World world;
    Ref<Object> templ;
    // The builder runs again on every load of scene 0 and refills templ, which it holds by
    // reference.
    world.registerScene(0, [&](World& w) { buildScene(w, templ); });
    world.loadSceneNow(0);
    // A fixed seed, so a failing round can be reached again by running the test once more.
    std::mt19937 random(7);

    for (int round = 0; round < 150; ++round) {
        // With change 2, rounds 0, 2, 4 and so on reparent, and the odd rounds draw from the whole
        // list. With -1 every round draws.
        const std::size_t which = GetParam().change >= 0 && round % 2 == 0
                                      ? static_cast<std::size_t>(GetParam().change)
                                      : std::uniform_int_distribution<std::size_t>(0, changes().size() - 1)(random);
        changes()[which].second(world, templ, random);
        // Steps follow rounds 2, 5, 8 and so on. In the rounds between, requested loads and
        // end-of-frame destructions are still pending, and the look-ups must be right then too.
        if (round % 3 == 2) world.step(0.02f);
        for (const std::string& name : kNames) {
            // An assertion that stops the test, since after a first wrong answer the later rounds
            // would only repeat it. The message names the change and the round.
            ASSERT_EQ(world.find(name), scanFind(world, name)) << name << " after " << changes()[which].first
                                                              << " in round " << round;
            ASSERT_EQ(world.findAny(name), scanFindAny(world, name)) << name << " after "
                                                                    << changes()[which].first << " in round "
                                                                    << round;
        }
    }
}

// The numbers are positions in changes() and must stay in step with it. The last row has no
// favoured change.
INSTANTIATE_TEST_SUITE_P(Engine, EngineFindIndex,
                         testing::Values(IndexCase{"Rename", 0}, IndexCase{"ToggleActive", 1},
                                         IndexCase{"Reparent", 2}, IndexCase{"CopyTemplate", 3},
                                         IndexCase{"CopyLiveObject", 4}, IndexCase{"Create", 5},
                                         IndexCase{"DestroyAtFrameEnd", 6}, IndexCase{"DestroyImmediate", 7},
                                         IndexCase{"KeepThroughLoads", 8}, IndexCase{"LoadScene", 9},
                                         IndexCase{"AnyChangeInTurn", -1}),
                         enginetest::rowName);

}  // namespace
