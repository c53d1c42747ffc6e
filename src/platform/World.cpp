/*
 * Runs the frame, owns the objects and rebuilds the flat lists that the frame's stages loop over.
 * Death has two phases: kill() runs the onDestroy calls and unlinks the object, and sweep() later
 * releases its memory, so raw pointers held by a running loop stay valid in between. A change to
 * the tree just marks the lists stale, and treeOrder() rebuilds them when they are next asked for.
 * Stages that run callbacks work on copies of the lists, because a callback may change the tree.
 * step() sets the order of the stages and loads a requested scene last, once no callback is
 * running.
 */
#include "platform/World.h"

#include <algorithm>
#include <utility>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"

namespace engine {

namespace {
/// Marks the world busy for a scope: a scene load asked for at once meanwhile waits for the frame's end.
class BusyScope {
public:
    // The former value is kept so that scopes nest: a destroyImmediate() inside a frame puts back
    // true, and the frame stays busy until its own scope ends.
    explicit BusyScope(bool& busy) : busy_(busy), was_(std::exchange(busy, true)) {}
    ~BusyScope() { busy_ = was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    bool was_;
};
}  // namespace

World::World(std::uint64_t seed) : random_(seed), physics_(std::make_unique<Physics2D>(*this)) {}

World::~World() {
    // Components' onDestroy may look around the world: give them a whole world to look at,
    // then release everything. An onDestroy may create objects, so walk by index.
    busy_ = true;
    // The size is read again each round, so objects made by an onDestroy are killed too. Children
    // that went with their parent are skipped as dead.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->alive()) kill(*objects_[i]);
    // Tweens go before the objects, so what their callbacks captured is released while the
    // objects' memory still exists.
    tweens_.clear();
    graveyard_.clear();
    objects_.clear();
}

// --- Scenes ---------------------------------------------------------------------------------

void World::registerScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void World::loadScene(int index) {
    if (!hasScene(index)) {
        log_.write("scene " + std::to_string(index) + " has no content; nothing loaded");
        return;
    }
    // A later request replaces an earlier one: asking for 2 and then 3 in one frame loads 3. An
    // index without content leaves an earlier request standing.
    pendingScene_ = index;
}

void World::loadSceneNow(int index) {
    if (!hasScene(index)) {
        log_.write("scene " + std::to_string(index) + " has no content; nothing loaded");
        return;
    }
    if (busy_) {
        log_.write("scene " + std::to_string(index) +
                   " asked for at once while callbacks run; it loads at the frame's end");
        pendingScene_ = index;
        return;
    }
    BusyScope busy(busy_);  // the old scene's onDestroy calls and the new one's builder run inside
    // Cleared before any callback of this load runs, so a scene requested by an onDestroy, the
    // builder or an awake() is kept for the end of the next step().
    pendingScene_.reset();
    unloadScene();
    scene_ = index;
    // While this is false, instantiate() leaves its copies asleep too; the loop below awakes them
    // with the rest of the scene.
    awakeNow_ = false;
    scenes_[index](*this);
    // Switched back before the awake() calls, so a copy instantiated by one of them is awoken
    // within its own instantiate() call.
    awakeNow_ = true;
    // Awake the whole scene at once, so every awake() can find every object of its scene. Objects the
    // scene made persistent awake too; those kept from earlier scenes have awoken already.
    const std::vector<Object*> order = roots_;
    for (Object* root : order)
        if (root->alive()) awakeTree(*root);
    log_.write("scene " + std::to_string(index) + " loaded");
}

void World::unloadScene() {
    // By index: an onDestroy may create objects, which belong to the scene going away too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        // Parentless objects are enough, since kill() takes the children along. The walk goes over
        // objects_ and not roots_ because template roots are missing from roots_ and must go with
        // the scene as well.
        Object& o = *objects_[i];
        if (o.alive() && !o.persistent() && !o.parent_) kill(o);
    }
    sweep();
    physics_->clear();
}

void World::awakeTree(Object& root) {
    // A copy of the list, because an awake() may add components to this object.
    const std::vector<Component*> components = [&] {
        std::vector<Component*> out;
        for (auto& c : root.components_) out.push_back(c.get());
        return out;
    }();
    for (Component* c : components) {
        if (!c->alive() || c->awoken_) continue;
        // Set before the call, so a nested awakeTree() that reaches this component does not awake
        // it twice.
        c->awoken_ = true;
        c->awake();
    }
    const std::vector<Object*> children = root.children_;
    for (Object* child : children)
        if (child->alive()) awakeTree(*child);
}

// --- Objects --------------------------------------------------------------------------------

void World::register_(Object& object) {
    object.serial_ = nextSerial_++;
    indexName(object);
    treeChanged();
}

unsigned World::kindsOf(const Component& c) {
    // The result is a set of bits: a collider with frame hooks gets 1 | 2 = 3, a sprite without
    // them gets 4.
    unsigned kinds = c.takesFrames() ? kFrameHooks : 0u;
    if (c.isA(componentType<Collider2D>()) || c.isA(componentType<Rigidbody2D>())) kinds |= kBody;
    if (c.isA(componentType<SpriteRenderer>()) || c.isA(componentType<Image>()) || c.isA(componentType<Text>()) ||
        c.isA(componentType<ParticleSystem>()))
        kinds |= kDrawn;
    return kinds;
}

// The answer refers to the member itself, which the next rebuild overwrites. Copy the list needed
// before running callbacks over it; reading it directly, as drawList() does, suits loops that run
// none.
const World::TreeOrder& World::treeOrder() const {
    if (!treeDirty_) return treeOrder_;
    treeDirty_ = false;
    // Every object reached gets this number. One that is not reached keeps an older number, which
    // is how firstNamed() tells that it is outside the tree.
    ++treeWalks_;
    treeOrder_.behaviours.clear();
    treeOrder_.timed.clear();
    treeOrder_.bodies.clear();
    treeOrder_.drawn.clear();
    std::uint32_t index = 0;
    // Two passes with one running index: persistent objects get the higher places, so a look-up by
    // name prefers the scene's own objects.
    for (Object* r : roots_)
        if (!r->persistent_) walk(*r, index);
    for (Object* r : roots_)
        if (r->persistent_) walk(*r, index);
    return treeOrder_;
}

void World::walk(Object& o, std::uint32_t& index) const {
    if (!o.alive()) return;
    o.treeWalk_ = treeWalks_;
    // Numbered parent first: A with children B and C, where B holds D, gives A 0, B 1, D 2, C 3.
    // Inactive objects are numbered and listed too; the users of the lists check activity
    // themselves.
    o.treeIndex_ = index++;
    unsigned kinds = 0;
    for (const auto& c : o.components_) {
        if (!c->alive()) continue;
        if (c->kinds_ & kFrameHooks) treeOrder_.behaviours.push_back(c.get());
        if (c->timed_) treeOrder_.timed.push_back(c.get());
        kinds |= c->kinds_;
    }
    // The bits of all live components are joined first, so an object with both a sprite and a text
    // is listed once.
    if (kinds & kBody) treeOrder_.bodies.push_back(&o);
    if (kinds & kDrawn) treeOrder_.drawn.push_back(&o);
    for (Object* child : o.children_) walk(*child, index);
}

void World::indexName(Object& object) { byName_[object.name_].push_back(&object); }

void World::unindexName(Object& object) {
    const auto it = byName_.find(object.name_);
    if (it == byName_.end()) return;
    std::erase(it->second, &object);
    if (it->second.empty()) byName_.erase(it);
}

void World::rename(Object& object, std::string name) {
    // kill() has already taken a dead object out of the index; entering it again would leave a
    // pointer there after its memory is released.
    if (!object.alive()) {
        object.name_ = std::move(name);
        return;
    }
    // Must come before the name changes, since unindexName() finds the entry by the object's
    // present name.
    unindexName(object);
    object.name_ = std::move(name);
    indexName(object);
}

bool World::takesChildren(const Object* parent, std::string_view doing, std::string_view child) {
    // A dying object still counts as alive while its onDestroy calls run, but its children have
    // already been dealt with, so a child added now would outlive it.
    if (!parent || (parent->alive() && !parent->dying_)) return true;
    log_.warn(std::string(doing) + " \"" + std::string(child) + "\" under \"" + parent->name() +
              "\" refused: it is destroyed");
    return false;
}

Object& World::create(std::string name) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    register_(o);
    roots_.push_back(&o);
    return o;
}

