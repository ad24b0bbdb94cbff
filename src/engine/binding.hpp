#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/slot.hpp"

namespace engine {

struct ClassInfo;

struct SlotInfo {
  std::string name;
  SlotKind kind = SlotKind::Object;
  // For behaviour slots: the class the referenced object must carry.
  const ClassInfo* (*target)() = nullptr;
  void* (*access)(Behaviour&) = nullptr;

  SlotBase& slot(Behaviour& b) const { return *static_cast<SlotBase*>(access(b)); }
  Picture& picture(Behaviour& b) const { return *static_cast<Picture*>(access(b)); }
  bool referencesObject() const { return kind != SlotKind::Picture; }
};

enum class FieldType { Number, Point, Text };

// A public tuning value or text that the scene content may set.
struct FieldInfo {
  std::string name;
  FieldType type = FieldType::Number;
  void* (*access)(Behaviour&) = nullptr;
};

struct OpInfo {
  std::string name;
  void (*call)(Behaviour&) = nullptr;
  // Non-public operations are reachable only from animations.
  bool isPublic = true;
  const ClassInfo* owner = nullptr;
};

using Hook = void (*)(Behaviour&);

class World;
// Reports a fault raised in a per-frame step; the step of the other behaviours goes on.
void reportStepFault(World& world, const Behaviour& b, const std::exception& e);

// Whether a behaviour of a frame step's list is still shown when its turn comes. The list is
// made of shown behaviours, so while nothing has been shown or hidden since, each one is.
class Listing {
 public:
  Listing(const std::uint64_t& changes, std::uint64_t listedAt)
      : changes_(changes), listedAt_(listedAt) {}
  bool current() const { return changes_ == listedAt_; }
  bool shown(const Behaviour& b) const { return current() || b.host().shown(); }

 private:
  const std::uint64_t& changes_;
  std::uint64_t listedAt_;
};

// The per-frame step of a run of started behaviours of one class, on distinct hosts. Each one
// whose host is shown when its turn comes takes its step, in the order given; a fault ends
// that one's step only.
using StepHook = void (*)(World& world, std::span<Behaviour* const> run, const Listing& listing);

// The shown behaviours of one class whose per-frame step the class takes for all of them at
// once, for a step whose arithmetic runs faster over many bodies side by side. They are in
// scene order and on distinct hosts. The step's outcome is that of each behaviour taking its
// own step, in some order: where one behaviour's step faults, the step leaves that behaviour
// alone after reporting it, and the others go on.
template <class C>
class Batch {
 public:
  Batch(World& world, std::span<Behaviour* const> run) : world_(world), run_(run) {}
  World& world() const { return world_; }
  std::size_t size() const { return run_.size(); }
  C& operator[](std::size_t i) const { return static_cast<C&>(*run_[i]); }
  void fault(std::size_t i, const std::exception& e) const { reportStepFault(world_, *run_[i], e); }

 private:
  World& world_;
  std::span<Behaviour* const> run_;
};

// Everything the engine knows of a behaviour class, by name.
struct ClassInfo {
  std::string name;
  std::shared_ptr<Behaviour> (*make)() = nullptr;
  std::vector<SlotInfo> slots;  // declaration order
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  Hook onCreate = nullptr;
  Hook onStart = nullptr;
  // The frame steps are taken class by class (the order among behaviours at one point is not
  // fixed), so a class's step runs as one loop over its behaviours.
  StepHook onUpdate = nullptr;
  // A per-frame step that runs after every other per-frame step of the frame, for steps that
  // follow what the others moved (labels over bodies after the camera has zoomed).
  StepHook onLateUpdate = nullptr;
  Hook onPointerDown = nullptr;
  Hook onDrag = nullptr;
  // Its creation step keeps its host across scene loads (World::keepAcrossLoads), which moves a
  // host that is not a root to the roots; `orrery check` points such hosts out.
  bool keepsHostAcrossLoads = false;

  const OpInfo* op(std::string_view name) const;
  const SlotInfo* slot(std::string_view name) const;
  const FieldInfo* field(std::string_view name) const;

 private:
  friend class Registry;
  void index();
  std::vector<std::pair<std::string_view, const OpInfo*>> opIndex_;  // sorted by name
};

// All behaviour classes, by name.
class Registry {
 public:
  static Registry& instance();
  const ClassInfo* find(std::string_view name) const;
  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
  const ClassInfo& add(std::unique_ptr<ClassInfo> cls);

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
};

namespace detail {
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Type = T;
};
template <class S>
struct IsSlot : std::false_type {};
template <class T>
struct IsSlot<Slot<T>> : std::true_type {};
}  // namespace detail

// The one declaration of a behaviour class: its name, slots, fields, operations and lifecycle
// hooks, written next to the class as a static `declare` function:
//
//   static void declare(engine::Declaration<MainMenu>& d) {
//     d.name("MainMenu").slot<&MainMenu::settingPanel>("settingPanel")
//         .op<&MainMenu::exploreButton>("exploreButton").onStart<&MainMenu::start>();
//   }
//
// Member pointers are template arguments, so a call by name costs one indirect call.
template <class C>
class Declaration {
 public:
  explicit Declaration(ClassInfo& info) : info_(info) {}

  Declaration& name(const char* n) {
    info_.name = n;
    return *this;
  }

