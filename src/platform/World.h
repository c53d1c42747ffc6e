// World: the engine. It owns the scene tree, runs the frame, loads scenes by index and holds
// the services (input, audio, physics, preferences, randomness, log, system, adverts).
//
// One frame, in this order:
//   1. platform events (advert SDK answers), input
//   2. fixed steps (0.02 s of game time each, as many as the frame's game time covers, at most 50):
//      fixedUpdate, physics, trigger callbacks
//   3. pointer events: UI clicks, then pointer down / drag / up on objects
//   4. start() for newly enabled components, then update()
//   5. timed sequences and delayed calls
//   6. tweens
//   7. delayed destroys that fell due, end-of-frame destruction, a requested scene load
//   8. the mixer: voices that may start now, the music's level, the click of a tap nothing answered
// Objects and components destroyed during a frame stop receiving calls at once; their memory
// is released at the end of the frame, so nothing the engine is iterating over ever dangles.
//
// Each stage runs over a flat list in tree order (the scene's objects depth first, persistent
// ones last) holding only the components that stage calls; one walk of the tree rebuilds the
// lists, and only after the tree or its components changed. Named look-ups go through an index of
// names, ordered by the places the last walk gave the objects.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdsSdk.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/Tween.h"

namespace engine {

class Button;
class Camera;

struct Time {
    float deltaTime = 0.0f;          ///< game (scaled) seconds of this frame
    float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame
    float fixedDeltaTime = 0.02f;    ///< game seconds of one fixed step
    float timeScale = 1.0f;          ///< 0 freezes game time
    double time = 0.0;               ///< game seconds since start
    double unscaledTime = 0.0;
    std::uint64_t frameCount = 0;
};

using SceneBuilder = std::function<void(World&)>;

/// Sprites at this sorting order or above are drawn over the UI.
inline constexpr int kOverlaySortingOrder = 1000;

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Scenes -----------------------------------------------------------------------------
    void registerScene(int index, SceneBuilder builder);
    bool hasScene(int index) const { return scenes_.count(index) != 0; }
    /// Loads scene `index` after the current frame. An index without content is logged and
    /// loads nothing.
    void loadScene(int index);
    /// Loads at once (start-up and tests): unloads the current scene, builds the new one, awakes it.
    /// Asked for from a callback (of a frame, a load or a destroyImmediate), it is logged and waits for
    /// the frame's end, as loadScene() does: unloading then would free what is being iterated over.
    void loadSceneNow(int index);
    /// Forgets a load requested with loadScene() that has not happened yet.
    void cancelSceneLoad() { pendingScene_.reset(); }
    int sceneIndex() const { return scene_; }
    std::optional<int> pendingScene() const { return pendingScene_; }

    // --- Objects ----------------------------------------------------------------------------
    /// A new object at the top of the scene.
    Object& create(std::string name);
    /// A new object under `parent` (nullptr: at the top of the scene). A parent that is destroyed or
    /// being destroyed takes no children: that is logged, nothing is made and the answer is nullptr.
    Object* create(std::string name, Object* parent);
    /// A template (prefab) root: part of no scene, but destroyed with the scene that made it.
    Object& createTemplate(std::string name);
    /// A copy of a template (or of any object) at a world position, named "<name>(Clone)".
    Object& instantiate(const Object& original, Vec3 position);
    /// As above, under `parent` (nullptr: at the top of the scene); nullptr, logged, with nothing
    /// copied when `parent` is destroyed or being destroyed.
    Object* instantiate(const Object& original, Vec3 position, Object* parent);
    /// Destroys the object with its children at the end of the frame, or after `delay` game seconds.
    void destroy(Object& object, float delay = 0.0f);
    /// Destroys at once: no further calls reach it; memory goes at the end of the frame.
    void destroyImmediate(Object& object);
    /// Keeps a top-level object through scene loads.
    void dontDestroyOnLoad(Object& object);

