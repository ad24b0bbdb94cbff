#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/binding.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/observer.hpp"
#include "engine/platform.hpp"
#include "engine/scene_desc.hpp"

namespace engine {

// Where scenes come from when a load is requested by name.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // The scene of that name, or nullptr with `error` saying why.
  virtual std::shared_ptr<const SceneDesc> scene(std::string_view name, std::string& error) = 0;
};

// One run of the app: the loaded scene, the objects that survive loads, the frame loop with its
// input, delayed calls and end-of-frame work. A new run is a new World; everything a run made,
// process-wide references included, is gone with it.
class World {
 public:
  World(Platform& platform, Observer& observer, SceneSource* scenes);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Platform& platform() { return platform_; }
  // Lives exactly as long as this run; process-wide references hold on to it (run_ref.hpp).
  std::weak_ptr<const void> runToken() const { return runToken_; }
  Observer& observer() { return observer_; }

  // ---- the scene ----
  const std::string& sceneName() const { return sceneName_; }
  const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
  // Replaces the scene at once (outside a frame: at launch, or by a host). Runs the creation
  // steps; start steps follow at the beginning of the next frame.
  void replaceScene(const SceneDesc& scene);
  // Adds the described objects to the running scene, creating the behaviours that are shown.
  // Returns the new root objects.
  std::vector<Object*> addToScene(const SceneDesc& objects);
  // Asks for the scene to be replaced at the end of the current frame.
  void loadScene(std::string_view name);
  // The scene asked for in this frame, until the frame ends (empty: none).
  std::string pendingLoad() const { return pendingLoad_.value_or(std::string()); }
  // Marks an object to survive scene loads. Only whole trees survive: an object that is not a
  // root becomes one (its path "/NAME"), at once or, when asked during a walk of the tree (a
  // creation step), as soon as that walk ends.
  void keepAcrossLoads(Object& object);
  // Removes the object, and everything below it, at the end of the frame.
  void removeAtEndOfFrame(Object& object);
  // Removes the object at once (a host's fault injection; never done by behaviours).
  void destroyNow(Object& object);
  // An object by path of names from the scene root, "/A/B".
  Object* findPath(std::string_view path) const;
  // Calls `fn` for every object in scene order (depth first, parents before children).
  void forEachObject(const std::function<void(Object&)>& fn) const;
  // A behaviour of that class among the loaded, shown objects.
  Behaviour* find(const ClassInfo& cls) const;
  template <class T>
  T* find() const {
    return ClassOf<T>::info ? static_cast<T*>(find(*ClassOf<T>::info)) : nullptr;
  }
  // The scene's main camera object (the first shown one marked main), or nullptr.
  Object* mainCamera() const;

  // The screen in pixels, set by the host; projections and picking through the main camera
  // use it.
  glm::vec2 screenSize() const { return screen_; }
  void setScreenSize(glm::vec2 pixels) { screen_ = pixels; }
  // Screen pixels per density-independent pixel (a CSS pixel on the page, a logical pixel of
  // the window): the interface's unit, so that its text and targets keep their size on dense
  // screens.
  float pixelRatio() const { return ratio_; }
  void setPixelRatio(float ratio) { ratio_ = ratio > 0.0f && ratio < 64.0f ? ratio : 1.0f; }

  // ---- frames ----
  Input& input() { return input_; }
  float deltaTime() const { return dt_; }
  double time() const { return time_; }
  // A whole frame: beginFrame, then endFrame.
  void frame(float dt);
  // Input, start steps, per-frame steps, pointer steps. The host may then press controls or
  // call operations, before endFrame.
  void beginFrame(float dt);
  // Delayed calls whose time has come, then the end of the frame: a requested scene load takes
  // effect and removals happen.
  void endFrame();

  // ---- calls ----
  // Calls an operation as a control would. A fault ends it and is reported; returns false then.
  bool call(Behaviour& b, const OpInfo& op);
  bool callByName(Behaviour& b, std::string_view op);
  // Presses a control: its bound operations run in order, each on its own.
  void press(Object& control);
  void invokeLater(Behaviour& b, std::string_view op, float seconds);
  std::size_t pendingCalls() const { return delayed_.size(); }
  // Seconds until the earliest delayed call falls due (0 once it is due); none without one.
  std::optional<double> nextCallIn() const;
  // Time passes without a frame: a host that drew nothing while nothing moved slept this long.
  // Delayed calls fall due by it as by frames; no step runs and the next frame's time is its
  // own.
  void passTime(double seconds);

