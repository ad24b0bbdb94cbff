// A scene prepared in steps: what it shows first before its first frame, the rest between
// frames; a hidden model shown before its turn drawn whole at once; maps at the width their
// bodies take on the screen, wider when a body grows there; the decoder and the disk cache
// under them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/scene_file.hpp"
#include "gl_context.hpp"
#include "render/decoder.hpp"
#include "render/disk_cache.hpp"
#include "render/image.hpp"
#include "render_support.hpp"

namespace {

using render_test::Pixels;
using render_test::TestRenderer;
using render_test::TestWorld;

constexpr const char* kCamera =
    R"({"name": "cam", "position": [0, 0, -10], "camera": {"main": true, "fov": 60}})";
const float kPerUnit = 360.0f / (10.0f * std::tan(3.14159265f / 6.0f));

void showEveryModel(engine::World& world) {
  world.forEachObject([](engine::Object& o) {
    if (o.model) {
      for (engine::Object* a = &o; a; a = a->parent()) a->setActive(true);
    }
  });
}

int notPrepared(const TestRenderer& r) {
  int n = 0;
  for (const std::string& w : r.warnings) n += w.find("not prepared") != std::string::npos;
  return n;
}

// prepareMore until it is done, as frames would call it, a millisecond apart while the worker
// decodes.
void prepareAll(TestRenderer& r) {
  for (int i = 0; i < 20000 && r->prepareMore(4.0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(Preparation, WhatIsShownComesFirstAndTheRestBetweenFrames) {
  RENDER_TEST_NEEDS_GL();
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  TestRenderer r(ORRERY_CONTENT_DIR);
  for (const char* scene : {"MainMenuFinal", "PlanetsFull", "StarScene"}) {
    engine::Platform platform;
    engine::Observer observer;
    engine::World world(platform, observer, &library);
    world.replaceScene(*library.load(scene));
    world.setScreenSize({1280.0f, 720.0f});
    r->prepareShown(world);
    const render::Stats shown = r->stats();
    r.frame(world, 1280, 720);
    EXPECT_EQ(r->stats().glObjects, shown.glObjects)
        << scene << ": the first frame made what its shown models draw";
    prepareAll(r);
    EXPECT_FALSE(r->prepareMore(4.0)) << scene << ": nothing is left once it says so";
    // Every model shown now, and every picture the scene names drawn: all made already.
    showEveryModel(world);
    std::vector<std::string> pictures;
    world.forEachObject([&](engine::Object& o) {
      if (o.image && r->hasPicture(o.image->picture)) pictures.push_back(o.image->picture);
    });
    const render::Stats before = r->stats();
    for (int i = 0; i < 2; ++i) {
      r->beginFrame(1280, 720);
      r->drawScene(world);
      float x = 0.0f;
      for (const std::string& name : pictures) r->picture(name, {x += 8.0f, 20, 64, 64}, {}, true);
      r->endFrame();
    }
    EXPECT_EQ(r->stats().glObjects, before.glObjects) << scene;
    EXPECT_EQ(r->stats().textureUploads, before.textureUploads) << scene;
    EXPECT_EQ(notPrepared(r), 0) << scene;
  }
}

TEST(Preparation, AHiddenModelShownBeforeItsTurnIsDrawnWithItsMapAtOnce) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("turn-content");
  const auto assets = render_test::freshFolder("turn-assets");
  render_test::writeMap(assets / "maps" / "greenland.png", 512, 256, 0x20C040);
  render_test::writeFile(content / "materials.json",
                         R"({"green": {"color": "#FF2020", "map": "greenland"}})");
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "hidden", "active": false, "scale": 4, "model": {"mesh": "sphere", "material": "green"}})");
  TestRenderer r(content, assets);
  r->prepareShown(*world);
  world->findPath("/hidden")->setActive(true);
  const Pixels p = r.frame(*world, 1280, 720);
  const std::uint8_t* c = p.at(640, 360);
  EXPECT_GT(c[1], c[0] + 40) << "the map's green, not the base colour standing in for it";
  EXPECT_EQ(notPrepared(r), 0) << "a queued model is no fault of the preparation";
}

// At a load, the scene before's maps go before the new scene's come, except those its hidden
// models will take: a map held wider than a hidden model asks for goes too, and comes back at
// the hidden model's width.
TEST(Preparation, ALoadLetsGoOfTheSceneBeforesMapsButKeepsWhatItsHiddenModelsTake) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("load-content");
  const auto assets = render_test::freshFolder("load-assets");
  render_test::writeMap(assets / "maps" / "bigland.png", 1024, 512, 0x20C040);
  render_test::writeMap(assets / "maps" / "smalland.png", 256, 128, 0x2040C0);
  render_test::writeMap(assets / "maps" / "elsewhere.png", 1024, 512, 0xC04020);
  render_test::writeFile(content / "materials.json", R"({
    "big": {"color": "#808080", "map": "bigland"},
    "small": {"color": "#808080", "map": "smalland"},
    "gone": {"color": "#808080", "map": "elsewhere"},
    "plain": {"color": "#808080"}})");
  TestWorld before(std::string(kCamera) + R"(,
    {"name": "a", "scale": 4, "model": {"mesh": "sphere", "material": "big"}},
    {"name": "b", "scale": 4, "position": [3, 0, 0], "model": {"mesh": "sphere", "material": "gone"}},
    {"name": "c", "active": false, "model": {"mesh": "sphere", "material": "small"}})");
  TestWorld after(std::string(kCamera) + R"(,
    {"name": "d", "model": {"mesh": "sphere", "material": "plain"}},
    {"name": "e", "active": false, "model": {"mesh": "sphere", "material": "small"}},
    {"name": "f", "active": false, "model": {"mesh": "sphere", "material": "big"}})");
  TestRenderer r(content, assets);
  r->prepareShown(*before);
  r.frame(*before, 1280, 720);
  prepareAll(r);
  // Each large map as the bodies take it (512 texels across), and its mipmaps.
  const std::size_t large = 512u * 256u * 4u * 4u / 3u, small = 256u * 128u * 4u * 4u / 3u;
  const std::size_t held = r->stats().textureBytes;
  ASSERT_GE(held, 2 * large + small) << "both large maps held, and the small one";
  r->prepareShown(*after);
  EXPECT_LE(r->stats().textureBytes, held - 2 * large + 2 * small)
      << "neither large map is held once the load begins (the plain body's stand-in, a surface "
         "and a relief, is made)";
  const render::Stats loaded = r->stats();
  r.frame(*after, 1280, 720);
  prepareAll(r);
  EXPECT_EQ(r->stats().textureUploads, loaded.textureUploads + 1)
      << "the hidden big body's map again, narrow; the small one's kept";
  EXPECT_EQ(notPrepared(r), 0);
}

