#pragma once

// How much of the drawable's resolution the scene is drawn at. Frames that run late lower it a
// step; a run of frames on time raises it again, and a raise that makes frames late at once
// waits longer before it is tried again, so that the scale does not swing from one step to the
// next. At the bound, frames still late take the multisampling away too, the last step down and
// the first back up. The interface is drawn at the full resolution whatever the scale.

namespace render {

class SceneScale {
 public:
  struct Rule {
    double periodMs = 1000.0 / 60.0;  // the frame interval aimed at
    double lateBy = 1.25;             // an interval this many periods long is late
    int window = 20;                  // frames judged together
    int lateToLower = 5;              // late frames in a window that lower the scale
    int steadyToRaise = 3;            // windows without a late frame that raise it
    int longestWait = 32;             // windows, at most, before a raise is tried again
    float step = 0.8f;                // a lowering multiplies the scale by this
    float lowest = 0.5f;
  };

  SceneScale() = default;
  explicit SceneScale(Rule rule) : rule_(rule) {}

  // A drawn frame, this long after the frame before it. A frame whose interval says nothing of
  // the drawing (the first after a rest, one that loads a scene) is not given.
  void frame(double intervalMs);
  float scale() const;
  // Whether the scene keeps the screen's multisampling.
  bool multisampled() const { return level_ <= boundLevel(); }
  // Back to the full resolution, the rule's waits as at the start.
  void reset();

 private:
  void judge();
  // The first step at the bound, worked out from the rule.
  int boundLevel() const;

  Rule rule_;
  int level_ = 0;  // steps down from the full resolution
  int frames_ = 0, late_ = 0;
  int steady_ = 0;       // windows in a row without a late frame
  int wait_ = 0;         // windows to wait before a raise; 0: the rule's own
  bool raised_ = false;  // the last window raised the scale
};

}  // namespace render