Object* World::create(std::string name, Object* parent) {
    if (!parent) return &create(std::move(name));
    if (!takesChildren(parent, "create", name)) return nullptr;
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    register_(o);
    // Children inherit both marks, so a whole template or persistent tree carries them, not just
    // its root.
    o.template_ = parent->template_;
    o.persistent_ = parent->persistent_;
    o.parent_ = parent;
    parent->children_.push_back(&o);
    return &o;
}

Object& World::createTemplate(std::string name) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    register_(o);
    // Not entered in roots_, so the tree walk passes it by: no frame calls, no drawing, and find()
    // skips it although its name is indexed.
    o.template_ = true;
    return o;
}

namespace {
Object& copyObject(World& world, const Object& from, Object* parent, bool isRoot) {
    // create() gives no nullptr here: instantiate() has checked the outer parent, and the other
    // parents are copies just made. Copying "Tray" with a child "Cup" gives "Tray(Clone)" with
    // "Cup".
    Object& to = *world.create(isRoot ? from.name() + "(Clone)" : from.name(), parent);
    to.setTag(from.tag());
    to.setActive(from.activeSelf());
    to.setLocalPosition(from.localPosition());
    to.setLocalScale(from.localScale());
    return to;
}

/// One object of a tree to copy, and which earlier part its copy goes under.
struct CopyPart {
    const Object* from;
    // An index into the list of parts, which serves for the list of made copies as well, since
    // both grow in the same order.
    std::size_t under;
};
constexpr std::size_t kNoPart = static_cast<std::size_t>(-1);

/// The live objects of the tree below `from`, parents before children, children in order.
void listCopyParts(const Object& from, std::size_t under, std::vector<CopyPart>& parts) {
    parts.push_back({&from, under});
    // Kept as an index because the recursion may move the vector's contents. A with children B and
    // C, where B holds D, lists A under none, B under 0, D under 1, C under 0.
    const std::size_t self = parts.size() - 1;
    for (const Object* child : from.children())
        if (child->alive()) listCopyParts(*child, self, parts);
}
}  // namespace

