// The interface primitives: panels with their fill inside and the backdrop outside, clips,
// fades, icons and text drawn where they are placed, pictures, and frames read top row first.
#include <gtest/gtest.h>

#include "gl_context.hpp"
#include "render_support.hpp"

namespace {

using render::hex;
using render_test::Pixels;
using render_test::TestRenderer;
using render_test::TestWorld;

constexpr const char* kCamera =
    R"({"name": "cam", "position": [0, 0, -10], "camera": {"main": true}})";

struct Screen {
  TestRenderer r{ORRERY_CONTENT_DIR};
  TestWorld world{kCamera};
  Screen() { r->prepare(*world); }
  // A frame of the backdrop with `draw` over it, read back.
  template <class Draw>
  Pixels frame(Draw draw, int width = 640, int height = 360) {
    r->beginFrame(width, height);
    r->drawScene(*world);
    draw(*r);
    r->endFrame();
    Pixels p;
    p.rgba = r->readPixels(p.width, p.height);
    return p;
  }
};

bool near(const std::uint8_t* px, std::uint32_t rgb, int tolerance = 6) {
  return std::abs(px[0] - static_cast<int>((rgb >> 16) & 0xFF)) <= tolerance &&
         std::abs(px[1] - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
         std::abs(px[2] - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

TEST(Panel, FillsItsRoundedRectangleAndLeavesTheBackdropOutside) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  const Pixels sky = s.frame([](render::Renderer&) {});
  const Pixels p = s.frame([](render::Renderer& r) {
    r.panel({100, 100, 300, 160}, 24, hex(0xC03020), hex(0xFFFFFF), 3.0f, 12.0f);
  });
  EXPECT_TRUE(near(p.at(250, 180), 0xC03020)) << "the fill inside";
  EXPECT_TRUE(near(p.at(101, 180), 0xFFFFFF, 20)) << "the border along the edge";
  // The rounded corner leaves its outside corner to the backdrop (less a little shadow).
  EXPECT_LT(p.luma(101, 258), 60.0f);
  // Below the panel the shadow darkens the backdrop; far away the backdrop is untouched.
  EXPECT_LT(p.luma(250, 92), sky.luma(250, 92));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p.at(600, 20)[k], sky.at(600, 20)[k]);
}

TEST(Panel, TranslucentFillAndOpacityBlendOverTheBackdrop) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  const Pixels p = s.frame([](render::Renderer& r) {
    r.panel({0, 0, 200, 200}, 0, hex(0xFFFFFF, 0.5f), hex(0, 0.0f), 0.0f, 0.0f);
    r.setOpacity(0.5f);
    r.panel({300, 0, 200, 200}, 0, hex(0xFFFFFF), hex(0, 0.0f), 0.0f, 0.0f);
    r.setOpacity(1.0f);
  });
  // Half white over the dark backdrop is about half way up, in the sRGB the designers write.
  EXPECT_NEAR(p.at(100, 100)[0], 131, 8);
  EXPECT_NEAR(p.at(400, 100)[0], p.at(100, 100)[0], 2) << "opacity fades like alpha";
}

TEST(Veil, DarkensWhatLiesUnderItAndNothingDrawnAfter) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  const Pixels sky = s.frame([](render::Renderer&) {});
  const render::Color veil{0.0f, 0.0f, 0.0f, 0.4f};
  const Pixels p = s.frame([&](render::Renderer& r) {
    r.panel({0, 0, 200, 200}, 0, hex(0xFFFFFF), hex(0, 0.0f), 0.0f, 0.0f);
    r.panel({0, 0, 640, 360}, 0, veil, hex(0, 0.0f), 0.0f, 0.0f);
    r.panel({300, 0, 200, 200}, 0, hex(0xFFFFFF), hex(0, 0.0f), 0.0f, 0.0f);
  });
  EXPECT_NEAR(p.at(100, 100)[0], 153, 3) << "the panel under the veil, at 60 %";
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(p.at(600, 300)[k], sky.at(600, 300)[k] * 0.6f, 2) << "the scene under it";
  }
  EXPECT_EQ(p.at(400, 100)[0], 255) << "the panel over the veil";
  // A veil over part of the screen (here clipped to its left half) darkens only that part.
  const Pixels half = s.frame([&](render::Renderer& r) {
    r.pushClip({0, 0, 320, 360});
    r.panel({0, 0, 640, 360}, 0, veil, hex(0, 0.0f), 0.0f, 0.0f);
    r.popClip();
  });
  EXPECT_NEAR(half.at(100, 300)[2], sky.at(100, 300)[2] * 0.6f, 2);
  EXPECT_EQ(half.at(600, 300)[2], sky.at(600, 300)[2]);
}

