#include "engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/fault.hpp"
#include "engine/picking.hpp"

namespace engine {

namespace {
// Delayed calls compare summed frame times with a due time; the slack keeps a call due after
// 0.5 s from slipping a frame through rounding (30 frames of 1/60 s sum to 0.49999...).
constexpr double kTimeSlack = 1e-6;

template <class Fn>
void walkShown(Object& o, Fn&& fn) {
  if (!o.active()) return;
  fn(o);
  for (std::size_t i = 0; i < o.children().size(); ++i) walkShown(*o.children()[i], fn);
}

void walkAll(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  for (std::size_t i = 0; i < o.children().size(); ++i) walkAll(*o.children()[i], fn);
}
}  // namespace

void Behaviour::invoke(std::string_view op, float seconds) {
  world().invokeLater(*this, op, seconds);
}

World& Behaviour::world() const {
  return host_->world();
}

World::World(Platform& platform, Observer& observer, SceneSource* scenes)
    : platform_(platform), observer_(observer), scenes_(scenes) {
  scratch_.reserve(256);
  updaters_.behaviours.reserve(256);
  lateUpdaters_.behaviours.reserve(256);
  dueScratch_.reserve(16);
  delayed_.reserve(16);
}

World::~World() = default;

// ---- scene ----

std::vector<Object*> World::instantiate(const SceneDesc& scene) {
  treeChanged();
  std::vector<std::shared_ptr<Object>> made;
  made.reserve(scene.objects.size());
  std::vector<Object*> newRoots;
  for (const auto& d : scene.objects) {
    auto o = std::make_shared<Object>(*this, d.name);
    o->active_ = d.active;
    o->transform = d.transform;
    o->label = d.label;
    o->image = d.image;
    o->camera = d.camera;
    o->collider = d.collider;
    o->audio = d.audio;
    o->model = d.model;
    o->light = d.light;
    o->widget = d.widget;
    if (d.animator) animated_ = true;
    if (d.parent) {
      Object& p = *made[*d.parent];
      o->parent_ = &p;
      p.children_.push_back(o);
    } else {
      roots_.push_back(o);
      newRoots.push_back(o.get());
    }
    for (const auto& bd : d.behaviours) {
      auto b = bd.cls->make();
      b->host_ = o.get();
      b->class_ = bd.cls;
      for (const auto& s : bd.cls->slots) {
        if (s.kind == SlotKind::Picture) {
          PictureAccess::name(s.picture(*b), s.name.c_str());
        } else {
          SlotAccess::name(s.slot(*b), s.name.c_str());
        }
      }
      o->behaviours_.push_back(std::move(b));
    }
    made.push_back(std::move(o));
  }

  auto target = [&](const SceneDesc::TargetDesc& t) {
    return Target{Ref<Behaviour>(made[t.object]->behaviours_[t.behaviour]), t.op};
  };
  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    const auto& d = scene.objects[i];
    Object& o = *made[i];
    if (d.button) {
      o.button.emplace();
      for (const auto& t : *d.button) o.button->targets.push_back(target(t));
    }
    if (d.animator) {
      o.animator = d.animator->animator;
      for (const auto& [time, t] : d.animator->events) {
        o.animator->events.push_back(AnimationEvent{time, target(t)});
      }
    }
    for (std::size_t j = 0; j < d.behaviours.size(); ++j) {
      const auto& bd = d.behaviours[j];
      Behaviour& b = *o.behaviours_[j];
      for (const auto& [info, value] : bd.slots) {
        if (const auto* index = std::get_if<std::size_t>(&value)) {
          SlotAccess::fill(info->slot(b), made[*index]);
        } else {
          PictureAccess::fill(info->picture(b), std::get<std::string>(value));
        }
      }
      for (const auto& [info, value] : bd.fields) {
        void* field = info->access(b);
        std::visit(
            [&](const auto& v) {
              using V = std::decay_t<decltype(v)>;
              *static_cast<V*>(field) = v;
            },
            value);
      }
    }
  }
  return newRoots;
}

void World::replaceScene(const SceneDesc& scene) {
  settleKeeps();
  std::vector<std::shared_ptr<Object>> survivors;
  for (auto& r : roots_) {
    if (r->survives_) survivors.push_back(r);
  }
  {
    // Destroy the old scene before the new one is made; its references expire here.
    auto old = std::move(roots_);
    roots_ = std::move(survivors);
  }
  std::erase_if(delayed_, [](const DelayedCall& c) { return !c.behaviour; });
  std::erase_if(removals_, [](const Ref<Object>& r) { return !r; });
  sceneName_ = scene.name;
  makeAndCreate(scene);
}