TEST(Preparation, AScenesFirstFrameDrawsStandInsForItsMapsAndASettledFrameTheMaps) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("first-content");
  const auto assets = render_test::freshFolder("first-assets");
  render_test::writeMap(assets / "maps" / "greenland.png", 512, 256, 0x20C040);
  render_test::writeFile(content / "materials.json",
                         R"({"green": {"color": "#FF2020", "map": "greenland"}})");
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "ball", "scale": 4, "model": {"mesh": "sphere", "material": "green"}})");
  TestRenderer r(content, assets);
  r->prepareShown(*world);
  const render::Stats shown = r->stats();
  const Pixels first = r.frame(*world, 1280, 720);
  const std::uint8_t* c = first.at(640, 360);
  EXPECT_GT(c[0], c[1] + 40) << "the base colour stands in while the map is decoded";
  EXPECT_EQ(r->stats().textureUploads, shown.textureUploads) << "the first frame uploads nothing";
  EXPECT_TRUE(r->settle()) << "the map was on its way";
  const Pixels settled = r.frame(*world, 1280, 720);
  c = settled.at(640, 360);
  EXPECT_GT(c[1], c[0] + 40) << "the map's green once settled";
  EXPECT_FALSE(r->settle()) << "nothing is left to wait for";
}

// A page's maps come after its first frame: until then its bodies are drawn from small copies
// or as stand-ins, with no word of a missing map; once they have arrived the worker decodes
// them and they replace what stood in between frames, no frame waiting for them; a map that
// never came is said once the last files have.
TEST(Preparation, MapsArrivingAfterTheFirstFramesReplaceTheirStandInsBetweenFrames) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("arrive-content");
  const auto assets = render_test::freshFolder("arrive-assets");
  render_test::writeMap(assets / "maps-small" / "copied.png", 64, 32, 0x2040F0);
  render_test::writeFile(content / "pictures.json", "{}");
  render_test::writeFile(content / "materials.json", R"({
    "copied": {"color": "#F02020", "map": "copied"},
    "coming": {"color": "#F02020", "map": "coming"},
    "never": {"color": "#F02020", "map": "never"}})");
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "a", "position": [-4, 0, 0], "scale": 2.5, "model": {"mesh": "sphere", "material": "copied"}},
    {"name": "b", "position": [0, 0, 0], "scale": 2.5, "model": {"mesh": "sphere", "material": "coming"}},
    {"name": "c", "position": [4, 0, 0], "scale": 2.5, "model": {"mesh": "sphere", "material": "never"}})");
  TestRenderer r(content, assets, [](render::Options& o) { o.mapsToCome = true; });
  r->prepareShown(*world);
  prepareAll(r);
  const int left = 640 - static_cast<int>(4.0f * kPerUnit),
            right = 640 + static_cast<int>(4.0f * kPerUnit);
  const auto colour = [](const Pixels& p, int x) {
    const std::uint8_t* c = p.at(x, 360);
    return std::string(c[2] > c[0] + 40   ? "blue"
                       : c[1] > c[0] + 40 ? "green"
                       : c[0] > c[1] + 40 ? "red"
                                          : "grey");
  };
  const Pixels early = r.frame(*world, 1280, 720);
  EXPECT_EQ(colour(early, left), "blue") << "the small copy stands in for its map";
  EXPECT_EQ(colour(early, 640), "red") << "the base colour stands in for a map to come";
  EXPECT_EQ(colour(early, right), "red");
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();

  render_test::writeMap(assets / "maps" / "copied.png", 512, 256, 0x20C040);
  render_test::writeMap(assets / "maps" / "coming.png", 512, 256, 0x20C040);
  r->filesArrived(true);
  const render::Stats arrived = r->stats();
  const Pixels next = r.frame(*world, 1280, 720);
  EXPECT_EQ(r->stats().textureUploads, arrived.textureUploads) << "the next frame waits for no map";
  EXPECT_EQ(colour(next, left), "blue");
  EXPECT_EQ(colour(next, 640), "red");
  prepareAll(r);
  const Pixels late = r.frame(*world, 1280, 720);
  EXPECT_EQ(colour(late, left), "green") << "the map replaces its small copy";
  EXPECT_EQ(colour(late, 640), "green") << "the map replaces its stand-in";
  EXPECT_EQ(colour(late, right), "red") << "a map that never came stays a stand-in";
  EXPECT_EQ(r->stats().modelsRefreshed, 2u);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("never"), std::string::npos) << r.warnings[0];
  EXPECT_EQ(notPrepared(r), 0);
}

