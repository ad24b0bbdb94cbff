// The app in its real window, under whatever display the test runs on (CI: Xvfb with Mesa's
// software renderer): the guided tour through every scene by clicks, with a screenshot of each
// view checked for what a reader must see there. No golden images: each check is a property a
// correct screen has whatever the exact pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/drive.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using testing_support::Json;

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  bool load(const std::string& path) {
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!d) return false;
    px.assign(d, d + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(d);
    return true;
  }
  // A pixel by the engine's screen point (from the bottom-left).
  const unsigned char* at(int x, int y) const {
    return &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
  }
  static float luma(const unsigned char* p) {
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
  }
};

struct Region {
  float meanLuma = 0, brightShare = 0, spread = 0;
  int pixels = 0;
};

Region measure(const Image& img, float x, float y, float w, float h, float bright = 170.0f) {
  Region r;
  const int x0 = std::max(0, static_cast<int>(x)), y0 = std::max(0, static_cast<int>(y));
  const int x1 = std::min(img.w, static_cast<int>(x + w)),
            y1 = std::min(img.h, static_cast<int>(y + h));
  double sum = 0, sum2 = 0;
  int brightN = 0;
  for (int yy = y0; yy < y1; ++yy) {
    for (int xx = x0; xx < x1; ++xx) {
      const float l = Image::luma(img.at(xx, yy));
      sum += l;
      sum2 += double(l) * l;
      brightN += l >= bright;
      ++r.pixels;
    }
  }
  if (r.pixels) {
    r.meanLuma = static_cast<float>(sum / r.pixels);
    r.spread = static_cast<float>(
        std::sqrt(std::max(0.0, sum2 / r.pixels - (sum / r.pixels) * (sum / r.pixels))));
    r.brightShare = static_cast<float>(brightN) / static_cast<float>(r.pixels);
  }
  return r;
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// The tour of the content with its screenshots going to `shots`, each followed by the layout
// the screenshot shows, so the checks know where panels and texts are.
std::string tourScript(const std::string& shots) {
  std::ifstream in(std::string(ORRERY_CONTENT_DIR) + "/tour.script");
  std::stringstream out;
  std::string line;
  while (std::getline(in, line)) {
    line = std::regex_replace(line, std::regex("SHOTS"), shots);
    out << line << "\n";
    if (line.rfind("screenshot ", 0) == 0) out << "layout\n";
  }
  return out.str();
}

struct Shot {
  std::string name;
  Image image;
  Json layout;
};

std::vector<Shot> runTour(const std::string& size, testing_support::TempDir& dir,
                          std::string& err) {
  const auto r = testing_support::windowScript(
      tourScript(dir.path()),
      {"--size", size, "--no-ads", "--settings", dir.file("settings.json")});
  err = r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<Shot> shots;
  std::ifstream script;
  std::istringstream lines(tourScript(dir.path()));
  std::string line;
  std::size_t k = 0;
  const auto& layouts = r.printed("layout");
  while (std::getline(lines, line)) {
    if (line.rfind("screenshot ", 0) != 0) continue;
    Shot s;
    s.name = line.substr(11);
    EXPECT_TRUE(s.image.load(s.name)) << "no screenshot " << s.name;
    if (k < layouts.size()) s.layout = layouts[k]["layout"];
    ++k;
    shots.push_back(std::move(s));
  }
  return shots;
}

void checkShot(const Shot& s, bool modelView) {
  SCOPED_TRACE(s.name);
  ASSERT_GT(s.image.w, 0);
  const Region whole = measure(s.image, 0, 0, float(s.image.w), float(s.image.h));
  EXPECT_GT(whole.spread, 6.0f) << "the screen is blank";
  EXPECT_LT(whole.meanLuma, 200.0f) << "the screen is washed out";
  int panels = 0, texts = 0;
  // A reading panel, a modal card, a picture view or a page of figures dims or hides what lies
  // behind it: only what is drawn from the last of them on is checked.
  std::size_t from = 0;
  for (std::size_t i = 0; i < s.layout.size(); ++i) {
    const std::string style = s.layout[i]["style"];
    if (style == "reading" || style == "card" || style == "dim" || style == "page") from = i;
  }
  for (std::size_t i = from; i < s.layout.size(); ++i) {
    const auto& w = s.layout[i];
    const auto& rc = w["rect"];
    const float x = rc[0], y = rc[1], wd = rc[2], ht = rc[3];
    const std::string style = w["style"];
    if (w["opacity"].get<float>() < 0.9f || wd < 8 || ht < 8) continue;
    const auto& clip = w["clip"];
    if (clip[2].get<float>() < wd * 0.9f || clip[3].get<float>() < ht * 0.9f)
      continue;  // scrolled away
    if (style == "card" || style == "panel" || style == "reading") {
      ++panels;
      // A glass panel: dark blue, never black, never bright as a whole.
      const Region in = measure(s.image, x + 20, y + 20, wd - 40, ht - 40, 250.0f);
      EXPECT_GT(in.meanLuma, 8.0f) << w["path"] << " is not drawn";
      EXPECT_LT(in.meanLuma, 140.0f) << w["path"] << " is not a dark panel";
    }
    if ((style == "heading" || style == "title" || style == "body") && ht >= 20) {
      ++texts;
      const Region in = measure(s.image, x, y, wd, ht);
      EXPECT_GT(in.brightShare, 0.002f) << w["path"] << ": no text drawn in its rectangle";
    }
  }
  (void)panels;
  (void)texts;
  if (modelView) {
    // A lit model: a good part of the screen is neither backdrop nor interface, and has both
    // lit and shaded pixels.
    const float w = static_cast<float>(s.image.w), h = static_cast<float>(s.image.h);
    const Region mid = measure(s.image, w * 0.15f, h * 0.15f, w * 0.7f, h * 0.7f, 80.0f);
    EXPECT_GT(mid.brightShare, 0.003f) << "no lit model in the model view";
    EXPECT_GT(mid.spread, 12.0f) << "the model view is flat";
  }
}

class WindowTour : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowTour, EveryViewOfEverySceneShowsWhatAReaderMustSee) {
  if (!haveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
  testing_support::TempDir dir;
  std::string err;
  const auto shots = runTour(GetParam(), dir, err);
  ASSERT_EQ(shots.size(), 38u) << err;
  for (const auto& s : shots) {
    const bool model = s.name.find("-model") != std::string::npos ||
                       s.name.find("one-by-one") != std::string::npos;
    checkShot(s, model);
  }
  // Every screen differs from the one before: each click changed what the reader sees.
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_NE(shots[i].image.px, shots[i - 1].image.px)
        << shots[i].name << " looks like the shot before";
  }
  Image sheet;
  EXPECT_TRUE(sheet.load(dir.file("contact-sheet.png")));
  EXPECT_EQ(err.find("orrery: fault"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowTour, ::testing::Values("1280x720", "720x1280"),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           return std::string(p.param == "1280x720" ? "Landscape" : "Portrait");
                         });

TEST(Window, WithoutADisplayTheAppSaysSoInOneLineAndFails) {
  testing_support::TempDir dir;
  setenv("ORRERY_TEST_NO_DISPLAY", "1", 1);
  const char* old = std::getenv("DISPLAY");
  const std::string saved = old ? old : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const auto r =
      testing_support::windowScript("start MainMenuFinal\n", {"--settings", dir.file("s.json")});
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