std::vector<Object*> World::addToScene(const SceneDesc& objects) {
  return makeAndCreate(objects);
}

std::vector<Object*> World::makeAndCreate(const SceneDesc& scene) {
  const std::size_t first = roots_.size();
  const auto made = instantiate(scene);
  for (Object* r : made) createShownBelow(*r);
  // The new roots, with the objects their creation steps kept across loads (which became roots
  // of their own, after them): a kept music holder plays on load wherever the content put it.
  std::vector<Object*> playing;
  for (std::size_t i = first; i < roots_.size(); ++i) playing.push_back(roots_[i].get());
  for (Object* r : playing) startAudioBelow(*r);
  return made;
}

void World::create(Behaviour& b) {
  b.created_ = true;
  startsPending_ = true;
  if (b.class_->onCreate) runHook(b, b.class_->onCreate, "create");
}

void World::createShownBelow(Object& root) {
  {
    const Walk walk(*this);
    walkShown(root, [&](Object& o) {
      for (std::size_t i = 0; i < o.behaviours_.size(); ++i) {
        Behaviour& b = *o.behaviours_[i];
        if (!b.created_) create(b);
      }
    });
  }
  settleKeeps();
}

void World::startAudioBelow(Object& root) {
  {
    const Walk walk(*this);
    walkShown(root, [&](Object& o) {
      if (!o.audio || !o.audio->playOnLoad || o.audio->playing || o.removalPending_) return;
      o.audio->playing = true;
      if (platform_.audio) platform_.audio->playTrack(o.audio->track, o.audio->loop);
      observer_.musicStarted(o);
    });
  }
  settleKeeps();
}

void World::onShown(Object& object) {
  treeChanged();
  startsPending_ = true;  // behaviours created earlier and hidden before their start
  createShownBelow(object);
  startAudioBelow(object);
}

void World::loadScene(std::string_view name) {
  observer_.loadRequested(name);
  pendingLoad_ = std::string(name);
}

void World::keepAcrossLoads(Object& object) {
  object.survives_ = true;
  if (!object.parent_) return;
  // Only whole trees survive a load: the object becomes a root of its own.
  if (walks_ > 0) {
    keepsPending_.emplace_back(object.shared_from_this());
    return;
  }
  makeRoot(object);
}

void World::settleKeeps() {
  while (walks_ == 0 && !keepsPending_.empty()) {
    const auto pending = std::move(keepsPending_);
    keepsPending_.clear();
    for (const auto& r : pending) {
      if (Object* o = r.get(); o && o->parent_) makeRoot(*o);
    }
  }
}

void World::makeRoot(Object& object) {
  const bool wasShown = object.shown();
  auto self = object.shared_from_this();
  detach(object);
  object.parent_ = nullptr;  // its parent may go with the next load; the object stays
  roots_.push_back(std::move(self));
  if (!wasShown && object.shown()) onShown(object);
}

void World::removeAtEndOfFrame(Object& object) {
  object.removalPending_ = true;
  removals_.emplace_back(object.shared_from_this());
}

void World::destroyNow(Object& object) {
  detach(object);
}

void World::detach(Object& object) {
  treeChanged();
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  std::erase_if(siblings, [&](const std::shared_ptr<Object>& o) { return o.get() == &object; });
}

Object* World::findPath(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const std::vector<std::shared_ptr<Object>>* level = &roots_;
  Object* found = nullptr;
  while (true) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    found = nullptr;
    for (const auto& o : *level) {
      if (o->name() == name) {
        found = o.get();
        break;
      }
    }
    if (!found) return nullptr;
    if (slash == std::string_view::npos) return found;
    path.remove_prefix(slash + 1);
    level = &found->children();
  }
}

void World::forEachObject(const std::function<void(Object&)>& fn) const {
  const Walk walk(*this);
  for (std::size_t i = 0; i < roots_.size(); ++i) walkAll(*roots_[i], fn);
}

Behaviour* World::find(const ClassInfo& cls) const {
  Behaviour* found = nullptr;
  forShown([&](Object& o) {
    if (!found) found = o.behaviour(cls);
  });
  return found;
}

Object* World::mainCamera() const {
  if (mainCameraAt_ == treeChanges_) {
    Object* kept = mainCamera_.get();
    if (kept && kept->camera && kept->camera->main && kept->shown()) return kept;
  }
  Object* found = nullptr;
  forShown([&](Object& o) {
    if (!found && o.camera && o.camera->main) found = &o;
  });
  mainCamera_ = found ? Ref<Object>(found->shared_from_this()) : Ref<Object>();
  mainCameraAt_ = treeChanges_;
  return found;
}