  template <auto M>
  Declaration& slot(const char* n) {
    using Member = typename detail::MemberOf<decltype(M)>::Type;
    SlotInfo s;
    s.name = n;
    s.access = [](Behaviour& b) -> void* { return &(static_cast<C&>(b).*M); };
    if constexpr (std::is_same_v<Member, Picture>) {
      s.kind = SlotKind::Picture;
    } else {
      static_assert(detail::IsSlot<Member>::value, "a slot is a Slot<T> or a Picture");
      s.kind = Member::kind;
      if constexpr (Member::kind == SlotKind::Behaviour) {
        s.target = [] { return ClassOf<typename Member::Target>::info; };
      }
    }
    info_.slots.push_back(std::move(s));
    return *this;
  }

  template <auto M>
  Declaration& field(const char* n) {
    using Member = typename detail::MemberOf<decltype(M)>::Type;
    FieldInfo f;
    f.name = n;
    f.access = [](Behaviour& b) -> void* { return &(static_cast<C&>(b).*M); };
    if constexpr (std::is_same_v<Member, float>)
      f.type = FieldType::Number;
    else if constexpr (std::is_same_v<Member, Vec3>)
      f.type = FieldType::Point;
    else if constexpr (std::is_same_v<Member, std::string>)
      f.type = FieldType::Text;
    else
      static_assert(sizeof(Member) == 0, "a field is a float, a Vec3 or a std::string");
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <auto M>
  Declaration& op(const char* n) {
    info_.ops.push_back(OpInfo{n, &thunk<M>, true, nullptr});
    return *this;
  }
  // An operation that only the scene content's animations reach.
  template <auto M>
  Declaration& animationOp(const char* n) {
    info_.ops.push_back(OpInfo{n, &thunk<M>, false, nullptr});
    return *this;
  }

  template <auto M>
  Declaration& onCreate() {
    info_.onCreate = &thunk<M>;
    return *this;
  }
  template <auto M>
  Declaration& onStart() {
    info_.onStart = &thunk<M>;
    return *this;
  }
  template <auto M>
  Declaration& onUpdate() {
    info_.onUpdate = &eachShown<M>;
    return *this;
  }
  template <auto M>
  Declaration& onLateUpdate() {
    info_.onLateUpdate = &eachShown<M>;
    return *this;
  }
  // A per-frame step taken for all shown behaviours of the class at once (Batch), among the
  // other per-frame steps or the late ones. A fault that escapes it is every one of their
  // faults, so it raises one only before it has changed anything.
  template <void (*F)(const Batch<C>&)>
  Declaration& onUpdateAll() {
    info_.onUpdate = &allShown<F>;
    return *this;
  }
  template <void (*F)(const Batch<C>&)>
  Declaration& onLateUpdateAll() {
    info_.onLateUpdate = &allShown<F>;
    return *this;
  }
  template <auto M>
  Declaration& onPointerDown() {
    info_.onPointerDown = &thunk<M>;
    return *this;
  }
  template <auto M>
  Declaration& onDrag() {
    info_.onDrag = &thunk<M>;
    return *this;
  }
  Declaration& keepsHostAcrossLoads() {
    info_.keepsHostAcrossLoads = true;
    return *this;
  }

 private:
  template <auto M>
  static void thunk(Behaviour& b) {
    (static_cast<C&>(b).*M)();
  }
  // The step is written out in this loop, so a class's step over its behaviours costs no call
  // per behaviour.
  template <auto M>
  static void eachShown(World& world, std::span<Behaviour* const> run, const Listing& listing) {
    for (Behaviour* b : run) {
      if (!listing.shown(*b)) continue;  // hidden by an earlier step of this frame
      try {
        (static_cast<C&>(*b).*M)();
      } catch (const std::exception& e) {
        reportStepFault(world, *b, e);
      }
    }
  }
  template <void (*F)(const Batch<C>&)>
  static void allShown(World& world, std::span<Behaviour* const> run, const Listing& listing) {
    if (listing.current()) {
      runBatch<F>(world, run);
      return;
    }
    thread_local std::vector<Behaviour*> shown;  // keeps its room from frame to frame
    shown.clear();
    for (Behaviour* b : run) {
      if (b->host().shown()) shown.push_back(b);
    }
    runBatch<F>(world, shown);
  }
  template <void (*F)(const Batch<C>&)>
  static void runBatch(World& world, std::span<Behaviour* const> shown) {
    if (shown.empty()) return;
    try {
      F(Batch<C>(world, shown));
    } catch (const std::exception& e) {
      for (Behaviour* b : shown) reportStepFault(world, *b, e);
    }
  }
  ClassInfo& info_;
};

// Registers C under the name its declaration gives; call once, from C's source file:
//   const bool registered = engine::registerClass<MainMenu>();
template <class C>
bool registerClass() {
  static_assert(std::is_base_of_v<Behaviour, C>, "behaviours derive from engine::Behaviour");
  auto info = std::make_unique<ClassInfo>();
  info->make = []() -> std::shared_ptr<Behaviour> { return std::make_shared<C>(); };
  Declaration<C> d(*info);
  C::declare(d);
  ClassOf<C>::info = &Registry::instance().add(std::move(info));
  return true;
}

}  // namespace engine