Object& World::instantiate(const Object& original, Vec3 position) {
    // Without a parent nothing can be refused, so the pointer is not null.
    return *instantiate(original, position, nullptr);
}

Object* World::instantiate(const Object& original, Vec3 position, Object* parent) {
    if (!takesChildren(parent, "copy", original.name())) return nullptr;
    // Everything to copy is listed before anything is made: a copy placed inside its own original
    // must not copy itself again.
    std::vector<CopyPart> parts;
    listCopyParts(original, kNoPart, parts);
    // The former value is restored below, not plain true, so a copy made by a scene builder stays
    // asleep until the whole scene awakes.
    const bool wasAwake = awakeNow_;
    awakeNow_ = false;
    std::vector<Object*> made;
    for (const CopyPart& part : parts) {
        const bool isRoot = part.under == kNoPart;
        Object& to = copyObject(*this, *part.from, isRoot ? parent : made[part.under], isRoot);
        to.template_ = false;
        for (const auto& c : part.from->components_)
            if (c->alive()) to.adopt(c->clone());
        made.push_back(&to);
    }
    Object& root = *made.front();
    if (!parent && root.persistent_) root.persistent_ = false;
    treeChanged();
    // Placed after linking to the parent and before awakening, so an awake() already sees the
    // final position.
    root.setPosition(position);
    awakeNow_ = wasAwake;
    if (awakeNow_) awakeTree(root);
    return &root;
}