// ---- frames ----

void World::frame(float dt) {
  beginFrame(dt);
  endFrame();
}

void World::beginFrame(float dt) {
  dt_ = dt;
  time_ += dt;
  input_.pointerFromFirstTouch();

  // Start steps of the behaviours created and not yet started. Most frames have none, and
  // then the scene is not walked for them.
  if (startsPending_) {
    startsPending_ = false;
    scratch_.clear();
    forShown([&](Object& o) {
      for (const auto& b : o.behaviours_) {
        if (b->created_ && !b->started_) scratch_.push_back(b.get());
      }
    });
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
      Behaviour& b = *scratch_[i];
      if (b.started_ || !b.host_->shown()) {
        if (!b.started_) startsPending_ = true;  // hidden by an earlier start step
        continue;
      }
      b.started_ = true;
      updatersAt_ = 0;
      if (b.class_->onStart) runHook(b, b.class_->onStart, "start");
    }
  }

  // Per-frame steps of the shown, started behaviours, the late ones after all others. A
  // behaviour hidden by an earlier step of this frame misses its own. The list of them is
  // kept from frame to frame while nothing is made, shown, hidden or removed and nothing has
  // started.
  if (updatersAt_ != treeChanges_) {
    scratch_.clear();
    forShown([&](Object& o) {
      for (const auto& b : o.behaviours_) {
        if (b->started_) scratch_.push_back(b.get());
      }
    });
    updaters_.list(scratch_, &ClassInfo::onUpdate);
    lateUpdaters_.list(scratch_, &ClassInfo::onLateUpdate);
    updatersAt_ = treeChanges_;
  }
  updaters_.run(*this);
  lateUpdaters_.run(*this);

  animationSteps();
  pointerSteps();
}

void World::Steps::list(const std::vector<Behaviour*>& inSceneOrder, StepHook ClassInfo::*hook) {
  // Each behaviour goes to the latest run of its class, or starts one where there is none or
  // where that run's last behaviour stands on the same host: a run's hosts are distinct. The
  // runs are counted first, then filled: the lists keep their room from one listing to the
  // next, so a frame that changes the tree does not allocate once they have grown.
  runs.clear();
  runOf.clear();
  for (Behaviour* b : inSceneOrder) {
    const StepHook step = b->classInfo().*hook;
    if (!step) continue;
    auto latest =
        std::find_if(runs.rbegin(), runs.rend(), [&](const StepRun& r) { return r.step == step; });
    if (latest == runs.rend() || latest->lastHost == &b->host()) {
      runs.push_back(StepRun{step, 0, 0, nullptr});
      latest = runs.rbegin();
    }
    latest->lastHost = &b->host();
    ++latest->end;
    runOf.push_back(static_cast<std::size_t>(runs.rend() - latest - 1));
  }
  std::size_t at = 0;
  for (StepRun& r : runs) {
    r.begin = at;
    at += r.end;
    r.end = r.begin;  // the next place to fill
  }
  behaviours.resize(at);
  std::size_t k = 0;
  for (Behaviour* b : inSceneOrder) {
    if (!(b->classInfo().*hook)) continue;
    StepRun& r = runs[runOf[k++]];
    behaviours[r.end++] = b;
  }
}

void World::Steps::run(World& world) const {
  const Listing listing(world.treeChanges_, world.updatersAt_);
  for (const StepRun& r : runs) {
    r.step(world, std::span<Behaviour* const>(behaviours.data() + r.begin, r.end - r.begin),
           listing);
  }
}

void reportStepFault(World& world, const Behaviour& b, const std::exception& e) {
  world.reportFault(b, "update", e);
}

void World::animationSteps() {
  if (!animated_) return;  // no object of this run was made with an animation controller
  forShown([&](Object& o) {
    if (!o.animator || !o.animator->enabled || o.animator->length <= 0.0f) return;
    Animator& a = *o.animator;
    const float before = a.clock;
    float after = before + dt_;
    for (const auto& e : a.events) {
      if (e.time > before && e.time <= after) {
        if (Behaviour* b = e.target.behaviour.get()) call(*b, *e.target.op);
      }
    }
    if (after >= a.length) after = a.loop ? after - a.length : a.length;
    a.clock = after;
  });
  settleKeeps();  // an operation an event called may have kept its host
}

