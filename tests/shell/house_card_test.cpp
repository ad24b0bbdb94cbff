// The house card as a panel of the real scenes: it shows the card the app's own advertising
// shows (its picture, title and sentence), its close control appears only after the close delay,
// "Take me there" loads the card's scene, the close control puts it away, and a card never
// invites to the screen the reader is on or has just chosen.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/drive/driver.hpp"
#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "engine/platform.hpp"
#include "platform/common/house_ads.hpp"
#include "support/drive.hpp"

namespace {

constexpr const char* kScreen = "/HouseCard/Screen";
constexpr const char* kCard = "/HouseCard/Screen/Card";

// The driver with the house advertising of a windowed host, on the run's clock.
class CardHost : public drive::Host {
 public:
  CardHost(drive::Driver& d, bool enabled) : d_(d) {
    auto cards = platform::houseCards();
    platform::loadCardTexts(cards, std::string(ORRERY_CONTENT_DIR) + "/cards");
    ads = std::make_unique<platform::HouseAds>(
        std::move(cards), [this] { return d_.world().time(); }, enabled);
    auto at = [this] {
      return platform::ReaderAt{d_.world().sceneName(), d_.world().pendingLoad()};
    };
    primary_ = std::make_unique<platform::HousePrimary>(*ads, at);
    secondary_ = std::make_unique<platform::HouseSecondary>(*ads, at);
  }
  void configure(engine::Platform& p) override {
    p.adPrimary = primary_.get();
    p.adSecondary = secondary_.get();
    p.interstitial = ads.get();
  }
  void sceneReady(engine::World&) override {}
  void present(engine::World&) override {}
  bool screenshot(const std::string&, std::string&) override { return false; }
  glm::ivec2 screenSize() const override { return {d_.screenWidth, d_.screenHeight}; }
  bool contactSheet(const std::string&, std::string&) override { return false; }
  drive::Json timing() override { return {}; }

  std::unique_ptr<platform::HouseAds> ads;

 private:
  drive::Driver& d_;
  std::unique_ptr<platform::HousePrimary> primary_;
  std::unique_ptr<platform::HouseSecondary> secondary_;
};

drive::Options contentOptions() {
  drive::Options o;
  o.content = ORRERY_CONTENT_DIR;
  return o;
}

struct CardRun {
  explicit CardRun(bool enabled = true) : host(driver, enabled) { driver.setHost(&host); }

