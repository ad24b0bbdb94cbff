// No text of a scene is a placeholder left for later.
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "app/check/findings.hpp"

namespace orrery::check {

namespace {

bool wordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// `mark` as a word of `text`: "TODO", "TBD" and "XXX" in capitals, as they are written to stand
// out; "lorem" and "placeholder" in any case.
bool hasMark(std::string_view text, std::string_view mark, bool anyCase) {
  auto same = [&](char a, char b) {
    return anyCase ? std::tolower(static_cast<unsigned char>(a)) ==
                         std::tolower(static_cast<unsigned char>(b))
                   : a == b;
  };
  for (std::size_t i = 0; i + mark.size() <= text.size(); ++i) {
    if (!std::equal(mark.begin(), mark.end(), text.begin() + static_cast<std::ptrdiff_t>(i), same))
      continue;
    const bool before = i == 0 || !wordChar(text[i - 1]);
    const bool after = i + mark.size() == text.size() || !wordChar(text[i + mark.size()]);
    if (before && after) return true;
  }
  return false;
}

struct Mark {
  std::string_view word;
  bool anyCase;
};
constexpr std::array<Mark, 5> kMarks = {
    {{"TODO", false}, {"TBD", false}, {"XXX", false}, {"lorem", true}, {"placeholder", true}}};

}  // namespace

void checkPlaceholders(const Content& content, Findings& out) {
  for (const Scene& s : content.scenes) {
    for (std::size_t i = 0; i < s.desc->objects.size(); ++i) {
      const auto& o = s.desc->objects[i];
      if (!o.label) continue;
      for (const Mark& m : kMarks) {
        if (hasMark(o.label->text, m.word, m.anyCase)) {
          out.push_back({s.file, objectPath(*s.desc, i),
                         "its text holds the placeholder \"" + std::string(m.word) + "\""});
        }
      }
    }
  }
}

}  // namespace orrery::check