TEST(Clip, KeepsLaterPrimitivesInsideTheInnermostClip) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  const Pixels p = s.frame([](render::Renderer& r) {
    r.pushClip({100, 100, 200, 100});
    r.pushClip({150, 0, 400, 400});  // intersected with the outer clip: 150..300 x 100..200
    r.panel({0, 0, 640, 360}, 0, hex(0x00FF00), hex(0, 0.0f), 0.0f, 0.0f);
    r.popClip();
    r.popClip();
    r.panel({500, 300, 40, 40}, 0, hex(0x0000FF), hex(0, 0.0f), 0.0f, 0.0f);
  });
  EXPECT_TRUE(near(p.at(200, 150), 0x00FF00));
  EXPECT_FALSE(near(p.at(120, 150), 0x00FF00, 60)) << "outside the inner clip";
  EXPECT_FALSE(near(p.at(200, 250), 0x00FF00, 60)) << "outside the outer clip";
  EXPECT_TRUE(near(p.at(520, 320), 0x0000FF)) << "after the clips are popped";
}

TEST(Icon, EveryNamedIconDrawsInsideItsSquareOnly) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  for (const char* name : {"close",
                           "back",
                           "home",
                           "cube",
                           "frame",
                           "music-on",
                           "music-off",
                           "star",
                           "share",
                           "explore",
                           "settings",
                           "topics",
                           "one-by-one",
                           "open",
                           "chevron",
                           "solar-system",
                           "planets",
                           "moons",
                           "small-bodies",
                           "regions",
                           "sun",
                           "icon-close",
                           "icon-model-view",
                           "icon-picture-view"}) {
    ASSERT_TRUE(s.r->hasIcon(name)) << name;
    const Pixels p = s.frame([&](render::Renderer& r) {
      r.icon(name, {200, 100, 96, 96}, hex(0xFF2020));
    });
    int inside = 0, outside = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const std::uint8_t* px = p.at(x, y);
        if (px[0] < 120 || px[1] > 80) continue;
        (x >= 200 && x < 296 && y >= 100 && y < 196 ? inside : outside)++;
      }
    }
    EXPECT_GT(inside, 300) << name;
    EXPECT_EQ(outside, 0) << name;
  }
  EXPECT_FALSE(s.r->hasIcon("no-such-icon"));
}

TEST(Text, DrawsItsGlyphsInTheBlocksRectangleWithAnOutline) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  text::Block block;
  for (int i = 0; i < 5; ++i) {
    block.glyphs.push_back({static_cast<char32_t>('a' + i), text::Face::Regular, 40.0f,
                            static_cast<float>(i) * 30.0f, 40.0f});
  }
  block.glyphs.push_back({U' ', text::Face::Regular, 40.0f, 150.0f, 40.0f});
  block.width = 160.0f;
  block.height = 54.0f;
  const Pixels p = s.frame(
      [&](render::Renderer& r) { r.text(block, 100, 300, hex(0xFFFFFF), hex(0xFF0000), 3.0f); });
  int white = 0, red = 0, strays = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.at(x, y);
      const bool isWhite = px[0] > 200 && px[1] > 200 && px[2] > 200;
      const bool isRed = px[0] > 160 && px[1] < 60 && px[2] < 60;
      if (!isWhite && !isRed) continue;
      const bool inBlock = x >= 96 && x < 264 && y >= 300 - 58 && y <= 304;
      if (!inBlock) {
        // Stars are tiny and never red: only count what could be text.
        if (isRed) ++strays;
        continue;
      }
      (isWhite ? white : red)++;
    }
  }
  EXPECT_GT(white, 500) << "the glyphs' fill";
  EXPECT_GT(red, 100) << "the outline round them";
  EXPECT_EQ(strays, 0);
}

