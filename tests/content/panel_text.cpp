#include "panel_text.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

#include "readability.hpp"

namespace texts_test {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line(text.substr(start, end - start));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool isHeading(const std::string& line) {
  return line.rfind("## ", 0) == 0;
}
bool isBullet(const std::string& line) {
  return line.rfind("- ", 0) == 0;
}

// "N. item": the number, or 0 for any other line.
int itemNumber(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  if (i == 0 || i > 3 || line.compare(i, 2, ". ") != 0) return 0;
  return std::stoi(line.substr(0, i));
}

// A block of the markup: a heading, a bullet, a numbered item or a paragraph, with its lines
// joined.
struct Block {
  enum Type { Heading, Bullet, Item, Paragraph } type = Paragraph;
  int number = 0;  // of an item
  std::string text;
};

std::vector<Block> blocksOf(std::string_view text) {
  std::vector<Block> blocks;
  bool open = false;  // the last block takes continuation lines
  for (const std::string& line : linesOf(text)) {
    if (line.empty()) {
      open = false;
      continue;
    }
    if (isHeading(line)) {
      blocks.push_back({Block::Heading, 0, line.substr(3)});
      open = false;
    } else if (isBullet(line)) {
      blocks.push_back({Block::Bullet, 0, line.substr(2)});
      open = true;
    } else if (const int n = itemNumber(line); n > 0) {
      blocks.push_back({Block::Item, n, line.substr(line.find(". ") + 2)});
      open = true;
    } else if (open && !blocks.empty()) {
      blocks.back().text += " " + line;
    } else {
      blocks.push_back({Block::Paragraph, 0, line});
      open = true;
    }
  }
  return blocks;
}

std::string withoutEmphasis(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '*'), s.end());
  return s;
}

int sentencesIn(const std::string& text) {
  return countProse(withoutEmphasis(text)).sentences;
}

void checkPlaceholders(std::string_view text, std::vector<std::string>& problems) {
  const std::string low = lower(text);
  static const std::regex kWords("\\b(todo|tbd|xxx|fixme)\\b");
  std::smatch m;
  if (std::regex_search(low, m, kWords)) problems.push_back("placeholder \"" + m.str() + "\"");
  for (const char* word : {"lorem", "placeholder"}) {
    if (contains(low, word)) problems.push_back(std::string("placeholder \"") + word + "\"");
  }
  if (contains(text, "...")) problems.push_back("placeholder \"...\"");
  if (contains(text, "[") || contains(text, "]")) problems.push_back("square bracket");
}

void checkMarkup(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
  static const std::regex kTag("<[A-Za-z/!]");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string at = "line " + std::to_string(i + 1) + ": ";
    if (line.rfind("#", 0) == 0 && !isHeading(line)) {
      problems.push_back(at + "a heading other than \"## \" (the panel shows its own title)");
    }
    if (line.rfind("|", 0) == 0) problems.push_back(at + "a table");
    if (std::regex_search(line, kTag)) problems.push_back(at + "HTML");
    if (line.find('\t') != std::string::npos) problems.push_back(at + "a tab");
  }
}

void checkTenThings(const std::vector<Block>& blocks, std::vector<std::string>& problems) {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    if (b.type == Block::Item) {
      numbers.push_back(b.number);
      const int n = sentencesIn(b.text);
      if (n > 3) {
        problems.push_back("item " + std::to_string(b.number) + " has " + std::to_string(n) +
                           " sentences (at most 3)");
      }
    } else if (!(i == 0 && b.type == Block::Paragraph)) {
      problems.push_back(std::string("something besides the ten items: \"") + b.text.substr(0, 40) +
                         "\"");
    }
  }
  std::vector<int> expected(10);
  for (int i = 0; i < 10; ++i) expected[i] = i + 1;
  if (numbers != expected) {
    std::string got;
    for (int n : numbers) got += (got.empty() ? "" : ",") + std::to_string(n);
    problems.push_back("numbered items are [" + got + "], not 1 to 10");
  }
}

void checkQuestions(const std::vector<Block>& blocks, std::vector<std::string>& problems) {
  int questions = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].type != Block::Heading) continue;
    if (blocks[i].text.empty() || blocks[i].text.back() != '?') continue;
    ++questions;
    if (i + 1 == blocks.size() || blocks[i + 1].type == Block::Heading) {
      problems.push_back("question \"" + blocks[i].text + "\" has no answer");
    }
  }
  if (questions < 5) {
    problems.push_back(std::to_string(questions) + " \"## ...?\" questions (at least 5)");
  }
}

}  // namespace

