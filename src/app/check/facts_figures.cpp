// The facts tables are the one source of the figures the texts write: a moon count, a day or a
// year that a text gives a body must be its record's, as written to the text's own precision.
// A body is a claim's subject where the sentence names it alone (or, naming no body, where the
// text is that body's: its record lists it, or its file is named after the body). Hedged
// figures may stray by a unit of their last figure ("about"), or lie on the side their hedge
// says ("more than").
#include <cmath>
#include <optional>
#include <regex>

#include "app/check/findings.hpp"
#include "app/check/texts.hpp"

namespace orrery::check {

namespace {

// What a figure is of, and the record's figures that may be meant.
struct Group {
  const char* what;
  std::vector<std::string> keys;
};

const Group kMoons{"moon count", {"known_moons"}};
const Group kDayHours{"length of day",
                      {"rotation_period_hours", "solar_day_hours", "day_length_hours"}};
const Group kDayDays{"length of day",
                     {"rotation_period_days", "solar_day_days", "day_length_days"}};
const Group kYearDays{"year", {"orbital_period_days"}};
const Group kYearYears{"year", {"orbital_period_years"}};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The sentences of a line, split after ". ", "! " and "? ".
std::vector<std::string> sentencesOf(const std::string& line) {
  static const std::regex kEnd("[.!?][\"\xE2\x80\x9D)]* ");
  std::vector<std::string> out;
  std::size_t start = 0;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), kEnd); it != std::sregex_iterator();
       ++it) {
    const auto end = static_cast<std::size_t>(it->position() + it->length());
    out.push_back(line.substr(start, end - start));
    start = end;
  }
  if (start < line.size()) out.push_back(line.substr(start));
  return out;
}

// Whether a sentence speaks of the body: names it, other than as the measure of a comparison
// ("longer than Earth's", "58.6 Earth days", "times Earth's") or as what another body circles
// ("27.3 days to go round Earth").
bool namesBody(const std::string& sentence, const std::string& name) {
  if (name.empty()) return false;
  const std::regex word("\\b" + name + "\\b");
  static const std::regex kMeasure(
      "(?:\\b(?:than|times|as|like|beside|round|around|orbits|circles|[0-9]+(?:\\.[0-9]+)?)(?: "
      "|\xC2\xA0)|[0-9])$");
  for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), word);
       it != std::sregex_iterator(); ++it) {
    const std::string before = sentence.substr(0, static_cast<std::size_t>(it->position()));
    const std::string after =
        sentence.substr(static_cast<std::size_t>(it->position() + it->length()));
    const bool unitWord = after.rfind(" days", 0) == 0 || after.rfind(" years", 0) == 0 ||
                          after.rfind(" hours", 0) == 0;
    if (!std::regex_search(before, kMeasure) && !unitWord) return true;
  }
  return false;
}

enum class Hedge { None, About, AtLeast, AtMost };

Hedge hedgeBefore(const std::string& before) {
  static const std::regex kAbout("(about|around|nearly|almost|roughly|some|close to)\\s+$",
                                 std::regex::icase);
  static const std::regex kAtLeast("(more than|over|at least|upwards of)\\s+$", std::regex::icase);
  static const std::regex kAtMost("(less than|under|fewer than|up to)\\s+$", std::regex::icase);
  if (std::regex_search(before, kAbout)) return Hedge::About;
  if (std::regex_search(before, kAtLeast)) return Hedge::AtLeast;
  if (std::regex_search(before, kAtMost)) return Hedge::AtMost;
  return Hedge::None;
}

// Whether `written` (as a text writes it) says `value`: equal to its precision, a round
// number within its rounding, or within its hedge.
bool agrees(const std::string& written, double value, Hedge hedge) {
  std::string digits;
  for (char c : written) {
    if (c != ',') digits += c;
  }
  const double t = std::stod(digits);
  const auto dot = digits.find('.');
  double step = 1.0;
  if (dot != std::string::npos) {
    step = std::pow(10.0, -static_cast<double>(digits.size() - dot - 1));
  } else {
    for (std::size_t i = digits.size(); i > 1 && digits[i - 1] == '0'; --i) step *= 10.0;
  }
  if (std::fabs(t - value) <= step / 2 + 1e-9) return true;
  switch (hedge) {
    case Hedge::About:
      // One unit of its last figure: "about 10.5" may be 10.56, "about 10.7" may not.
      return std::fabs(t - value) <= step + 1e-9;
    case Hedge::AtLeast:
      return t <= value;
    case Hedge::AtMost:
      return t >= value;
    case Hedge::None:
      break;
  }
  return false;
}

struct Claim {
  std::regex form;
  const Group* group;
  int number = 1;  // the submatch holding the figure
};

constexpr const char* kNumber = "([0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]+)?|[0-9]+(?:\\.[0-9]+)?)";
constexpr const char* kSpace = "(?: |\xC2\xA0)";