  // Finds what a press at a screen point lands on, for a host that knows more than the
  // collision shapes (controls over the models); without it the press is cast through the
  // main camera against the collision shapes (picking.hpp).
  std::function<Object*(glm::vec2)> pick;

 private:
  struct DelayedCall {
    Ref<Behaviour> behaviour;
    const OpInfo* op;
    double due;
  };

  // Tree walks go by index. While one is under way, an object kept across loads stays where it
  // is (moving it out of its parent's children would skip its next sibling) and is moved to the
  // roots when the outermost walk ends.
  class Walk {
   public:
    explicit Walk(const World& world) : world_(world) { ++world_.walks_; }
    ~Walk() { --world_.walks_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    const World& world_;
  };
  // Visits the shown objects in scene order. Roots are taken by index, so a step that adds a
  // root does not disturb the walk.
  template <class Fn>
  void forShown(Fn&& fn) const {
    const Walk walk(*this);
    for (std::size_t i = 0; i < roots_.size(); ++i) walkShownFrom(*roots_[i], fn);
  }
  template <class Fn>
  static void walkShownFrom(Object& o, Fn& fn) {
    if (!o.active()) return;
    fn(o);
    for (std::size_t i = 0; i < o.children().size(); ++i) walkShownFrom(*o.children()[i], fn);
  }
  std::vector<Object*> instantiate(const SceneDesc& scene);
  std::vector<Object*> makeAndCreate(const SceneDesc& scene);
  void create(Behaviour& b);
  void createShownBelow(Object& root);
  void startAudioBelow(Object& root);
  void detach(Object& object);
  // Makes the kept objects that wait for the end of a walk roots, once no walk is under way.
  void settleKeeps();
  void makeRoot(Object& object);
  void runHook(Behaviour& b, Hook hook, std::string_view point);
  void reportFault(const Behaviour& b, std::string_view point, const std::exception& e);
  void pointerSteps();
  void animationSteps();
  void performLoad(const std::string& name);
  friend class Object;
  friend class Behaviour;
  friend void reportStepFault(World&, const Behaviour&, const std::exception&);
  void onShown(Object& object);

  Platform& platform_;
  Observer& observer_;
  std::shared_ptr<const int> runToken_ = std::make_shared<const int>(0);
  SceneSource* scenes_;

  std::string sceneName_;
  std::vector<std::shared_ptr<Object>> roots_;

  Input input_;
  float dt_ = 0.0f;
  double time_ = 0.0;
  bool inLoad_ = false;
  mutable int walks_ = 0;
  std::vector<Ref<Object>> keepsPending_;

  std::optional<std::string> pendingLoad_;
  std::vector<Ref<Object>> removals_;
  std::vector<DelayedCall> delayed_;
  std::vector<Behaviour*> scratch_;  // reused by the frame steps, so frames do not allocate
  // The behaviours with per-frame steps, as of tree change updatersAt_ (0: to be listed),
  // in runs of one class in scene order, on distinct hosts; the runs in the order they begin
  // in the scene.
  struct StepRun {
    StepHook step;
    std::size_t begin, end;
    const Object* lastHost;  // while listing
  };
  struct Steps {
    std::vector<Behaviour*> behaviours;
    std::vector<StepRun> runs;
    std::vector<std::size_t> runOf;  // while listing: each behaviour's run
    void list(const std::vector<Behaviour*>& inSceneOrder, StepHook ClassInfo::*hook);
    void run(World& world) const;
  };
  Steps updaters_;
  Steps lateUpdaters_;
  std::uint64_t updatersAt_ = 0;
  bool startsPending_ = false;  // some behaviour may be created and not yet started
  bool animated_ = false;       // some object of this run was made with an animator
  std::vector<DelayedCall> dueScratch_;
  Ref<Object> dragTarget_;
  glm::vec2 screen_{1280.0f, 720.0f};
  float ratio_ = 1.0f;

  // The frame steps' lists and the main camera (asked for by every label in every frame) are
  // kept while the tree has not changed in a way that could change them: objects made, shown,
  // hidden, moved or removed bump treeChanges_; a kept camera that has since lost its camera
  // part is looked for again.
  void treeChanged() { ++treeChanges_; }
  std::uint64_t treeChanges_ = 1;
  mutable Ref<Object> mainCamera_;
  mutable std::uint64_t mainCameraAt_ = 0;
};

}  // namespace engine