void World::destroy(Object& object, float delay) {
    if (!object.alive()) return;
    if (delay > 0.0f) {
        // Due in game time: asked at 10 with a delay of 2, it falls due once game time reaches 12,
        // and a time scale of 0 holds it back. A zero or negative delay means the end of this
        // frame.
        timedDestroys_.push_back({Ref<Object>(object), time_.time + delay});
        return;
    }
    // Repeated requests within a frame queue the object once.
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    pendingDestroys_.push_back(Ref<Object>(object));
}

void World::destroyImmediate(Object& object) {
    BusyScope busy(busy_);  // its onDestroy calls run inside
    kill(object);
}

void World::kill(Object& object) {
    // An onDestroy may destroy this object again or add components; a dying object takes no children.
    if (!object.alive() || object.dying_) return;
    // The object stays alive until its onDestroy calls are done, so this flag, not alive(), stops
    // a second kill() from inside them.
    object.dying_ = true;
    // Children first, so a component's onDestroy still sees its parent.
    killChildren(object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) object.components_[i]->destroyNow();
    *object.life_ = false;
    unindexName(object);
    // The lists may still point to this object; marking them stale forces a rebuild before they
    // are used again.
    treeChanged();
    somethingDied_ = true;
    // A child of a dead parent needs no unlinking, and a template root is simply not found in
    // roots_.
    if (object.parent_ && object.parent_->alive()) {
        object.detachFromParent();
    } else if (!object.parent_) {
        std::erase(roots_, &object);
    }
}

void World::killChildren(Object& object) {
    // A copy, because each killed child detaches itself from this object's own list.
    const std::vector<Object*> children = object.children_;
    for (Object* child : children) kill(*child);
}

void World::dontDestroyOnLoad(Object& object) {
    // Climbs to the top because unloadScene() judges parentless objects: keeping a child keeps its
    // whole tree.
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    std::function<void(Object&)> mark = [&](Object& o) {
        o.persistent_ = true;
        for (Object* c : o.children_) mark(*c);
    };
    mark(*root);
    treeChanged();
}

namespace {

/// Depth-first from `o` over what is alive, safe against `fn` changing the children it walks.
void walkAlive(Object& o, const std::function<void(Object&)>& fn) {
    if (!o.alive()) return;
    fn(o);
    // Taken after the call, so children that `fn` adds to this object are visited too.
    const std::vector<Object*> children = o.children();
    for (Object* c : children) walkAlive(*c, fn);
}

}  // namespace

void World::visit(const std::function<void(Object&)>& fn) const {
    const std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        if (!r->persistent_) walkAlive(*r, fn);
    for (Object* r : roots)
        if (r->persistent_) walkAlive(*r, fn);
}

void World::visitTemplates(const std::function<void(Object&)>& fn) const {
    for (const auto& o : objects_)
        if (o->template_) walkAlive(*o, fn);
}

Object* World::find(std::string_view name) const { return firstNamed(name, true); }

Object* World::findAny(std::string_view name) const {
    if (Object* active = find(name)) return active;
    return firstNamed(name, false);
}

Object* World::firstNamed(std::string_view name, bool activeOnly) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    // Renames and moves leave the index by name unordered, so the places must be current before
    // they are compared.
    treeOrder();  // the objects' places in the tree
    Object* first = nullptr;
    for (Object* o : it->second) {
        // With the same name at places 7, 3 and 12 and the one at 3 inactive, find() answers 7. If
        // all three are inactive, findAny() answers 3.
        if (o->treeWalk_ != treeWalks_ || (activeOnly && !o->activeInHierarchy())) continue;
        if (!first || o->treeIndex_ < first->treeIndex_) first = o;
    }
    return first;
}

