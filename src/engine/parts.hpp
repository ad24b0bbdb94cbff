#pragma once

#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {

class Behaviour;
struct OpInfo;

// The parts a scene object may carry besides its behaviours. Each is plain data that the
// front ends draw or feed; changes the app should hear about go through the functions of
// ui.hpp, which report them.

// Position and orientation relative to the parent object (the world, for a root).
struct Transform {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
  Vec3 scale{1.0f};
};

// A text of the user-interface layer. Its position is in screen pixels from the bottom-left
// corner, with z the distance in front of the camera.
struct Label {
  std::string text;
  Vec3 position{0.0f};
};

// One operation that a control or an animation calls by name.
struct Target {
  Ref<Behaviour> behaviour;
  const OpInfo* op = nullptr;
};

// A control the reader presses; it calls its targets in order.
struct Button {
  std::vector<Target> targets;
};

// The picture an object (usually a button) shows.
struct Image {
  std::string picture;
};

// A call made by an animation when its clock passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  Target target;
};

// Plays the object's animation while enabled and shown.
struct Animator {
  bool enabled = true;
  std::string clip;
  float length = 0.0f;  // seconds; 0 plays nothing
  bool loop = false;
  float clock = 0.0f;
  std::vector<AnimationEvent> events;
};

struct Camera {
  bool main = false;
  bool orthographic = false;
  float size = 5.0f;  // half the view height in world units
  float fov = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

struct Collider {
  enum class Shape { Sphere, Box };
  Shape shape = Shape::Sphere;
  float radius = 0.5f;
  Vec3 size{1.0f};  // box edges
  Vec3 center{0.0f};
};

struct AudioSource {
  std::string track;
  bool playOnLoad = true;
  bool loop = true;
  bool playing = false;
};

// A 3D model the renderer draws: a named mesh with a material.
struct Model {
  std::string mesh;
  std::string material;
};

struct Light {
  enum class Kind { Directional, Point };
  Kind kind = Kind::Directional;
  Vec3 color{1.0f};
  float intensity = 1.0f;
};

}  // namespace engine