    /// The first active object with this name, in scene order (persistent objects last).
    Object* find(std::string_view name) const;
    /// As find(), but inactive objects are found too (after the active ones). For tools.
    Object* findAny(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    /// The component T of the active object `name`, or nullptr when either is missing.
    template <class T>
    T* findComponent(std::string_view name) const {
        Object* o = find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// The first active component of type T in the scene.
    template <class T>
    T* findComponent() const {
        T* found = nullptr;
        visit([&](Object& o) {
            if (!found && o.activeInHierarchy())
                if (T* c = o.getComponent<T>(); c && c->enabled()) found = c;
        });
        return found;
    }
    /// Depth-first over every live object of the loaded scene and the persistent set.
    void visit(const std::function<void(Object&)>& fn) const;
    /// Depth-first over every live template (prefab) of the loaded scenes, and what it holds.
    void visitTemplates(const std::function<void(Object&)>& fn) const;
    const std::vector<Object*>& roots() const { return roots_; }

    // --- Time and frames --------------------------------------------------------------------
    const Time& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    /// Runs one frame of `dt` real seconds.
    void step(float dt);

    // --- Services ---------------------------------------------------------------------------
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Prefs& prefs() { return prefs_; }
    void setPrefs(Prefs prefs) { prefs_ = std::move(prefs); }
    Audio& audio() { return audio_; }
    System& system() { return system_; }
    Physics2D& physics() { return *physics_; }
    Resources& resources() { return resources_; }
    const Resources& resources() const { return resources_; }
    AdsSdk& ads() { return ads_; }
    Camera* mainCamera() const;

    /// The pointer's position as a world point, through the main camera.
    Vec3 pointerWorld(float depth = 0.0f) const;
    Vec3 screenToWorld(Vec2 screen, float depth = 0.0f) const;
    Vec2 worldToScreen(Vec3 world) const;

    // --- UI ---------------------------------------------------------------------------------
    /// The control the UI reports as selected: the last button pressed.
    Object* selectedControl() const { return selected_.get(); }
    /// The object whose collider the pointer went down on and still holds, or nullptr.
    Object* heldObject() const { return pressedObject_.get(); }
    /// The topmost UI element under a world point that takes pointer input, or nullptr.
    Object* uiHit(Vec2 point) const;

    /// Every live, drawable object in draw order: sprites by sorting order, then UI in tree order,
    /// then particle bursts (one with a backdrop right after that UI picture instead), then overlay
    /// sprites (sorting order kOverlaySortingOrder and above, such as a pointing hand that must show
    /// over buttons). The desktop renderer draws this list.
    std::vector<Object*> drawList() const;

    /// Everything the engine itself created, for tests of its bookkeeping.
    std::size_t liveObjectCount() const;
    /// A frame runs at most this many fixed steps; game time beyond them is dropped, so one huge
    /// frame time never stalls the game.
    static constexpr int kMaxFixedStepsPerFrame = 50;

private:
    friend class Object;
    friend class Component;
    friend class Physics2D;

    /// What a component is listed for, decided once when it is added to its object.
    enum Kind : unsigned { kFrameHooks = 1u, kBody = 2u, kDrawn = 4u };
    static unsigned kindsOf(const Component& component);
    /// The live scene in tree order, as the stages of the frame need it.
    struct TreeOrder {
        std::vector<Component*> behaviours;  ///< components with frame hooks
        std::vector<Component*> timed;       ///< components that have used sequences or delayed calls
        std::vector<Object*> bodies;         ///< objects with a collider or a rigid body
        std::vector<Object*> drawn;          ///< objects with a sprite, an image, a text or particles
    };
    const TreeOrder& treeOrder() const;
    void walk(Object& object, std::uint32_t& index) const;
    void treeChanged() { treeDirty_ = true; }
    void componentDied() {
        treeDirty_ = true;
        somethingDied_ = true;
    }
    Object* firstNamed(std::string_view name, bool activeOnly) const;
    /// Whether `parent` (nullptr: the top of the scene) may take `child` as `doing` asks; one that is
    /// destroyed or being destroyed may not, and the refusal is logged.
    bool takesChildren(const Object* parent, std::string_view doing, std::string_view child);
    void indexName(Object& object);
    void unindexName(Object& object);
    void rename(Object& object, std::string name);
    void register_(Object& object);
    void runFixedSteps();
    void runPointer();
    void runUpdates();
    void runSequences();
    void runTweens(std::size_t count);  ///< advances the first `count` tweens
    void endFrame();
    void kill(Object& object);
    void killChildren(Object& object);
    void sweep();
    void unloadScene();
    void awakeTree(Object& root);

    std::map<int, SceneBuilder> scenes_;
    int scene_ = -1;
    std::optional<int> pendingScene_;
    bool busy_ = false;  ///< a frame, a load or a destroy runs callbacks: a load asked for at once waits

    std::vector<std::unique_ptr<Object>> objects_;  ///< every object, templates included
    std::vector<Object*> roots_;                    ///< top-level scene and persistent objects
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    struct TimedDestroy {
        Ref<Object> target;
        double dueAt;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<Object>> pendingDestroys_;
    std::uint64_t nextSerial_ = 1;
    mutable TreeOrder treeOrder_;
    mutable bool treeDirty_ = true;
    mutable std::uint64_t treeWalks_ = 0;  ///< an object whose last walk is this one is in the tree
    /// Every live object by name, in no order: the tree walk's indexes order them.
    std::map<std::string, std::vector<Object*>, std::less<>> byName_;
    bool somethingDied_ = false;  ///< the end of the frame has memory to release
    bool awakeNow_ = true;  ///< false while a scene is being built or a copy is being made
    mutable Ref<Camera> camera_;

    std::vector<std::unique_ptr<Tween>> tweens_;
    friend Tween& addTween(World&, std::unique_ptr<Tween>);

    Time time_;
    double fixedAccumulator_ = 0.0;

    Log log_;
    Input input_;
    Random random_;
    Prefs prefs_;
    Resources resources_;
    Audio audio_{log_, resources_};
    System system_{log_};
    AdsSdk ads_{log_};
    std::unique_ptr<Physics2D> physics_;

    Ref<Object> pressedUi_;      ///< UI element the pointer went down on
    Ref<Object> pressedObject_;  ///< object whose collider the pointer went down on
    Ref<Object> selected_;
};

/// Engine: puts a tween into the world's list (used by the tween:: helpers).
Tween& addTween(World& world, std::unique_ptr<Tween> tween);

}  // namespace engine
