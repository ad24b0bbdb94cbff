#include "text/font_tables.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace text::detail {

namespace {

// Reads big-endian values inside [0, size) of a span; a read past the end yields 0 and
// clears `ok`, so a parser checks once after a group of reads.
struct Reader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool ok = true;

  bool has(size_t off, size_t len) const { return off <= size && len <= size - off; }
  uint8_t u8(size_t off) {
    if (!has(off, 1)) return fail();
    return data[off];
  }
  uint16_t u16(size_t off) {
    if (!has(off, 2)) return fail();
    return static_cast<uint16_t>(data[off] << 8 | data[off + 1]);
  }
  int16_t s16(size_t off) { return static_cast<int16_t>(u16(off)); }
  uint32_t u32(size_t off) {
    if (!has(off, 4)) return fail();
    return static_cast<uint32_t>(data[off]) << 24 | static_cast<uint32_t>(data[off + 1]) << 16 |
           static_cast<uint32_t>(data[off + 2]) << 8 | data[off + 3];
  }
  // The part of this span from `off` on, `len` bytes long (or to the end).
  Reader sub(size_t off, size_t len = SIZE_MAX) {
    if (off > size) {
      fail();
      return Reader{data, 0, false};
    }
    size_t n = std::min(len, size - off);
    if (len != SIZE_MAX && n < len) fail();
    return Reader{data + off, n, ok};
  }
  uint8_t fail() {
    ok = false;
    return 0;
  }
};

constexpr uint32_t tag(const char (&t)[5]) {
  return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 |
         static_cast<uint32_t>(t[2]) << 8 | static_cast<uint32_t>(t[3]);
}

struct Table {
  uint32_t offset = 0, length = 0;
  bool present = false;
};

// Glyph ids listed by a coverage table, in coverage-index order.
bool readCoverage(Reader r, std::vector<uint16_t>& glyphs) {
  uint16_t format = r.u16(0);
  uint16_t count = r.u16(2);
  if (format == 1) {
    for (size_t i = 0; i < count; ++i) glyphs.push_back(r.u16(4 + 2 * i));
  } else if (format == 2) {
    for (size_t i = 0; i < count && r.ok; ++i) {
      uint16_t first = r.u16(4 + 6 * i), last = r.u16(6 + 6 * i), start = r.u16(8 + 6 * i);
      if (last < first) return false;
      if (glyphs.size() < size_t{start} + (last - first) + 1u)
        glyphs.resize(size_t{start} + (last - first) + 1u, 0xFFFF);
      for (uint32_t g = first; g <= last; ++g) glyphs[start + (g - first)] = uint16_t(g);
    }
  } else {
    return false;
  }
  return r.ok;
}

// A class definition table as a class per glyph.
bool readClassDef(Reader r, int numGlyphs, std::vector<uint16_t>& classes) {
  classes.assign(static_cast<size_t>(numGlyphs), 0);
  uint16_t format = r.u16(0);
  if (format == 1) {
    uint16_t first = r.u16(2), count = r.u16(4);
    for (size_t i = 0; i < count && r.ok; ++i) {
      size_t g = first + i;
      uint16_t c = r.u16(6 + 2 * i);
      if (g < classes.size()) classes[g] = c;
    }
  } else if (format == 2) {
    uint16_t count = r.u16(2);
    for (size_t i = 0; i < count && r.ok; ++i) {
      uint16_t first = r.u16(4 + 6 * i), last = r.u16(6 + 6 * i), c = r.u16(8 + 6 * i);
      for (uint32_t g = first; g <= last && g < classes.size(); ++g) classes[g] = c;
    }
  } else {
    return false;
  }
  return r.ok;
}

int valueRecordSize(uint16_t format) {
  return 2 * std::popcount(static_cast<unsigned>(format & 0xFF));
}
// Where XAdvance lies in a value record, or -1 when the record has none.
int xAdvanceOffset(uint16_t format) {
  if (!(format & 0x0004)) return -1;
  return 2 * std::popcount(static_cast<unsigned>(format & 0x0003));
}