Object* World::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    visit([&](Object& o) {
        if (!found && o.tag() == tag && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    visit([&](Object& o) {
        if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

std::size_t World::liveObjectCount() const {
    // Templates count too; dead objects still waiting for sweep() do not.
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->alive(); }));
}

Camera* World::mainCamera() const {
    // The remembered camera serves while its object lives and is active; otherwise the tree is
    // searched again.
    if (Camera* c = camera_.get(); c && c->object().activeInHierarchy()) return c;
    camera_ = findComponent<Camera>();
    return camera_.get();
}

Vec3 World::screenToWorld(Vec2 screen, float depth) const {
    const Camera* cam = mainCamera();
    // Without a camera, pixels pass for world units: (640, 360) stays (640, 360).
    if (!cam) return {screen.x, screen.y, depth};
    return cam->screenToWorld(screen, system_.screenSize(), depth);
}

Vec2 World::worldToScreen(Vec3 world) const {
    const Camera* cam = mainCamera();
    if (!cam) return {world.x, world.y};
    return cam->worldToScreen(world, system_.screenSize());
}

Vec3 World::pointerWorld(float depth) const { return screenToWorld(input_.pointerPosition(), depth); }

// --- Drawing order and UI hits -------------------------------------------------------------

std::vector<Object*> World::drawList() const {
    std::vector<Object*> sprites, ui, particles, overlay;
    for (Object* object : treeOrder().drawn) {
        Object& o = *object;
        if (!o.activeInHierarchy()) continue;
        if (auto* s = o.getComponent<SpriteRenderer>(); s && s->enabled())
            (s->sortingOrder() >= kOverlaySortingOrder ? overlay : sprites).push_back(&o);
        if (auto* i = o.getComponent<Image>(); i && i->enabled()) ui.push_back(&o);
        else if (auto* t = o.getComponent<Text>(); t && t->enabled()) ui.push_back(&o);
        if (auto* p = o.getComponent<ParticleSystem>(); p && p->enabled()) particles.push_back(&o);
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](Object* a, Object* b) {
        return a->getComponent<SpriteRenderer>()->sortingOrder() < b->getComponent<SpriteRenderer>()->sortingOrder();
    });
    // A burst with a backdrop plays just over that picture, under the UI drawn after it.
    std::erase_if(particles, [&](Object* p) {
        Object* backdrop = p->getComponent<ParticleSystem>()->backdrop();
        const auto at = backdrop ? std::find(ui.begin(), ui.end(), backdrop) : ui.end();
        if (at != ui.end()) ui.insert(at + 1, p);
        return at != ui.end();
    });
    sprites.insert(sprites.end(), ui.begin(), ui.end());
    sprites.insert(sprites.end(), particles.begin(), particles.end());
    std::stable_sort(overlay.begin(), overlay.end(), [](Object* a, Object* b) {
        return a->getComponent<SpriteRenderer>()->sortingOrder() < b->getComponent<SpriteRenderer>()->sortingOrder();
    });
    sprites.insert(sprites.end(), overlay.begin(), overlay.end());
    return sprites;
}

Object* World::uiHit(Vec2 point) const {
    Object* top = nullptr;
    for (Object* object : treeOrder().drawn) {
        Object& o = *object;
        if (!o.activeInHierarchy()) continue;
        if (auto* i = o.getComponent<Image>(); i && i->enabled() && i->raycastTarget() && i->bounds().contains(point))
            top = &o;
        else if (auto* t = o.getComponent<Text>();
                 t && t->enabled() && t->raycastTarget() && t->bounds().contains(point))
            top = &o;
    }
    return top;
}

namespace {
/// The button that handles a press on `element`: the first enabled one up the tree.
Button* handlerOf(Object* element) {
    for (Object* o = element; o; o = o->parent())
        if (auto* b = o->getComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

void forEachLive(Object& o, const std::function<void(Component&)>& fn) {
    std::vector<Component*> list;
    for (auto& c : o.components()) list.push_back(c.get());
    for (Component* c : list)
        if (c->isActiveAndEnabled()) fn(*c);
}
}  // namespace

// --- The frame ------------------------------------------------------------------------------

void World::step(float dt) {
    ++time_.frameCount;
    const float scale = ads_.pausesGame() ? 0.0f : time_.timeScale;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * scale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    audio_.beginFrame(time_.unscaledTime);

    // Tweens made during this frame wait for the next one: this frame's time passed before they existed.
    const std::size_t tweensBefore = tweens_.size();
    {
        BusyScope busy(busy_);
        ads_.deliverPending();
        input_.beginFrame();
        runFixedSteps();
        runPointer();
        runUpdates();
        runSequences();
        runTweens(tweensBefore);
        endFrame();
        audio_.endFrame();
    }
    if (pendingScene_) loadSceneNow(*pendingScene_);
}

void World::runFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    // A small tolerance keeps 0.02 s steps from being lost to float rounding of the frame time.
    for (int steps = 0; fixedAccumulator_ + 1e-6 >= time_.fixedDeltaTime; ++steps) {
        if (steps == kMaxFixedStepsPerFrame) {
            // Far behind, or a frame time too big to count down: the game slows instead of stalling.
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= time_.fixedDeltaTime;
        const std::vector<Component*> components = treeOrder().behaviours;
        for (Component* c : components) {
            if (!c->isActiveAndEnabled()) continue;
            if (!c->started_) {
                c->started_ = true;
                c->start();
                if (!c->isActiveAndEnabled()) continue;
            }
            c->fixedUpdate();
        }
        physics_->step(time_.fixedDeltaTime);
    }
}

void World::runPointer() {
    const Vec2 p = pointerWorld().xy();
    if (input_.pointerWentDown()) {
        pressedUi_ = uiHit(p);
        pressedObject_.reset();
        if (Object* ui = pressedUi_.get()) {
            if (Button* b = handlerOf(ui); b && b->interactable()) selected_ = &b->object();
        } else if (Object* hit = physics_->touchedAt(p)) {
            pressedObject_ = hit;
            forEachLive(*hit, [](Component& c) { c.onPointerDown(); });
        }
    } else if (input_.pointerHeld()) {
        if (Object* o = pressedObject_.get()) forEachLive(*o, [](Component& c) { c.onPointerDrag(); });
    }
    if (input_.pointerWentUp()) {
        if (Object* down = pressedUi_.get()) {
            Button* pressed = handlerOf(down);
            Button* released = handlerOf(uiHit(p));
            if (pressed && pressed == released && pressed->isActiveAndEnabled() && pressed->interactable()) {
                audio_.tapped();
                pressed->click();
            }
        }
        if (Object* o = pressedObject_.get()) forEachLive(*o, [](Component& c) { c.onPointerUp(); });
        pressedUi_.reset();
        pressedObject_.reset();
    }
}

void World::runUpdates() {
    const std::vector<Component*> components = treeOrder().behaviours;
    for (Component* c : components) {
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    for (Component* c : components)
        if (c->started_ && c->isActiveAndEnabled()) c->update();
}

void World::runSequences() {
    const std::vector<Component*> components = treeOrder().timed;
    for (Component* c : components) {
        if (!c->alive() || !c->object().activeInHierarchy()) continue;
        c->runSequences(time_.time, time_.frameCount);
        if (c->alive()) c->runInvokes(time_.time, time_.frameCount);
    }
}

Tween& addTween(World& world, std::unique_ptr<Tween> tween) {
    world.tweens_.push_back(std::move(tween));
    return *world.tweens_.back();
}

void World::runTweens(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) tweens_[i]->advance(time_.deltaTime);
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done(); });
}

void World::endFrame() {
    for (auto& d : timedDestroys_)
        if (d.target && time_.time >= d.dueAt) destroy(*d.target);
    std::erase_if(timedDestroys_, [&](const TimedDestroy& d) { return !d.target || d.target->pendingDestroy_; });
    // An onDestroy may destroy more: those go in this frame too.
    while (!pendingDestroys_.empty()) {
        const auto pending = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (const auto& ref : pending)
            if (ref) kill(*ref);
    }
    if (somethingDied_) sweep();
}

void World::sweep() {
    somethingDied_ = false;
    for (auto& o : objects_) {
        if (!o->alive()) continue;
        for (auto& c : o->components_)
            if (!c->alive()) deadComponents_.push_back(std::move(c));
        std::erase(o->components_, nullptr);
    }
    for (auto& o : objects_)
        if (!o->alive()) graveyard_.push_back(std::move(o));
    std::erase(objects_, nullptr);
    deadComponents_.clear();
    graveyard_.clear();
}

}  // namespace engine
