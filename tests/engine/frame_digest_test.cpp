// A host that draws only when the picture changes: the digest of what the world shows, and the
// time that passes while the host sleeps.
#include <gtest/gtest.h>

#include <map>

#include "engine/frame_digest.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "probe.hpp"

namespace {

// Checks that the digest of a world follows what it shows at that moment, and that time passed
// outside frames counts towards delayed calls. The fixture loads a small scene straight into the
// world and runs one frame, so its scene source can refuse every request. The digest tests change
// one shown thing, compare with an earlier digest and, in the table, undo it again. The last test
// reads the probe journal to see when a call really ran, so setup empties it first.
struct Scenes : engine::SceneSource {
  std::shared_ptr<const engine::SceneDesc> scene(std::string_view, std::string& error) override {
    error = "not here";
    return nullptr;
  }
};

// A starts inactive and Text starts active without a label, so showing one, hiding the other and
// adding a text are all real changes.
const char* kScene = R"({"objects": [
  {"name": "Host", "behaviours": [{"class": "Probe", "slots": {"a": "A"}}],
   "children": [{"name": "A", "active": false}, {"name": "B"}]},
  {"name": "Panel", "children": [{"name": "Text"}]}
]})";

class FrameDigestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe::journal().clear();
    world.replaceScene(*engine::parseScene(kScene, "Digest.json", "Digest", {}));
    world.frame(1.0f / 60);
  }
  // Starts a new Digest on every call, so two results can be compared without the earlier one
  // feeding into the later.
  std::uint64_t digest() const {
    engine::Digest d;
    engine::addShown(d, world);
    return d.value();
  }
  // The result of findPath is dereferenced unchecked, so the path must exist in kScene.
  engine::Object& at(const char* path) { return *world.findPath(path); }

  engine::Platform platform;
  engine::Observer observer;
  Scenes scenes;
  // Declared last because it refers to the three members above: it is built after them and
  // destroyed before them.
  engine::World world{platform, observer, &scenes};
};

TEST_F(FrameDigestTest, FramesThatShowTheSameGiveTheSameDigestAndAnyShownChangeAnother) {
  const std::uint64_t still = digest();
  world.frame(1.0f / 60);
  EXPECT_EQ(digest(), still) << "a frame in which nothing moved";

  // Each change alone, undone before the next: every one must show in the digest.
  const std::vector<std::pair<const char*, std::function<void(bool)>>> changes = {
      {"a turn", [&](bool on) { at("/Host/B").transform.rotation.y = on ? 0.1f : 0.0f; }},
      {"a move", [&](bool on) { at("/Host").transform.position.x = on ? 1e-4f : 0.0f; }},
      {"shown", [&](bool on) { at("/Host/A").setActive(on); }},
      {"hidden", [&](bool on) { at("/Panel/Text").setActive(!on); }},
      {"a text",
       [&](bool on) {
         at("/Panel/Text").label =
             on ? std::optional<engine::Label>(engine::Label{"Mars"}) : std::nullopt;
       }},
      {"a screen",
       [&](bool on) {
         // The "off" size must equal the world's starting size, or the undone digest could not
         // match the first one.
         world.setScreenSize({on ? 720.0f : 1280.0f, 720.0f});
       }},
  };
  for (const auto& [what, change] : changes) {
    change(true);
    EXPECT_NE(digest(), still) << what;
    change(false);
    // Returning to the first value shows that the digest holds no history, and leaves the world
    // unchanged for the next entry.
    EXPECT_EQ(digest(), still) << what << " undone";
  }
}

TEST_F(FrameDigestTest, AWidgetsFadeScrollAndPlaceAndARunningAnimationChangeTheDigest) {
  engine::Object& text = at("/Panel/Text");
  text.widget.emplace();
  // No layout runs in this test, so the widget is marked as laid out by hand.
  text.widget->laidOut = true;
  const std::uint64_t still = digest();
  text.widget->opacity = 0.5f;
  const std::uint64_t faded = digest();
  EXPECT_NE(faded, still);
  text.widget->scrollOffset = 12.0f;
  EXPECT_NE(digest(), faded);
  text.widget->rect.y = 3.0f;
  const std::uint64_t placed = digest();

  engine::Animator a;
  a.length = 1.0f;
  at("/Panel").animator = a;
  const std::uint64_t animated = digest();
  EXPECT_NE(animated, placed);
  at("/Panel").animator->clock = 0.5f;
  EXPECT_NE(digest(), animated) << "an animation under way";
  // The clock stays at 0.5, yet the digest must equal the one taken before there was an animator.
  at("/Panel").animator->enabled = false;
  EXPECT_EQ(digest(), placed) << "a stopped animation shows nothing new";
}

TEST_F(FrameDigestTest, TimePassedWhileAsleepBringsADelayedCallDueWithoutAFrame) {
  EXPECT_FALSE(world.nextCallIn());
  world.beginFrame(1.0f / 60);
  // Made inside an open frame; the full 0.5 s is still left after endFrame, so this frame's 1/60 s
  // is not taken off.
  world.callByName(*world.find<probe::Probe>(), "Later");  // 0.5 s
  world.endFrame();
  ASSERT_TRUE(world.nextCallIn());
  EXPECT_NEAR(*world.nextCallIn(), 0.5, 1e-6);

  world.passTime(0.3);
  EXPECT_NEAR(*world.nextCallIn(), 0.2, 1e-6);
  world.passTime(-5.0);  // a clock that went back passes no time
  EXPECT_NEAR(*world.nextCallIn(), 0.2, 1e-6);
  // 0.2 s were left and 0.25 s pass; the wait stops at exactly 0 instead of going to -0.05.
  world.passTime(0.25);
  EXPECT_EQ(*world.nextCallIn(), 0.0) << "overdue";
  EXPECT_EQ(std::count(probe::journal().begin(), probe::journal().end(), "Probe.Mark"), 0)
      << "no call runs outside a frame";
  world.frame(1.0f / 60);
  EXPECT_EQ(std::count(probe::journal().begin(), probe::journal().end(), "Probe.Mark"), 1);
  EXPECT_FALSE(world.nextCallIn());
}

}  // namespace