bool readPairPos(Reader r, int numGlyphs, Kerning::Subtable& out) {
  uint16_t format = r.u16(0);
  uint16_t vf1 = r.u16(4), vf2 = r.u16(6);
  int xa = xAdvanceOffset(vf1);
  std::vector<uint16_t> covered;
  if (!r.ok || !readCoverage(r.sub(r.u16(2)), covered)) return false;
  if (format == 1) {
    size_t recordSize = 2 + size_t(valueRecordSize(vf1)) + size_t(valueRecordSize(vf2));
    uint16_t setCount = r.u16(8);
    std::vector<std::pair<uint32_t, int16_t>> pairs;
    for (size_t i = 0; i < setCount && i < covered.size() && r.ok; ++i) {
      Reader set = r.sub(r.u16(10 + 2 * i));
      uint16_t n = set.u16(0);
      for (size_t k = 0; k < n && set.ok; ++k) {
        size_t rec = 2 + k * recordSize;
        uint16_t second = set.u16(rec);
        int16_t value = xa < 0 ? 0 : set.s16(rec + 2 + size_t(xa));
        // A zero pair still claims the pair from later subtables.
        pairs.emplace_back(uint32_t{covered[i]} << 16 | second, value);
      }
      if (!set.ok) return false;
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                pairs.end());
    out.byClass = false;
    for (auto& [k, v] : pairs) {
      out.pairs.keys.push_back(k);
      out.pairs.values.push_back(v);
    }
    return r.ok;
  }
  if (format == 2) {
    Kerning::Classes& c = out.classes;
    out.byClass = true;
    if (!readClassDef(r.sub(r.u16(8)), numGlyphs, c.leftClass) ||
        !readClassDef(r.sub(r.u16(10)), numGlyphs, c.rightClass))
      return false;
    c.leftCount = r.u16(12);
    c.rightCount = r.u16(14);
    size_t cells = size_t{c.leftCount} * c.rightCount;
    if (cells > (size_t{1} << 22)) return false;
    size_t recordSize = size_t(valueRecordSize(vf1)) + size_t(valueRecordSize(vf2));
    if (!r.has(16, cells * recordSize)) return false;
    c.values.assign(cells, 0);
    if (xa >= 0)
      for (size_t i = 0; i < cells; ++i) c.values[i] = r.s16(16 + i * recordSize + size_t(xa));
    c.covered.assign(static_cast<size_t>(numGlyphs), false);
    for (uint16_t g : covered)
      if (g < c.covered.size()) c.covered[g] = true;
    return r.ok;
  }
  return false;
}

// The lookups of the 'kern' feature for Latin text (or the default script).
bool readGpos(Reader gpos, int numGlyphs, Kerning& out) {
  if (gpos.u16(0) != 1) return false;
  Reader scripts = gpos.sub(gpos.u16(4));
  Reader features = gpos.sub(gpos.u16(6));
  Reader lookups = gpos.sub(gpos.u16(8));
  if (!gpos.ok) return false;

  uint16_t scriptCount = scripts.u16(0);
  size_t chosen = SIZE_MAX;
  for (size_t i = 0; i < scriptCount && scripts.ok; ++i) {
    uint32_t t = scripts.u32(2 + 6 * i);
    if (t == tag("latn")) chosen = i;
    if (t == tag("DFLT") && chosen == SIZE_MAX) chosen = i;
  }
  if (chosen == SIZE_MAX && scriptCount > 0) chosen = 0;
  if (chosen == SIZE_MAX || !scripts.ok) return false;
  Reader script = scripts.sub(scripts.u16(2 + 6 * chosen + 4));
  uint16_t langOff = script.u16(0);
  if (langOff == 0 && script.u16(2) > 0) langOff = script.u16(4 + 4);
  if (langOff == 0 || !script.ok) return false;
  Reader lang = script.sub(langOff);

  std::vector<uint16_t> lookupIndices;
  uint16_t featureCount = lang.u16(4);
  for (size_t i = 0; i < featureCount && lang.ok; ++i) {
    uint16_t fi = lang.u16(6 + 2 * i);
    if (features.u32(2 + 6 * size_t{fi}) != tag("kern")) continue;
    Reader feature = features.sub(features.u16(2 + 6 * size_t{fi} + 4));
    uint16_t n = feature.u16(2);
    for (size_t k = 0; k < n && feature.ok; ++k) lookupIndices.push_back(feature.u16(4 + 2 * k));
    if (!feature.ok) return false;
  }
  if (!lang.ok || !features.ok) return false;
  std::sort(lookupIndices.begin(), lookupIndices.end());
  lookupIndices.erase(std::unique(lookupIndices.begin(), lookupIndices.end()), lookupIndices.end());

  uint16_t lookupCount = lookups.u16(0);
  for (uint16_t li : lookupIndices) {
    if (li >= lookupCount) return false;
    Reader lookup = lookups.sub(lookups.u16(2 + 2 * size_t{li}));
    uint16_t type = lookup.u16(0);
    uint16_t subCount = lookup.u16(4);
    Kerning::Lookup parsed;
    for (size_t s = 0; s < subCount && lookup.ok; ++s) {
      Reader sub = lookup.sub(lookup.u16(6 + 2 * s));
      if (type == 9) {  // an extension: the real subtable lies at a 32-bit offset
        if (sub.u16(2) != 2) continue;
        sub = sub.sub(sub.u32(4));
      } else if (type != 2) {
        break;
      }
      Kerning::Subtable st;
      if (!sub.ok || !readPairPos(sub, numGlyphs, st)) return false;
      parsed.push_back(std::move(st));
    }
    if (!lookup.ok) return false;
    if (!parsed.empty()) out.lookups_.push_back(std::move(parsed));
  }
  return true;
}