TEST(Pixels, AreReadTopRowFirst) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  s.frame([](render::Renderer& r) {
    r.panel({0, 340, 640, 20}, 0, hex(0xFF0000), hex(0, 0.0f), 0.0f, 0.0f);
  });
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgba = s.r->readPixels(w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 360);
  EXPECT_EQ(rgba[0], 255) << "the first row is the top one, where the red bar is";
  EXPECT_LT(rgba[(static_cast<std::size_t>(h - 1) * w) * 4], 60);
}

TEST(Picture, AFileOfTheBuildOrAStillOfThePictureTable) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("pictures-content");
  const auto assets = render_test::freshFolder("pictures-assets");
  render_test::writeMap(assets / "pictures" / "green-card.png", 40, 20, 0x00FF00);
  render_test::writeFile(content / "materials.json",
                         R"({"red": {"color": "#FF2020", "emissive": 2}})");
  render_test::writeFile(content / "pictures.json", R"({"red-ball": {"caption": "A red ball",
    "size": [256, 128], "background": "none", "bodies": [{"material": "red"}]}})");
  TestRenderer r(content, assets);
  TestWorld world(std::string(kCamera) + R"(, {"name": "a", "image": "green-card"},
    {"name": "b", "image": "red-ball"}, {"name": "c", "image": "icon-close"},
    {"name": "d", "image": "button"})");
  r->prepare(*world);
  EXPECT_TRUE(r->hasPicture("green-card"));
  EXPECT_TRUE(r->hasPicture("red-ball"));
  EXPECT_FALSE(r->hasPicture("icon-close")) << "an icon is not a picture";
  EXPECT_FALSE(r->hasPicture("no-such-picture"));
  EXPECT_EQ(r->pictureCaption("red-ball"), "A red ball");
  EXPECT_FLOAT_EQ(r->pictureAspect("red-ball"), 2.0f);
  EXPECT_FLOAT_EQ(r->pictureAspect("green-card"), 2.0f);
  for (const std::string& w : r.warnings) {
    EXPECT_EQ(w.find("button"), std::string::npos) << "a style is not a picture: " << w;
  }

  r->beginFrame(640, 360);
  r->picture("green-card", {0, 0, 300, 300}, hex(0xFFFFFF), false);  // letterboxed: 300 x 150
  r->picture("red-ball", {320, 0, 320, 160}, hex(0xFFFFFF), false);
  r->picture("green-card", {400, 200, 150, 150}, hex(0xFFFFFF), true, true);
  r->endFrame();
  Pixels p;
  p.rgba = r->readPixels(p.width, p.height);
  EXPECT_TRUE(near(p.at(150, 150), 0x00FF00));
  EXPECT_FALSE(near(p.at(150, 20), 0x00FF00, 80)) << "the letterbox leaves the bars";
  EXPECT_GT(p.at(480, 80)[0], 150) << "the still's red ball in the middle";
  EXPECT_LT(p.at(330, 10)[0], 60) << "its transparent corner";
  EXPECT_TRUE(near(p.at(475, 275), 0x00FF00)) << "inside the round picture";
  EXPECT_FALSE(near(p.at(403, 203), 0x00FF00, 80)) << "the round picture's corner";
}