const std::vector<Claim>& claims() {
  static const std::vector<Claim> kClaims = [] {
    const std::string n = kNumber;
    const std::string sp = kSpace;
    std::vector<Claim> c;
    c.push_back({std::regex(n + sp +
                            "(?:known |confirmed |named |official |officially "
                            "recognised )?moons\\b"),
                 &kMoons});
    c.push_back({std::regex("moons:\\** " + n + "\\b", std::regex::icase), &kMoons});
    // Days, hours and years with what makes them a day or a year close by.
    c.push_back({std::regex("\\b(?:day|days|spins?|rotates?|turns? once)\\b(?:[^0-9.;]{0,40})" + n +
                                sp + "hours\\b",
                            std::regex::icase),
                 &kDayHours});
    c.push_back({std::regex("(?:length of day|day lasts|day is|spins once|turns once)"
                            "(?:[^0-9.;]{0,30})" +
                                n + sp + "(?:Earth )?days\\b",
                            std::regex::icase),
                 &kDayDays});
    c.push_back({std::regex("(?:orbital period|year lasts|year is|year on [a-z]+ lasts|"
                            "round the Sun|around the Sun|orbits? the Sun)(?:[^0-9.;]{0,30})" +
                                n + sp + "(?:Earth )?days\\b",
                            std::regex::icase),
                 &kYearDays});
    c.push_back({std::regex("(?:orbital period|year lasts|year is|year on [a-z]+ lasts|"
                            "round the Sun|around the Sun|orbits? the Sun)(?:[^0-9.;]{0,30})" +
                                n + sp + "(?:Earth )?years\\b",
                            std::regex::icase),
                 &kYearYears});
    c.push_back({std::regex(n + sp +
                                "(?:Earth )?years to (?:go round|go around|orbit|circle) "
                                "the Sun",
                            std::regex::icase),
                 &kYearYears});
    c.push_back({std::regex(n + sp +
                                "(?:Earth )?days to (?:go round|go around|orbit|circle) "
                                "the Sun",
                            std::regex::icase),
                 &kYearDays});
    return c;
  }();
  return kClaims;
}

// The body a text is about, by its record's panels or its file's name.
const FactsBody* bodyOfText(const TextLine& t, const std::vector<FactsBody>& bodies) {
  if (t.stem.empty()) return nullptr;
  const std::string stem = lower(t.stem);
  const std::string scene = std::filesystem::path(t.file).parent_path().filename().string();
  for (const FactsBody& b : bodies) {
    for (const std::string& p : b.panels) {
      if (p == scene + "/" + t.stem) return &b;
    }
  }
  for (const FactsBody& b : bodies) {
    if (!b.name.empty() && stem.rfind(lower(b.name), 0) == 0) return &b;
  }
  return nullptr;
}

std::string written(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void checkFactsFigures(const Content& content, Findings& out) {
  const std::vector<FactsBody> bodies = factsBodies(content.dir);
  if (bodies.empty()) return;
  for (const TextLine& t : contentTexts(content.dir)) {
    const FactsBody* ofText = bodyOfText(t, bodies);
    for (const std::string& sentence : sentencesOf(t.text)) {
      const FactsBody* subject = nullptr;
      int named = 0;
      for (const FactsBody& b : bodies) {
        if (namesBody(sentence, b.name)) {
          subject = &b;
          ++named;
        }
      }
      // A figure of long ago ("a day lasted 22 hours") is no figure of today.
      static const std::regex kPast("\\bago\\b");
      if (named > 1 || std::regex_search(sentence, kPast)) continue;
      if (named == 0) subject = ofText;
      if (!subject) continue;
      for (const Claim& c : claims()) {
        for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), c.form);
             it != std::sregex_iterator(); ++it) {
          const std::smatch& m = *it;
          std::optional<double> held;
          bool agreed = false;
          const std::string before =
              sentence.substr(0, static_cast<std::size_t>(m.position(c.number)));
          // "6 days and 9 hours" is one figure, in days.
          static const std::regex kAfterDays("days?(?: |\xC2\xA0)and(?: |\xC2\xA0)$");
          if (std::regex_search(before, kAfterDays)) continue;
          for (const std::string& key : c.group->keys) {
            const auto f = subject->figures.find(key);
            if (f == subject->figures.end()) continue;
            if (!held) held = f->second;
            agreed = agreed || agrees(m.str(c.number), f->second, hedgeBefore(before));
          }
          if (held && !agreed) {
            out.push_back({t.file, t.place,
                           m.str(c.number) + " as " + subject->name + "'s " + c.group->what +
                               " disagrees with the facts table (" + written(*held) + ", " +
                               std::filesystem::path(subject->file).filename().string() + ")"});
          }
        }
      }
    }
  }
}

}  // namespace orrery::check