// The legacy table: its first subtable, if horizontal pairs (format 0).
bool readKern(Reader kern, Kerning& out) {
  if (kern.u16(0) != 0 || kern.u16(2) < 1) return false;
  uint16_t coverage = kern.u16(8);
  if ((coverage & 0xFF01) != 0x0001 || (coverage & 0x0004)) return false;
  uint16_t n = kern.u16(10);
  if (!kern.has(18, size_t{n} * 6)) return false;
  Kerning::Subtable st;
  std::vector<std::pair<uint32_t, int16_t>> pairs;
  for (size_t i = 0; i < n; ++i) pairs.emplace_back(kern.u32(18 + 6 * i), kern.s16(22 + 6 * i));
  std::sort(pairs.begin(), pairs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [k, v] : pairs) {
    st.pairs.keys.push_back(k);
    st.pairs.values.push_back(v);
  }
  out.lookups_.push_back({std::move(st)});
  return kern.ok;
}

bool readCmap(Reader cmap, FontTables& out, std::string& what) {
  uint16_t count = cmap.u16(2);
  if (!cmap.has(4, size_t{count} * 8)) {
    what = "character map records run past its table";
    return false;
  }
  // The best Unicode subtable: full repertoire (format 12) before the BMP (format 4).
  size_t best = SIZE_MAX;
  int bestRank = 0;
  for (size_t i = 0; i < count; ++i) {
    uint16_t platform = cmap.u16(4 + 8 * i), encoding = cmap.u16(6 + 8 * i);
    uint32_t off = cmap.u32(8 + 8 * i);
    if (!cmap.has(off, 4)) {
      what = "character map subtable lies outside its table";
      return false;
    }
    bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    uint16_t format = cmap.u16(off);
    int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
    if (rank > bestRank) bestRank = rank, best = off;
  }
  if (best == SIZE_MAX) {
    what = "no Unicode character map";
    return false;
  }
  out.bmp.assign(0x10000, 0);
  auto set = [&](uint32_t cp, uint32_t g) {
    if (g >= static_cast<uint32_t>(out.numGlyphs)) g = 0;
    if (cp < 0x10000) out.bmp[cp] = static_cast<uint16_t>(g);
  };
  if (bestRank == 2) {
    Reader t = cmap.sub(best);
    uint32_t length = t.u32(4);
    t = cmap.sub(best, length);
    uint32_t groups = t.u32(12);
    if (!t.ok || !t.has(16, size_t{groups} * 12)) {
      what = "character map groups run past their subtable";
      return false;
    }
    for (size_t i = 0; i < groups; ++i) {
      uint32_t first = t.u32(16 + 12 * i), last = t.u32(20 + 12 * i), g = t.u32(24 + 12 * i);
      if (last < first || last > 0x10FFFF) continue;
      for (uint32_t cp = first; cp <= last && cp < 0x10000; ++cp) set(cp, g + (cp - first));
      if (last >= 0x10000)
        out.astral.push_back(
            {std::max(first, 0x10000u), last, g + (std::max(first, 0x10000u) - first)});
    }
    std::sort(out.astral.begin(), out.astral.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
  }
  Reader t = cmap.sub(best);
  t = cmap.sub(best, t.u16(2));
  uint16_t segX2 = t.u16(6);
  size_t segs = segX2 / 2u;
  if (!t.ok || !t.has(14, segs * 8 + 2)) {
    what = "character map segments run past their subtable";
    return false;
  }
  size_t ends = 14, starts = 16 + segs * 2, deltas = starts + segs * 2, ranges = deltas + segs * 2;
  for (size_t s = 0; s < segs; ++s) {
    uint32_t end = t.u16(ends + 2 * s), start = t.u16(starts + 2 * s);
    uint16_t delta = t.u16(deltas + 2 * s), range = t.u16(ranges + 2 * s);
    for (uint32_t cp = start; cp <= end && cp < 0xFFFF; ++cp) {
      uint32_t g = 0;
      if (range == 0) {
        g = (cp + delta) & 0xFFFF;
      } else {
        size_t at = ranges + 2 * s + range + 2 * (cp - start);
        if (!t.has(at, 2)) break;  // a range pointing past the table maps nothing
        g = t.u16(at);
        if (g != 0) g = (g + delta) & 0xFFFF;
      }
      set(cp, g);
    }
  }
  return true;
}

// Checks what stb_truetype reads of one glyph's outline lies inside the glyph's data.
bool checkGlyph(Reader g, int numGlyphs, std::vector<uint16_t>& components) {
  if (g.size == 0) return true;
  if (g.size < 10) return false;
  int16_t contours = g.s16(0);
  if (contours > 0) {
    size_t n = static_cast<size_t>(contours);
    int last = -1;
    for (size_t i = 0; i < n; ++i) {
      int end = g.u16(10 + 2 * i);
      if (end <= last) return false;
      last = end;
    }
    size_t points = static_cast<size_t>(last) + 1;
    size_t p = 12 + 2 * n + g.u16(10 + 2 * n);
    size_t xBytes = 0, yBytes = 0;
    for (size_t i = 0; i < points && g.ok;) {
      uint8_t flag = g.u8(p++);
      size_t repeat = 1;
      if (flag & 8) repeat += g.u8(p++);
      repeat = std::min(repeat, points - i);
      xBytes += repeat * ((flag & 2) ? 1 : (flag & 16) ? 0 : 2);
      yBytes += repeat * ((flag & 4) ? 1 : (flag & 32) ? 0 : 2);
      i += repeat;
    }
    return g.ok && g.has(p, xBytes + yBytes);
  }
  if (contours < 0) {
    size_t p = 10;
    for (;;) {
      uint16_t flags = g.u16(p), glyph = g.u16(p + 2);
      p += 4 + ((flags & 1) ? 4 : 2);
      if (flags & 8)
        p += 2;
      else if (flags & 0x40)
        p += 4;
      else if (flags & 0x80)
        p += 8;
      if (!g.ok || !g.has(0, p) || !(flags & 2) || glyph >= numGlyphs) return false;
      components.push_back(glyph);
      if (!(flags & 0x20)) break;
    }
  }
  return g.ok;
}

}  // namespace