  void run(const std::string& line) { driver.execute(line); }
  // Seconds of frames at the driver's frame time.
  void seconds(double s) { run("frame " + std::to_string(static_cast<int>(s * 60.0 + 0.5))); }
  engine::Object& at(const std::string& path) {
    engine::Object* o = driver.world().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool shown(const std::string& path) { return at(path).shown(); }
  std::string text(const std::string& child) {
    return at(std::string(kCard) + "/" + child).label->text;
  }
  std::string scene() { return driver.world().sceneName(); }

  std::ostringstream out, err;
  drive::Driver driver{contentOptions(), out, err};
  CardHost host;
};

const platform::HouseCard& cardOf(const std::string& topic) {
  static const auto cards = [] {
    auto c = platform::houseCards();
    platform::loadCardTexts(c, std::string(ORRERY_CONTENT_DIR) + "/cards");
    return c;
  }();
  for (const auto& c : cards) {
    if (c.topic == topic) return c;
  }
  throw std::runtime_error("no card " + topic);
}

struct Shown {
  const char* scene;
  const char* topic;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.topic << " over " << s.scene;
}

class CardOverScene : public testing::TestWithParam<Shown> {};

// The panel stays hidden until a card shows, then shows that card's own picture, title and
// sentence, with "Take me there" and no close control yet.
TEST_P(CardOverScene, ShowsTheCardTheAdvertisingShows) {
  CardRun r;
  r.run(std::string("start ") + GetParam().scene);
  r.seconds(1.0);
  EXPECT_FALSE(r.shown(kScreen)) << "no card has been shown";
  ASSERT_TRUE(r.host.ads->showTopic(GetParam().topic));
  r.run("frame");
  const platform::HouseCard& card = cardOf(GetParam().topic);
  ASSERT_TRUE(r.shown(kScreen));
  EXPECT_EQ(r.at(std::string(kCard) + "/Picture").image->picture, card.picture);
  EXPECT_EQ(r.text("Title"), card.title);
  EXPECT_EQ(r.text("Text"), card.text);
  EXPECT_NE(card.text.find_first_not_of(' '), std::string::npos);
  EXPECT_TRUE(r.shown(std::string(kCard) + "/Accept"));
  EXPECT_FALSE(r.shown(std::string(kCard) + "/Close")) << "the close control waits";
  const engine::Object* modal = engine::frontModal(r.driver.world());
  EXPECT_EQ(modal, &r.at(kCard)) << "the card stands in front of every panel of the scene";
  EXPECT_TRUE(r.at(kCard).widget->backCloses) << "the back key is the card's while it shows";
}

INSTANTIATE_TEST_SUITE_P(Scenes, CardOverScene,
                         testing::Values(Shown{"MainMenuFinal", "planets"},
                                         Shown{"PlanetsFull", "moons"}, Shown{"MoonsAll", "sun"},
                                         Shown{"StarScene", "solar-system"},
                                         Shown{"smallBodiesF", "regions"},
                                         Shown{"RegionMainMesket", "small-bodies"}));

// Each card's picture, title and sentence stay clear of one another and of its button, on
// either screen shape, and the card stays on the screen.
TEST(HouseCardPanel, EveryCardFitsItsPanelAtBothShapes) {
  for (const char* screen : {"1280 720", "720 1280"}) {
    CardRun r;
    r.run(std::string("screen ") + screen);
    r.run("start MainMenuFinal");
    for (const auto& card : platform::houseCards()) {
      ASSERT_TRUE(r.host.ads->showTopic(card.topic));
      r.run("frame");
      const auto rect = [&](const char* child) {
        return r.at(std::string(kCard) + "/" + child).widget->rect;
      };
      const std::string at = card.topic + " at " + screen;
      const engine::Rect whole = r.at(kCard).widget->rect;
      const glm::vec2 size = r.driver.world().screenSize();
      ASSERT_EQ(size.y > size.x, std::string(screen) == "720 1280");
      EXPECT_TRUE(whole.x >= 0 && whole.y >= 0 && whole.right() <= size.x && whole.top() <= size.y)
          << at;
      EXPECT_GE(rect("Picture").y, rect("Title").top() - 0.5f) << at;
      EXPECT_GE(rect("Title").y, rect("Text").top() - 0.5f) << at;
      EXPECT_GE(rect("Text").y, rect("Accept").top())
          << at << ": the sentence runs into the button";
      EXPECT_GT(rect("Text").h, 0.0f) << at;
    }
  }
}

TEST(HouseCardPanel, TheCloseControlAppearsAfterTwoSecondsAndPutsTheCardAway) {
  CardRun r;
  r.run("start PlanetsFull");
  r.run("frame");
  ASSERT_TRUE(r.host.ads->showTopic("sun"));
  r.seconds(1.9);
  const std::string close = std::string(kCard) + "/Close";
  EXPECT_FALSE(r.shown(close)) << "before two seconds";
  r.run("press HouseCardPanel.Close");
  EXPECT_TRUE(r.shown(kScreen)) << "the card cannot be closed before its close control shows";
  EXPECT_NE(r.host.ads->showing(), nullptr);
  r.seconds(0.2);
  EXPECT_TRUE(r.shown(close)) << "after two seconds";
  r.run("click \"" + close + "\"");
  EXPECT_FALSE(r.shown(kScreen));
  EXPECT_EQ(r.host.ads->showing(), nullptr);
  EXPECT_EQ(r.scene(), "PlanetsFull") << "closing stays on the screen";
  r.seconds(1.0);
  EXPECT_FALSE(r.shown(kScreen)) << "and the card stays away";
}

class TakeMeThere : public testing::TestWithParam<const char*> {};

TEST_P(TakeMeThere, LoadsTheCardsScene) {
  CardRun r;
  r.run("start MainMenuFinal");
  r.run("frame");
  ASSERT_TRUE(r.host.ads->showTopic(GetParam()));
  r.run("frame");
  r.run(std::string("click \"") + kCard + "/Accept\"");
  EXPECT_EQ(r.scene(), cardOf(GetParam()).scene);
  EXPECT_EQ(r.host.ads->showing(), nullptr);
  r.run("frame");
  EXPECT_FALSE(r.shown(kScreen)) << "the new screen shows no card";
}

INSTANTIATE_TEST_SUITE_P(Topics, TakeMeThere,
                         testing::Values("solar-system", "planets", "moons", "small-bodies",
                                         "regions", "sun"));

// Through the real schedule: the menu's manager asks for a card when it starts, and the move to
// a topic a little later shows one over the new screen, about another topic; with cards turned
// off none shows.
struct Move {
  const char* op;
  const char* scene;
  bool ads;
};

void PrintTo(const Move& m, std::ostream* os) {
  *os << m.op << (m.ads ? "" : " without ads");
}

class MoveToTopic : public testing::TestWithParam<Move> {};

TEST_P(MoveToTopic, ShowsACardAboutAnotherScreen) {
  CardRun r(GetParam().ads);
  r.run("start MainMenuFinal");
  r.seconds(1.0);
  r.run(std::string("press SceneChanger.") + GetParam().op);
  r.run("frame");
  ASSERT_EQ(r.scene(), GetParam().scene);
  EXPECT_FALSE(r.shown(kScreen)) << "not before the card's delay has passed";
  r.run("start MainMenuFinal");
  r.seconds(2.0);
  r.run(std::string("press SceneChanger.") + GetParam().op);
  r.run("frame 2");
  ASSERT_EQ(r.scene(), GetParam().scene);
  const platform::HouseCard* card = r.host.ads->showing();
  if (!GetParam().ads) {
    EXPECT_EQ(card, nullptr);
    EXPECT_FALSE(r.shown(kScreen));
    return;
  }
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->about(GetParam().scene)) << "invites to " << card->scene;
  EXPECT_FALSE(card->about("MainMenuFinal"));
  ASSERT_TRUE(r.shown(kScreen));
  EXPECT_EQ(r.text("Title"), card->title);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveToTopic,
                         testing::Values(Move{"SolarSystem", "SolarSystem", true},
                                         Move{"Planets", "PlanetsFull", true},
                                         Move{"moons", "MoonsAll", true},
                                         Move{"Stars", "StarScene", true},
                                         Move{"Planets", "PlanetsFull", false}));

// The driver's stand-in shows a card on `card TOPIC` (as `orrery check` lays it out), on the
// run's clock, and puts it away on `card none`.
TEST(HouseCardPanel, TheDriversCardCommandShowsAndPutsAwayTheCard) {
  const auto r = testing_support::drive(
      "start SolarSystem\nframe\ncard moons\nframe\nobjects\nframe 110\nobjects\nframe 15\n"
      "objects\nimage /HouseCard/Screen/Card/Picture\ncard none\nframe\nobjects\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto shown = [&](std::size_t i, const std::string& path) {
    for (const auto& o : r.printed("objects")[i]["objects"]) {
      if (o["path"] == path) return o["shown"].get<bool>();
    }
    ADD_FAILURE() << "no " << path;
    return false;
  };
  const std::string close = std::string(kCard) + "/Close";
  EXPECT_TRUE(shown(0, kScreen));
  EXPECT_FALSE(shown(0, close));
  EXPECT_FALSE(shown(1, close)) << "short of two seconds";
  EXPECT_TRUE(shown(2, close)) << "two seconds after it showed";
  EXPECT_EQ(r.last("image")["picture"], "topic-moons");
  EXPECT_FALSE(shown(3, kScreen));
}

}  // namespace