Kind kindOf(std::string_view name) {
  const std::string n = lower(name);
  // The sun's in-depth slot is spelled "InDeth".
  if (contains(n, "indepth") || contains(n, "indeth")) return Kind::InDepth;
  if (contains(n, "tenthing") || contains(n, "10thing")) return Kind::TenThings;
  if (contains(n, "faq") || contains(n, "question")) return Kind::Questions;
  if (contains(n, "basicfact")) return Kind::Other;
  if (contains(n, "fact")) return Kind::Facts;
  return Kind::Other;
}

bool mustReadEasily(std::string_view name) {
  const std::string n = lower(name);
  return contains(n, "overview") || contains(n, "basicfact");
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::InDepth:
      return "in depth";
    case Kind::Facts:
      return "facts";
    case Kind::Questions:
      return "questions";
    case Kind::TenThings:
      return "ten things";
    case Kind::Other:
      break;
  }
  return "reading";
}

bool validUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t n = 0;
    unsigned cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      n = 1;
      cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2;
      cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3;
      cp = b & 0x07u;
    } else {
      return false;
    }
    if (i + n >= bytes.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    static const unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

int wordCount(std::string_view text) {
  int words = 0;
  for (const std::string& line : linesOf(text)) {
    std::string body = line;
    if (isHeading(body)) body = body.substr(3);
    std::size_t i = 0;
    while (i < body.size()) {
      while (i < body.size() && body[i] == ' ') ++i;
      std::size_t end = i;
      bool counts = false;
      while (end < body.size() && body[end] != ' ') {
        counts = counts || std::isalnum(static_cast<unsigned char>(body[end]));
        ++end;
      }
      // A list marker is no word.
      const std::string token = body.substr(i, end - i);
      if (counts && !(i == 0 && itemNumber(token + " ") > 0)) ++words;
      i = end;
    }
  }
  return words;
}

std::string proseOf(std::string_view text) {
  std::string prose;
  for (const Block& b : blocksOf(text)) prose += withoutEmphasis(b.text) + "\n";
  return prose;
}

std::vector<std::string> textProblems(std::string_view name, std::string_view text) {
  std::vector<std::string> problems;
  if (!validUtf8(text)) {
    problems.push_back("invalid UTF-8");
    return problems;
  }
  const Kind kind = kindOf(name);
  const int words = wordCount(text);
  const std::vector<Block> blocks = blocksOf(text);
  if (kind == Kind::InDepth) {
    if (words < 300 || words > 700) {
      problems.push_back(std::to_string(words) + " words (in depth: 300 to 700)");
    }
    const auto headings = std::count_if(blocks.begin(), blocks.end(),
                                        [](const Block& b) { return b.type == Block::Heading; });
    if (headings < 2 || headings > 4) {
      problems.push_back(std::to_string(headings) + " subheadings (in depth: 2 to 4)");
    }
  } else if (kind == Kind::Other && words < 120) {
    problems.push_back(std::to_string(words) + " words (at least 120)");
  }
  if (kind == Kind::TenThings) checkTenThings(blocks, problems);
  if (kind == Kind::Questions) checkQuestions(blocks, problems);
  if (blocks.empty()) problems.push_back("empty");
  checkPlaceholders(text, problems);
  checkMarkup(linesOf(text), problems);
  return problems;
}

std::vector<std::string> numbersIn(std::string_view text) {
  // A sign only where it cannot be a hyphen: at the start or after a space or bracket. The
  // typographic minus is U+2212.
  static const std::regex kNumber(
      "(^|[^0-9A-Za-z.,])((?:-|\\xE2\\x88\\x92)?)"
      "((?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.[0-9]+)?)"
      "((?: ?\\xC3\\x97 ?10\\^(?:-|\\xE2\\x88\\x92)?[0-9]+)?)");
  std::vector<std::string> numbers;
  const std::string s(text);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), kNumber); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    std::string value = m[3].str();
    value.erase(std::remove(value.begin(), value.end(), ','), value.end());
    std::string number = (m[2].length() > 0 ? "-" : "") + value;
    if (m[4].length() > 0) {
      std::string power = m[4].str();
      power = power.substr(power.find('^') + 1);
      if (power.rfind("\xE2\x88\x92", 0) == 0) power = "-" + power.substr(3);
      number += " \xC3\x97 10^" + power;
    }
    numbers.push_back(number);
  }
  return numbers;
}

}  // namespace texts_test
