// The text stack's costs: a reading panel's article laid out in its column (it is laid out
// again whenever the panel's width changes), a button label, and a warm atlas asked for every
// glyph of the article, as a renderer does each frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "alloc_counter.hpp"
#include "text/text.hpp"

namespace {

struct Fonts {
  std::unique_ptr<text::Font> regular, bold, italic;
  text::FontSet set;
};

const text::FontSet& fonts() {
  static const Fonts loaded = [] {
    Fonts f;
    std::string error, dir = ORRERY_FONT_DIR;
    f.regular = text::Font::load(dir + "/ui-regular.ttf", error);
    f.bold = text::Font::load(dir + "/ui-bold.ttf", error);
    f.italic = text::Font::load(dir + "/ui-italic.ttf", error);
    if (!f.regular || !f.bold || !f.italic) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    f.set = {f.regular.get(), f.bold.get(), f.italic.get()};
    return f;
  }();
  return loaded.set;
}

// An article of the reading panels' kind: headings, paragraphs with emphasis, lists.
std::string article() {
  const char* part =
      "## %s\n"
      "\n"
      "Far beyond Neptune a dwarf planet spins so fast that it is drawn out into an egg, "
      "longer one way than the other. Its day lasts under four hours, and its two moons, "
      "*Hiʻiaka* and *Namaka*, were named for daughters of a goddess of the islands where "
      "the telescopes that found them stand. The larger, Hiʻiaka, is about 320 km across and "
      "coated in **water ice** that looks almost fresh, as if something had stirred the "
      "surface not long ago.\n"
      "\n"
      "Namaka is smaller and closer in. Its path is tilted and stretched, and the pull of its "
      "sister and of the planet changes it from one turn to the next, so that no two orbits "
      "are quite alike.\n"
      "\n"
      "- A day of about 3.9 hours, one of the shortest of any large body\n"
      "- A ring, found when the planet passed in front of a star\n"
      "- A surface at about −241 °C, colder than any place on Earth\n"
      "\n"
      "1. The moons were seen first in 2005, with adaptive optics\n"
      "2. Their orbits gave the planet’s mass, about ¹⁄₃ of Pluto’s\n"
      "3. A family of icy bodies shares their orbit – pieces of an old collision\n"
      "\n"
      "How did such a system come to be? The likeliest answer is a great impact early in the "
      "history of the Solar System: a collision that set the planet spinning, knocked off ice "
      "that became the moons and the family, and left a world unlike its neighbours.\n"
      "\n";
  std::string out = "# A fast-spinning world and its moons\n\n";
  for (const char* title : {"Shape and spin", "Two moons", "A shattered past"}) {
    char buf[4096];
    std::snprintf(buf, sizeof buf, part, title);
    out += buf;
  }
  return out;
}

int words(const std::string& s) {
  std::istringstream in(s);
  std::string w;
  int n = 0;
  while (in >> w) n += w.find_first_not_of("#-*0123456789.") != std::string::npos;
  return n;
}

void BM_TextLayoutArticle600(benchmark::State& state) {
  const text::FontSet& f = fonts();
  const std::string source = article();
  text::Style style;
  style.markup = true;
  std::size_t allocations = bench::allocations();
  int lines = 0;
  for (auto _ : state) {
    text::Block b = text::layout(f, source, 600.0f, style);
    lines = b.lines;
    benchmark::DoNotOptimize(b.glyphs.data());
  }
  allocations = bench::allocations() - allocations;
  state.counters["words"] = words(source);
  state.counters["lines"] = lines;
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextLayoutArticle600)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutLabel(benchmark::State& state) {
  const text::FontSet& f = fonts();
  text::Style style;
  style.size = 22.0f;
  style.align = text::Align::Center;
  for (auto _ : state) {
    text::Block b = text::layout(f, "Small bodies", 240.0f, style);
    benchmark::DoNotOptimize(b.glyphs.data());
  }
}
BENCHMARK(BM_TextLayoutLabel)->Unit(benchmark::kMicrosecond);

void BM_TextAtlasWarmArticle(benchmark::State& state) {
  const text::FontSet& f = fonts();
  text::Style style;
  style.markup = true;
  text::Block b = text::layout(f, article(), 600.0f, style);
  text::Atlas atlas(f);
  for (const text::Glyph& g : b.glyphs) atlas.glyph(g.face, g.cp);
  for (auto _ : state) {
    int sum = 0;
    for (const text::Glyph& g : b.glyphs) sum += atlas.glyph(g.face, g.cp).x;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["glyphs"] = static_cast<double>(b.glyphs.size());
}
BENCHMARK(BM_TextAtlasWarmArticle)->Unit(benchmark::kMicrosecond);

void BM_TextAtlasColdFirstScreen(benchmark::State& state) {
  // Every glyph of the article rasterised into a fresh atlas: the first reading panel's cost.
  const text::FontSet& f = fonts();
  text::Style style;
  style.markup = true;
  text::Block b = text::layout(f, article(), 600.0f, style);
  std::set<std::pair<int, char32_t>> distinct;
  for (const text::Glyph& g : b.glyphs) distinct.emplace(int(g.face), g.cp);
  for (auto _ : state) {
    text::Atlas atlas(f);
    for (const text::Glyph& g : b.glyphs) atlas.glyph(g.face, g.cp);
    benchmark::DoNotOptimize(atlas.pixels().data());
  }
  state.counters["distinct"] = static_cast<double>(distinct.size());
}
BENCHMARK(BM_TextAtlasColdFirstScreen)->Unit(benchmark::kMillisecond);

void BM_TextFontLoad(benchmark::State& state) {
  const std::string path = std::string(ORRERY_FONT_DIR) + "/ui-regular.ttf";
  for (auto _ : state) {
    std::string error;
    auto font = text::Font::load(path, error);
    benchmark::DoNotOptimize(font.get());
  }
}
BENCHMARK(BM_TextFontLoad)->Unit(benchmark::kMillisecond);

}  // namespace