// A software rasteriser draws an interface that stays the same once, into a layer laid over
// the frames after: what it shows must be what drawing it directly shows, and a change must
// show at once.
TEST(Layer, ShowsWhatTheInterfaceDrawsAndEveryChangeAtOnce) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  text::Block block;
  for (int i = 0; i < 6; ++i) {
    block.glyphs.push_back({static_cast<char32_t>(U'A' + i), text::Face::Bold, 28.0f,
                            static_cast<float>(i) * 22.0f, 28.0f});
  }
  const auto draw = [&](float x) {
    return [&, x](render::Renderer& r) {
      r.panel({0, 0, 640, 360}, 0, hex(0x000005, 0.4f), hex(0, 0.0f), 0.0f, 0.0f);  // a dim
      r.panel({x, 60, 320, 220}, 16, hex(0x6080C0, 0.85f), hex(0xFFFFFF, 0.12f), 1.0f, 22.0f);
      r.pushClip({x, 60, 320, 120});
      r.text(block, x + 20, 250, hex(0xEEF2FF), hex(0x02040C, 0.9f), 1.5f);
      r.popClip();
      r.icon("close", {x + 260, 220, 40, 40}, hex(0x4FD1FF));
    };
  };
  const Pixels direct = s.frame(draw(100));
  const bool layered = s.r->stats().interfaceFromLayer;
  EXPECT_FALSE(layered) << "a first frame of an interface is drawn as it is";
  Pixels held;
  for (int i = 0; i < 3; ++i) held = s.frame(draw(100));
  if (!s.r->stats().interfaceFromLayer) GTEST_SKIP() << "this renderer draws no layer";
  int worst = 0;
  for (std::size_t i = 0; i < direct.rgba.size(); ++i) {
    worst = std::max(worst, std::abs(direct.rgba[i] - held.rgba[i]));
  }
  EXPECT_LE(worst, 2) << "the layer shows what the interface draws";
  // Moved: drawn anew, not the layer as it was.
  const Pixels moved = s.frame(draw(260));
  EXPECT_FALSE(s.r->stats().interfaceFromLayer);
  EXPECT_GT(
      std::abs(static_cast<int>(moved.luma(200, 120)) - static_cast<int>(held.luma(200, 120))) +
          std::abs(static_cast<int>(moved.luma(500, 120)) - static_cast<int>(held.luma(500, 120))),
      10);
  const Pixels movedDirect = s.frame(draw(260));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(moved.at(500, 120)[k], movedDirect.at(500, 120)[k], 2);
}

// The layer keeps one interface; a steady interface not worth keeping (a small plain fill)
// must leave the layer's tiles to the interface it holds, which may come back.
TEST(Layer, AHeldInterfaceComesBackWholeAfterASteadyOneNotKept) {
  RENDER_TEST_NEEDS_GL();
  Screen s;
  const auto heldOne = [](render::Renderer& r) {
    r.panel({0, 0, 640, 360}, 0, hex(0x000005, 0.4f), hex(0, 0.0f), 0.0f, 0.0f);
    r.panel({100, 60, 320, 220}, 16, hex(0x6080C0, 0.85f), hex(0xFFFFFF, 0.12f), 1.0f, 22.0f);
    r.panel({460, 40, 140, 280}, 12, hex(0xC08060, 0.9f), hex(0xFFFFFF, 0.2f), 1.0f, 18.0f);
  };
  const auto small = [](render::Renderer& r) {
    r.panel({20, 20, 40, 40}, 0, hex(0xFFFFFF, 0.5f), hex(0, 0.0f), 0.0f, 0.0f);
  };
  const Pixels direct = s.frame(heldOne);
  for (int i = 0; i < 3; ++i) s.frame(heldOne);
  if (!s.r->stats().interfaceFromLayer) GTEST_SKIP() << "this renderer draws no layer";
  for (int i = 0; i < 3; ++i) s.frame(small);
  EXPECT_FALSE(s.r->stats().interfaceFromLayer) << "a small fill costs less than the layer";
  const Pixels back = s.frame(heldOne);
  int worst = 0, wrong = 0;
  for (std::size_t i = 0; i < direct.rgba.size(); ++i) {
    const int d = std::abs(direct.rgba[i] - back.rgba[i]);
    worst = std::max(worst, d);
    if (d > 2) ++wrong;
  }
  EXPECT_LE(worst, 2) << wrong << " channels differ from the interface drawn directly";
  EXPECT_TRUE(near(back.at(530, 180), 0xC08060, 40)) << "the panel far from the small fill";
}

}  // namespace