// A still drawn from a body whose map had not come is drawn again once it has: the picture on
// the screen shows the map, not the stand-in it was drawn with.
TEST(Preparation, AStillDrawnBeforeItsMapsArrivedIsDrawnAgainWithThem) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("arrive-still-content");
  const auto assets = render_test::freshFolder("arrive-still-assets");
  render_test::writeFile(content / "materials.json",
                         R"({"coming": {"color": "#F02020", "map": "coming"}})");
  render_test::writeFile(content / "pictures.json", R"({"thumb-coming": {"size": [128, 128],
    "light": [0, 0, -1], "bodies": [{"mesh": "sphere", "material": "coming"}]}})");
  TestWorld world(std::string(kCamera) + R"(, {"name": "pic", "image": "thumb-coming"})");
  TestRenderer r(content, assets, [](render::Options& o) { o.mapsToCome = true; });
  const auto shown = [&] {
    r->beginFrame(640, 360);
    r->picture("thumb-coming", {256, 116, 128, 128}, render::hex(0xFFFFFF), false);
    r->endFrame();
    Pixels p;
    p.rgba = r->readPixels(p.width, p.height);
    const std::uint8_t* c = p.at(320, 180);
    return std::string(c[1] > c[0] + 40 ? "green" : c[0] > c[1] + 40 ? "red" : "grey");
  };
  r->prepareShown(*world);
  prepareAll(r);
  EXPECT_EQ(shown(), "red") << "the still's body drawn with its stand-in";
  render_test::writeMap(assets / "maps" / "coming.png", 256, 128, 0x20C040);
  r->filesArrived(true);
  prepareAll(r);
  EXPECT_EQ(shown(), "green") << "the still drawn again with the map";
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}