int16_t Kerning::get(uint16_t left, uint16_t right) const {
  int total = 0;
  uint32_t key = uint32_t{left} << 16 | right;
  for (const Lookup& lookup : lookups_) {
    for (const Subtable& st : lookup) {
      if (st.byClass) {
        const Classes& c = st.classes;
        if (left >= c.covered.size() || !c.covered[left]) continue;
        uint16_t a = c.leftClass[left];
        uint16_t b = right < c.rightClass.size() ? c.rightClass[right] : 0;
        if (a < c.leftCount && b < c.rightCount) total += c.values[size_t{a} * c.rightCount + b];
        break;
      }
      auto it = std::lower_bound(st.pairs.keys.begin(), st.pairs.keys.end(), key);
      if (it != st.pairs.keys.end() && *it == key) {
        total += st.pairs.values[static_cast<size_t>(it - st.pairs.keys.begin())];
        break;
      }
    }
  }
  return static_cast<int16_t>(std::clamp(total, -32768, 32767));
}

void Kerning::row(uint16_t left, const std::vector<uint16_t>& rights, int16_t* out) const {
  const std::size_t n = rights.size();
  std::vector<int> total(n, 0);
  // Of one lookup, the first subtable that holds a pair gives it its value.
  std::vector<bool> given(n);
  const uint32_t first = uint32_t{left} << 16, last = first | 0xffffu;
  for (const Lookup& lookup : lookups_) {
    std::fill(given.begin(), given.end(), false);
    for (const Subtable& st : lookup) {
      if (st.byClass) {
        const Classes& c = st.classes;
        if (left >= c.covered.size() || !c.covered[left]) continue;
        const uint16_t a = c.leftClass[left];
        for (std::size_t i = 0; i < n; ++i) {
          if (given[i]) continue;
          const uint16_t right = rights[i];
          const uint16_t b = right < c.rightClass.size() ? c.rightClass[right] : 0;
          if (a < c.leftCount && b < c.rightCount)
            total[i] += c.values[size_t{a} * c.rightCount + b];
        }
        break;  // it covers the left glyph: every pair of it is this subtable's
      }
      const auto from = std::lower_bound(st.pairs.keys.begin(), st.pairs.keys.end(), first);
      const auto to = std::upper_bound(from, st.pairs.keys.end(), last);
      if (from == to) continue;
      for (std::size_t i = 0; i < n; ++i) {
        if (given[i]) continue;
        const auto it = std::lower_bound(from, to, first | rights[i]);
        if (it != to && *it == (first | rights[i])) {
          total[i] += st.pairs.values[static_cast<size_t>(it - st.pairs.keys.begin())];
          given[i] = true;
        }
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<int16_t>(std::clamp(total[i], -32768, 32767));
  }
}

uint16_t FontTables::glyph(char32_t cp) const {
  if (cp < 0x10000) return bmp.empty() ? 0 : bmp[cp];
  auto it = std::upper_bound(astral.begin(), astral.end(), static_cast<uint32_t>(cp),
                             [](uint32_t v, const Group& g) { return v < g.first; });
  if (it == astral.begin()) return 0;
  --it;
  if (cp > it->last) return 0;
  uint32_t g = it->glyph + (static_cast<uint32_t>(cp) - it->first);
  return g < static_cast<uint32_t>(numGlyphs) ? static_cast<uint16_t>(g) : 0;
}

bool readFontTables(const std::vector<uint8_t>& bytes, FontTables& out, std::string& what) {
  Reader file{bytes.data(), bytes.size()};
  uint32_t start = 0;
  uint32_t version = file.u32(0);
  if (!file.ok) {
    what = "too short to be a font";
    return false;
  }
  if (version == tag("ttcf")) {
    start = file.u32(12);
    version = file.u32(start);
  }
  if (version == tag("OTTO")) {
    what = "PostScript (CFF) outlines are not supported, only TrueType";
    return false;
  }
  if (!file.ok || (version != 0x00010000 && version != tag("true"))) {
    what = "not a TrueType font";
    return false;
  }
  out.fontStart = start;

  uint16_t numTables = file.u16(start + 4);
  if (!file.has(start + 12, size_t{numTables} * 16)) {
    what = "table directory runs past the end of the file";
    return false;
  }
  Table cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
  const std::array<std::pair<uint32_t, Table*>, 9> wanted{{{tag("cmap"), &cmap},
                                                           {tag("head"), &head},
                                                           {tag("hhea"), &hhea},
                                                           {tag("hmtx"), &hmtx},
                                                           {tag("maxp"), &maxp},
                                                           {tag("loca"), &loca},
                                                           {tag("glyf"), &glyf},
                                                           {tag("kern"), &kern},
                                                           {tag("GPOS"), &gpos}}};
  for (size_t i = 0; i < numTables; ++i) {
    size_t rec = start + 12 + 16 * i;
    uint32_t t = file.u32(rec), off = file.u32(rec + 8), len = file.u32(rec + 12);
    for (auto& [wt, table] : wanted) {
      if (t != wt || table->present) continue;
      if (!file.has(off, len)) {
        what = "table '" + std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)} +
               "' lies outside the file";
        return false;
      }
      *table = Table{off, len, true};
    }
  }
  const std::array<std::pair<const char*, Table*>, 7> required{{{"cmap", &cmap},
                                                                {"head", &head},
                                                                {"hhea", &hhea},
                                                                {"hmtx", &hmtx},
                                                                {"maxp", &maxp},
                                                                {"loca", &loca},
                                                                {"glyf", &glyf}}};
  for (auto& [name, table] : required) {
    if (!table->present) {
      what = std::string("no '") + name + "' table";
      return false;
    }
  }
  auto span = [&](const Table& t) { return file.sub(t.offset, t.length); };

  Reader h = span(head);
  if (!h.has(0, 54) || h.u32(12) != 0x5F0F3CF5) {
    what = "'head' table is malformed";
    return false;
  }
  out.unitsPerEm = h.u16(18);
  int16_t locFormat = h.s16(50);
  if (out.unitsPerEm < 16 || out.unitsPerEm > 16384 || (locFormat != 0 && locFormat != 1)) {
    what = "'head' table is malformed";
    return false;
  }
  Reader m = span(maxp);
  out.numGlyphs = m.u16(4);
  if (!m.ok || out.numGlyphs < 1) {
    what = "'maxp' table is malformed";
    return false;
  }
  Reader hh = span(hhea);
  out.ascent = hh.s16(4);
  out.descent = hh.s16(6);
  out.lineGap = hh.s16(8);
  size_t longMetrics = hh.u16(34);
  size_t glyphs = static_cast<size_t>(out.numGlyphs);
  if (!hh.ok || longMetrics < 1 || longMetrics > glyphs) {
    what = "'hhea' table is malformed";
    return false;
  }
  Reader hm = span(hmtx);
  if (!hm.has(0, 4 * longMetrics + 2 * (glyphs - longMetrics))) {
    what = "'hmtx' table is shorter than its glyph count";
    return false;
  }
  out.advances.resize(glyphs);
  for (size_t g = 0; g < glyphs; ++g) out.advances[g] = hm.u16(4 * std::min(g, longMetrics - 1));

  Reader lo = span(loca);
  Reader gl = span(glyf);
  size_t entry = locFormat == 0 ? 2 : 4;
  if (!lo.has(0, (glyphs + 1) * entry)) {
    what = "'loca' table is shorter than its glyph count";
    return false;
  }
  auto locaAt = [&](size_t g) -> size_t {
    return locFormat == 0 ? size_t{lo.u16(2 * g)} * 2 : lo.u32(4 * g);
  };
  // Each glyph's outline, and composite glyphs that refer to each other in a loop: stb
  // would follow one forever.
  std::vector<std::vector<uint16_t>> parts(glyphs);
  for (size_t g = 0; g < glyphs; ++g) {
    size_t a = locaAt(g), b = locaAt(g + 1);
    if (b < a || b > gl.size) {
      what = "'loca' offset of glyph " + std::to_string(g) + " lies outside 'glyf'";
      return false;
    }
    if (!checkGlyph(gl.sub(a, b - a), out.numGlyphs, parts[g])) {
      what = "outline of glyph " + std::to_string(g) + " is malformed";
      return false;
    }
  }
  std::vector<uint8_t> state(glyphs, 0);  // 0 unseen, 1 on the path, 2 done
  std::vector<std::pair<size_t, size_t>> stack;
  for (size_t root = 0; root < glyphs; ++root) {
    if (state[root] || parts[root].empty()) continue;
    stack.assign(1, {root, 0});
    state[root] = 1;
    while (!stack.empty()) {
      auto& [g, next] = stack.back();
      if (next == parts[g].size() || stack.size() > 32) {
        if (stack.size() > 32) {
          what = "composite glyph " + std::to_string(root) + " nests too deep";
          return false;
        }
        state[g] = 2;
        stack.pop_back();
        continue;
      }
      size_t c = parts[g][next++];
      if (state[c] == 1) {
        what = "composite glyph " + std::to_string(c) + " contains itself";
        return false;
      }
      if (state[c] == 0) {
        state[c] = 1;
        stack.emplace_back(c, 0);
      }
    }
  }

  if (!readCmap(span(cmap), out, what)) return false;

  // Kerning is a refinement: a table that does not read leaves the font without it.
  if (gpos.present && !readGpos(span(gpos), out.numGlyphs, out.kerning)) out.kerning = {};
  if (out.kerning.empty() && kern.present && !readKern(span(kern), out.kerning)) out.kerning = {};
  return true;
}

}  // namespace text::detail