void World::pointerSteps() {
  if (input_.pointerDown) {
    Object* target = input_.pressedObject.get();
    if (!target) target = pick ? pick(input_.pointer) : pickAt(*this, input_.pointer);
    dragTarget_.reset();
    if (target && target->shown() && target->collider) {
      dragTarget_ = Ref<Object>(target->shared_from_this());
      for (std::size_t i = 0; i < target->behaviours_.size(); ++i) {
        Behaviour& b = *target->behaviours_[i];
        if (b.started_ && b.class_->onPointerDown)
          runHook(b, b.class_->onPointerDown, "pointerDown");
      }
    }
  }
  if (!input_.pointerHeld) {
    dragTarget_.reset();
    return;
  }
  Object* dragged = dragTarget_.get();
  if (!dragged || !dragged->shown()) return;
  for (std::size_t i = 0; i < dragged->behaviours_.size(); ++i) {
    Behaviour& b = *dragged->behaviours_[i];
    if (b.started_ && b.class_->onDrag) runHook(b, b.class_->onDrag, "drag");
  }
}

void World::endFrame() {
  // Delayed calls whose time has come, earliest first; calls they request wait for a later
  // frame.
  dueScratch_.clear();
  for (const auto& c : delayed_) {
    if (c.due <= time_ + kTimeSlack) dueScratch_.push_back(c);
  }
  if (!dueScratch_.empty()) {
    std::erase_if(delayed_, [&](const DelayedCall& c) { return c.due <= time_ + kTimeSlack; });
    std::stable_sort(dueScratch_.begin(), dueScratch_.end(),
                     [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
    for (const auto& c : dueScratch_) {
      Behaviour* b = c.behaviour.get();
      if (!b) continue;
      observer_.delayedCall(b->classInfo().name + "." + c.op->name);
      call(*b, *c.op);
    }
    dueScratch_.clear();
  }

  settleKeeps();
  if (pendingLoad_) {
    const std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    performLoad(name);
  }

  if (!removals_.empty()) {
    auto removals = std::move(removals_);
    removals_.clear();
    for (const auto& r : removals) {
      if (Object* o = r.get()) {
        observer_.removed(*o);
        detach(*o);
      }
    }
  }
  input_.endFrame();
}

void World::performLoad(const std::string& name) {
  std::string error;
  std::shared_ptr<const SceneDesc> scene = scenes_ ? scenes_->scene(name, error) : nullptr;
  if (!scene) {
    observer_.loadFailed(name, scenes_ ? error : "no scenes to load from");
    return;
  }
  replaceScene(*scene);
  observer_.loaded(name);
}

// ---- calls ----

void World::runHook(Behaviour& b, Hook hook, std::string_view point) {
  try {
    hook(b);
  } catch (const std::exception& e) {
    reportFault(b, point, e);
  }
}

void World::reportFault(const Behaviour& b, std::string_view point, const std::exception& e) {
  const auto* f = dynamic_cast<const Fault*>(&e);
  observer_.fault(b.classInfo().name + "." + std::string(point), f ? f->slot() : std::string(),
                  e.what());
}

bool World::call(Behaviour& b, const OpInfo& op) {
  try {
    op.call(b);
    return true;
  } catch (const std::exception& e) {
    reportFault(b, op.name, e);
    return false;
  }
}

bool World::callByName(Behaviour& b, std::string_view name) {
  const OpInfo* op = b.classInfo().op(name);
  if (!op) {
    observer_.fault(b.classInfo().name + "." + std::string(name), "", "no operation of that name");
    return false;
  }
  return call(b, *op);
}

void World::press(Object& control) {
  if (!control.button || !control.shown()) return;
  const auto targets = control.button->targets;
  for (const auto& t : targets) {
    if (Behaviour* b = t.behaviour.get()) {
      call(*b, *t.op);
    } else {
      observer_.fault(t.op->owner->name + "." + t.op->name, "",
                      "the behaviour the control calls no longer exists");
    }
  }
}

std::optional<double> World::nextCallIn() const {
  std::optional<double> soonest;
  for (const auto& c : delayed_) {
    if (!c.behaviour) continue;
    const double in = std::max(0.0, c.due - time_);
    if (!soonest || in < *soonest) soonest = in;
  }
  return soonest;
}

void World::passTime(double seconds) {
  if (seconds > 0.0 && std::isfinite(seconds)) time_ += seconds;
}

void World::invokeLater(Behaviour& b, std::string_view name, float seconds) {
  const OpInfo* op = b.classInfo().op(name);
  if (!op) throw Fault(b.classInfo().name + " has no operation " + std::string(name));
  delayed_.push_back(DelayedCall{b.ref<Behaviour>(&b), op, time_ + seconds});
}

}  // namespace engine