// A picture no scene names, asked for as a press brings it (a body's card): nothing in the frame
// that asks, made between frames after it, and no word of a preparation missed.
TEST(Preparation, APictureAskedForWhenReadyIsMadeBetweenFramesUnsaid) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("when-ready-content");
  const auto assets = render_test::freshFolder("when-ready-assets");
  render_test::writeFile(content / "materials.json", R"({"red": {"color": "#F02020"}})");
  render_test::writeFile(content / "pictures.json", R"({"thumb-red": {"size": [128, 128],
    "light": [0, 0, -1], "bodies": [{"mesh": "sphere", "material": "red"}]}})");
  TestWorld world(kCamera);
  TestRenderer r(content, assets);
  r->prepareShown(*world);
  prepareAll(r);
  const auto drawn = [&] {
    r->beginFrame(640, 360);
    const bool made =
        r->pictureWhenReady("thumb-red", {256, 116, 128, 128}, render::hex(0xFFFFFF), true, true);
    r->endFrame();
    return made;
  };
  EXPECT_FALSE(drawn()) << "not made in the frame that first asks for it";
  prepareAll(r);
  EXPECT_TRUE(drawn()) << "made between frames";
  Pixels p;
  p.rgba = r->readPixels(p.width, p.height);
  const std::uint8_t* c = p.at(320, 180);
  EXPECT_GT(c[0], c[1] + 40) << "the still's red body";
  EXPECT_EQ(notPrepared(r), 0) << (r.warnings.empty() ? "" : r.warnings.front());
}

TEST(Preparation, AScenesProgramsExpectedBeforeItsLoadAreNotBuiltWhenItLoads) {
  RENDER_TEST_NEEDS_GL();
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  TestRenderer r(ORRERY_CONTENT_DIR);
  engine::Platform platform;
  engine::Observer observer;
  engine::World menu(platform, observer, &library);
  menu.replaceScene(*library.load("MainMenuFinal"));
  menu.setScreenSize({1280.0f, 720.0f});
  r->prepareShown(menu);
  r.frame(menu, 1280, 720);
  const std::vector<std::string> scenes = library.sceneNames();
  ASSERT_GT(scenes.size(), 4u);
  for (const std::string& scene : scenes) r->expect(*library.load(scene));
  prepareAll(r);
  for (const std::string& scene : scenes) {
    engine::World world(platform, observer, &library);
    world.replaceScene(*library.load(scene));
    world.setScreenSize({1280.0f, 720.0f});
    const std::uint64_t programs = r->stats().programs;
    r->prepareShown(world);
    r.frame(world, 1280, 720);
    EXPECT_EQ(r->stats().programs, programs) << scene << ": its load built a program";
    prepareAll(r);
  }
}

TEST(Preparation, BodiesOfEveryMixOfLayersShareTheProgramsOfTheirKind) {
  RENDER_TEST_NEEDS_GL();
  // The planets have night lights, clouds, relief, glint, air and a ring's shadow in half a
  // dozen mixes, and each program built holds a megabyte and more of a software rasteriser's
  // code: the mixes that differ in glint and air alone share a program.
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  TestRenderer r(ORRERY_CONTENT_DIR);
  engine::Platform platform;
  engine::Observer observer;
  engine::World world(platform, observer, &library);
  world.replaceScene(*library.load("PlanetsFull"));
  world.setScreenSize({1280.0f, 720.0f});
  showEveryModel(world);
  const std::uint64_t programs = r->stats().programs;
  r->prepare(world);
  r.frame(world, 1280, 720);
  // Bodies without a map of night lights, clouds, relief or a ring's shadow have theirs
  // already; those with relief, with night lights and clouds, with a ring's shadow, and the
  // cut faces', the rings' and the Sun's.
  EXPECT_LE(r->stats().programs, programs + 6) << "a program for a mix of layers";
  EXPECT_EQ(notPrepared(r), 0);
}

TEST(Preparation, AMapIsLoadedAtTheWidthItsBodyTakesAndWiderWhenItGrows) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("width-content");
  const auto assets = render_test::freshFolder("width-assets");
  render_test::writeMap(assets / "maps" / "big.png", 2048, 1024, 0x3060C0);
  render_test::writeFile(content / "materials.json", R"({"big": {"map": "big"}})");
  // Half a unit across at 10 units: about 16 pixels of radius.
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "ball", "scale": 0.5, "model": {"mesh": "sphere", "material": "big"}})");
  TestRenderer r(content, assets);
  const std::size_t whole = std::size_t{2048} * 1024 * 4;
  r->prepare(*world);
  r.frame(*world, 1280, 720);
  const std::size_t small = r->stats().textureBytes;
  EXPECT_LT(small, whole / 8) << "a small body's map is a small texture";
  // Grown to fill the screen: a wider map is decoded and taken between frames.
  world->findPath("/ball")->transform.scale = glm::vec3(12.0f);
  r.frame(*world, 1280, 720);
  prepareAll(r);
  const Pixels p = r.frame(*world, 1280, 720);
  EXPECT_GE(r->stats().textureBytes, whole) << "the map grows with its body";
  const std::uint8_t* c = p.at(static_cast<int>(640 + kPerUnit), 360);
  EXPECT_GT(c[2], c[0] + 40) << "drawn with its map all the while";
}

