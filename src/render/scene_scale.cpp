#include "render/scene_scale.hpp"

#include <algorithm>
#include <cmath>

namespace render {

void SceneScale::frame(double intervalMs) {
  ++frames_;
  if (intervalMs > rule_.periodMs * rule_.lateBy) ++late_;
  if (frames_ >= rule_.window) judge();
}

void SceneScale::judge() {
  const int wait = wait_ > 0 ? wait_ : rule_.steadyToRaise;
  if (late_ >= rule_.lateToLower) {
    // A raise that frames could not keep up with was one step too far: the next waits longer.
    if (raised_) wait_ = std::min(wait * 2, rule_.longestWait);
    if (level_ <= boundLevel()) ++level_;
    steady_ = 0;
    raised_ = false;
  } else {
    raised_ = false;
    steady_ = late_ == 0 ? steady_ + 1 : 0;
    if (steady_ >= wait && level_ > 0) {
      --level_;
      steady_ = 0;
      raised_ = true;
    }
  }
  frames_ = 0;
  late_ = 0;
}

// Steps rather than a product kept from frame to frame: the steps up retrace the steps down,
// back to exactly the full resolution. A step that would come within half a step of the bound
// goes to the bound, which is not worth a step of its own.
float SceneScale::scale() const {
  if (level_ == 0) return 1.0f;
  if (level_ >= boundLevel()) return rule_.lowest;
  return static_cast<float>(std::pow(rule_.step, level_));
}

int SceneScale::boundLevel() const {
  int level = 1;
  while (level < 64 &&
         static_cast<float>(std::pow(rule_.step, level)) * std::sqrt(rule_.step) >= rule_.lowest) {
    ++level;
  }
  return level;
}

void SceneScale::reset() {
  *this = SceneScale(rule_);
}

}  // namespace render
