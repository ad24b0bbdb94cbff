// The house style of every text (docs/content.md): a no-break space between a number and its
// unit, the minus sign in negative figures, one spelling of each term, and headings in sentence
// case. Each finding names the text's file and line (or a scene string's JSON pointer).
#include <array>
#include <cctype>
#include <regex>
#include <string_view>

#include "app/check/findings.hpp"
#include "app/check/texts.hpp"

namespace orrery::check {

namespace {

// Unit symbols a figure is written with. "%" and "°" alone stay joined to their number.
const std::regex kPlainSpaceUnit(
    "([0-9]|million|billion) "
    "(km/s|km/h|km\xC2\xB2|km|m/s\xC2\xB2|m/s|kg/m\xC2\xB3|kg|g/cm\xC2\xB3|\xC2\xB0"
    "C|\xC2\xB0"
    "F|K|AU|au|bar|cm|mm|m)(?![A-Za-z0-9])");
// A hyphen or an en dash standing for a minus: at the start or after a space or bracket.
const std::regex kHyphenMinus("(^|[ (/])(-|\xE2\x80\x93)([0-9][0-9.,]*[0-9]|[0-9])");

struct Term {
  std::regex wrong;
  const char* write;
};

const std::array<Term, 5>& terms() {
  static const std::array<Term, 5> kTerms = {{
      {std::regex("sulph", std::regex::icase), "sulfur, sulfuric"},
      {std::regex("fly-by", std::regex::icase), "flyby, flybys"},
      // The IAU's symbol for the astronomical unit (2012).
      {std::regex("[0-9](?: |\xC2\xA0)AU\\b|\\bA\\.U\\.|\\bAU\\b"), "au"},
      {std::regex("\\b10 things\\b", std::regex::icase), "Ten things"},
      {std::regex("\\bTen Things\\b"), "Ten things"},
  }};
  return kTerms;
}

// Words that a sentence-case heading writes in small letters after its first word.
bool commonWord(std::string_view w) {
  static constexpr std::array<std::string_view, 26> kWords = {
      "About", "And",    "At",  "Belt",   "Bodies", "Close",  "Cloud", "Depth",   "Facts",
      "For",   "Glance", "In",  "Know",   "Moons",  "Next",   "Of",    "Planets", "Questions",
      "Rings", "System", "The", "Things", "To",     "Trivia", "Up",    "What"};
  for (std::string_view k : kWords) {
    if (w == k) return true;
  }
  return false;
}

void checkHeading(const TextLine& t, Findings& out) {
  const std::string& s = t.text;
  if (s.empty()) return;
  if (std::islower(static_cast<unsigned char>(s[0]))) {
    out.push_back({t.file, t.place, "heading \"" + s + "\" begins in a small letter"});
    return;
  }
  std::size_t i = s.find(' ');
  while (i != std::string::npos) {
    const std::size_t start = i + 1;
    std::size_t end = s.find_first_of(" ,:;?!", start);
    if (end == std::string::npos) end = s.size();
    if (commonWord(std::string_view(s).substr(start, end - start))) {
      out.push_back({t.file, t.place, "heading \"" + s + "\" is in title case, not sentence case"});
      return;
    }
    i = s.find(' ', start);
  }
}

}  // namespace

void checkHouseStyle(const Content& content, Findings& out) {
  for (const TextLine& t : contentTexts(content.dir)) {
    std::smatch m;
    if (std::regex_search(t.text, m, kPlainSpaceUnit)) {
      out.push_back({t.file, t.place,
                     "a plain space before \"" + m.str(2) + "\": a unit takes a no-break space"});
    }
    if (std::regex_search(t.text, m, kHyphenMinus)) {
      out.push_back({t.file, t.place,
                     "\"" + m.str(2) + m.str(3) + "\": a negative figure takes the minus sign"});
    }
    for (const Term& term : terms()) {
      if (std::regex_search(t.text, m, term.wrong)) {
        out.push_back({t.file, t.place,
                       "\"" + m.str() + "\" is outside the house style: write " + term.write});
      }
    }
    if (t.heading) checkHeading(t, out);
  }
}

}  // namespace orrery::check