// The decoder as its users see it: a request waited for or taken, one key at a time, with or
// without a worker thread.
TEST(Decoder, DecodesWhatIsAskedForOnceAtTheWidthAsked) {
  const auto dir = render_test::freshFolder("decoder");
  render_test::writeMap(dir / "a.png", 256, 128, 0xFF0000);
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "with a worker" : "without one");
    render::Decoder d(threaded);
    d.request("a", dir / "a.png", 64, true);
    d.request("a", dir / "a.png", 128, true);  // asked for already: the first request stands
    EXPECT_TRUE(d.pending("a"));
    const render::Decoder::Result r = d.wait("a");
    EXPECT_FALSE(d.pending("a"));
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.sourceWidth, 256);
    ASSERT_EQ(r.levels.size(), 7u) << "64x32 down to 1x1";
    EXPECT_EQ(r.levels[0].width, 64);
    EXPECT_EQ(r.levels.back().width, 1);
    EXPECT_EQ(r.levels.back().rgba[0], 255) << "red all the way down";
    d.request("missing", dir / "none.png", 0, false);
    if (!threaded) {
      EXPECT_FALSE(d.take("missing")) << "nothing is done until work() or wait()";
      while (d.work()) {
      }
    }
    const render::Decoder::Result gone = d.wait("missing");
    EXPECT_NE(gone.error.find("none.png"), std::string::npos) << gone.error;
    EXPECT_FALSE(d.take("a")) << "taken once";
  }
}

// Requests let go of before they are taken (the maps of a scene left during its load) are
// never handed out, and hold up neither the worker, which decodes one result ahead of what is
// taken, nor a later request of the same key.
TEST(Decoder, ForgetsWhatIsNoLongerWanted) {
  const auto dir = render_test::freshFolder("decoder-forget");
  const char* names[] = {"a", "b", "c", "d"};
  for (const char* name : names) {
    render_test::writeMap(dir / (std::string(name) + ".png"), 64, 32, 0x00FF00);
  }
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "with a worker" : "without one");
    render::Decoder d(threaded);
    for (const char* name : names) d.request(name, dir / (std::string(name) + ".png"), 0, true);
    // Left untaken a while: the worker stops one ahead rather than decode all.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    d.forget("a");
    d.forget("c");
    d.forget("never asked");
    EXPECT_FALSE(d.pending("a"));
    EXPECT_FALSE(d.pending("c"));
    EXPECT_EQ(d.wait("a").error, "not asked for");
    const render::Decoder::Result b = d.wait("b");
    EXPECT_TRUE(b.error.empty()) << b.error;
    d.request("c", dir / "c.png", 16, true);
    const render::Decoder::Result c = d.wait("c");
    ASSERT_FALSE(c.levels.empty()) << "asked for again after it was let go";
    EXPECT_EQ(c.levels[0].width, 16) << "the new request's width, not the forgotten one's";
    const render::Decoder::Result last = d.wait("d");
    EXPECT_TRUE(last.error.empty()) << last.error;
    EXPECT_FALSE(d.take("a"));
    EXPECT_FALSE(d.take("c"));
  }
}

// A cache file that is a FIFO blocks the worker's read until someone writes to it, maybe
// never: the decoder goes all the same, soon, and the worker, let go, finds what it shares
// with the decoder still there when the read returns.
TEST(Decoder, GoesWithoutAWorkerBlockedInARead) {
  const auto dir = render_test::freshFolder("decoder-fifo");
  const auto fifo = dir / "blocked.cache";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  render_test::writeMap(dir / "a.png", 64, 32, 0x00FF00);
  const auto begun = std::chrono::steady_clock::now();
  {
    render::Decoder d(true);
    d.request("a", dir / "a.png", 0, true, true, fifo);
    // The worker is in the read now (or about to be).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(3))
      << "the decoder waited for a read that does not end";
  // The read ends; the worker finishes the decode into the state it kept.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace

namespace {

// The disk cache as a later run sees it: what was written is read back whole, a file that is
// not one of its own is refused, and pruning keeps the most recently used.
TEST(DiskCache, KeepsTexturesBetweenRunsAndPrunesTheOldest) {
  const auto dir = render_test::freshFolder("disk-cache");
  const render::DiskCache cache(dir);
  render::Image image;
  image.width = 8;
  image.height = 4;
  image.rgba.assign(8 * 4 * 4, 200);
  const std::vector<render::Image> levels = render::mipChain(image, true);
  const auto a = cache.file("maps", "earth/night", 1), b = cache.file("maps", "earth/night", 2);
  EXPECT_NE(a, b) << "made from something else: another file";
  EXPECT_EQ(a.parent_path(), dir / "maps") << "a name cannot reach outside its folder";
  ASSERT_TRUE(render::DiskCache::write(a, levels, 16, 8));
  std::vector<render::Image> back;
  int w = 0, h = 0;
  ASSERT_TRUE(render::DiskCache::read(a, back, w, h));
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  ASSERT_EQ(back.size(), levels.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].width, levels[i].width);
    EXPECT_EQ(back[i].rgba, levels[i].rgba);
  }
  EXPECT_FALSE(render::DiskCache::read(b, back, w, h)) << "nothing was written there";
  render_test::writeFile(b, "not a texture at all");
  EXPECT_FALSE(render::DiskCache::read(b, back, w, h));
  // `a` read just now is the most recently used; the stray file goes first.
  std::filesystem::last_write_time(
      b, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  cache.prune(std::filesystem::file_size(a));
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_FALSE(std::filesystem::exists(b));
  cache.prune(0);
  EXPECT_FALSE(std::filesystem::exists(a));
}

// Read a few rows at a time (a large still uploaded as it is read): the same levels as a whole
// read, in order; a file cut short hands over nothing, however much of it is there.
TEST(DiskCache, HandsOverRowsOfEveryLevelOnlyFromAWholeFile) {
  const auto dir = render_test::freshFolder("disk-cache-rows");
  render::Image image;
  image.width = 1000;  // wide enough that a level comes in more than one piece
  image.height = 300;
  image.rgba.resize(1000u * 300u * 4u);
  for (std::size_t i = 0; i < image.rgba.size(); ++i) {
    image.rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
  }
  const std::vector<render::Image> levels = render::mipChain(image, false);
  const auto file = dir / "still.tex";
  ASSERT_TRUE(render::DiskCache::write(file, levels, 2000, 600));
  std::vector<render::Image> back;
  int pieces = 0, w = 0, h = 0;
  const auto level = [&](int i, int width, int height) {
    EXPECT_EQ(i, static_cast<int>(back.size())) << "levels in order";
    render::Image& l = back.emplace_back();
    l.width = width;
    l.height = height;
  };
  const auto rows = [&](int i, int row, int count, const std::uint8_t* rgba) {
    ASSERT_EQ(i + 1, static_cast<int>(back.size()));
    render::Image& l = back.back();
    EXPECT_EQ(static_cast<std::size_t>(row) * l.width * 4, l.rgba.size()) << "rows in order";
    l.rgba.insert(l.rgba.end(), rgba, rgba + static_cast<std::size_t>(count) * l.width * 4);
    ++pieces;
  };
  ASSERT_TRUE(render::DiskCache::readRows(file, w, h, level, rows));
  EXPECT_EQ(w, 2000);
  EXPECT_EQ(h, 600);
  EXPECT_GT(pieces, static_cast<int>(levels.size())) << "level 0 in more than one piece";
  ASSERT_EQ(back.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(back[i].width, levels[i].width);
    EXPECT_EQ(back[i].height, levels[i].height);
    EXPECT_TRUE(back[i].rgba == levels[i].rgba) << "level " << i;
  }
  // Cut short at the last level, in the middle of level 0, and in its header.
  const auto whole = std::filesystem::file_size(file);
  for (const std::uintmax_t cut : {whole - 1, whole / 2, std::uintmax_t{10}}) {
    SCOPED_TRACE(cut);
    std::filesystem::copy_file(file, dir / "cut.tex",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(dir / "cut.tex", cut);
    back.clear();
    pieces = 0;
    EXPECT_FALSE(render::DiskCache::readRows(dir / "cut.tex", w, h, level, rows));
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(pieces, 0);
  }
}

}  // namespace
