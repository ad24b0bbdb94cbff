#include "text/text.hpp"

namespace text {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (isSpace(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (isSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void append(std::vector<Span>& spans, std::string_view text, Face face) {
  if (text.empty()) return;
  if (!spans.empty() && spans.back().face == face) {
    spans.back().text += text;
    return;
  }
  spans.push_back(Span{std::string(text), face});
}

// Where "**" closes a strong run opened before `from`: after a non-space.
std::size_t strongClose(std::string_view s, std::size_t from) {
  for (std::size_t j = s.find("**", from); j != std::string_view::npos; j = s.find("**", j + 1))
    if (!isSpace(s[j - 1])) return j;
  return std::string_view::npos;
}

// Where a lone '*' closes an emphasis opened before `from`: after a non-space, and not half
// of a "**".
std::size_t emphasisClose(std::string_view s, std::size_t from) {
  for (std::size_t j = s.find('*', from); j != std::string_view::npos; j = s.find('*', j + 1)) {
    bool pair = s[j - 1] == '*' || (j + 1 < s.size() && s[j + 1] == '*');
    if (!pair && !isSpace(s[j - 1])) return j;
  }
  return std::string_view::npos;
}

// Text in `face`, with "**strong**" and "*emphasis*" runs in theirs.
void parseInline(std::string_view s, Face face, std::vector<Span>& spans) {
  std::size_t literal = 0;  // start of the text not yet appended
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '*') {
      ++i;
      continue;
    }
    bool strong = i + 2 < s.size() && s[i + 1] == '*' && !isSpace(s[i + 2]);
    if (strong) {
      std::size_t j = strongClose(s, i + 3);
      if (j != std::string_view::npos) {
        append(spans, s.substr(literal, i - literal), face);
        parseInline(s.substr(i + 2, j - i - 2), Face::Bold, spans);
        i = literal = j + 2;
        continue;
      }
    }
    bool emphasis = i + 1 < s.size() && s[i + 1] != '*' && !isSpace(s[i + 1]);
    if (emphasis) {
      std::size_t j = emphasisClose(s, i + 2);
      if (j != std::string_view::npos) {
        append(spans, s.substr(literal, i - literal), face);
        parseInline(s.substr(i + 1, j - i - 1), Face::Italic, spans);
        i = literal = j + 1;
        continue;
      }
    }
    ++i;  // a marker without its match stays in the text
  }
  append(spans, s.substr(literal), face);
}

// "12. item": the number, and where the item's text starts; 0 when the line is no item.
std::size_t numberedItem(std::string_view line, int& number) {
  std::size_t d = 0;
  int n = 0;
  while (d < line.size() && d < 9 && line[d] >= '0' && line[d] <= '9')
    n = n * 10 + (line[d++] - '0');
  if (d == 0 || d + 1 >= line.size() || line[d] != '.' || !isSpace(line[d + 1])) return 0;
  number = n;
  return d + 2;
}

}  // namespace

std::vector<Paragraph> parseMarkup(std::string_view utf8) {
  std::vector<Paragraph> out;
  Paragraph current;
  std::string raw;
  bool open = false;
  auto flush = [&] {
    if (!open) return;
    parseInline(trim(raw), Face::Regular, current.spans);
    out.push_back(std::move(current));
    current = Paragraph{};
    raw.clear();
    open = false;
  };
  auto start = [&](Paragraph::Kind kind, std::string_view text, int number = 0) {
    flush();
    current.kind = kind;
    current.number = number;
    raw.assign(trim(text));
    open = true;
  };

  std::size_t pos = 0;
  while (pos <= utf8.size()) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = trim(utf8.substr(pos, end - pos));
    pos = end + 1;

    int number = 0;
    if (line.empty()) {
      flush();
    } else if (line.starts_with("## ")) {
      start(Paragraph::Kind::Subheading, line.substr(3));
      flush();
    } else if (line.starts_with("# ")) {
      start(Paragraph::Kind::Heading, line.substr(2));
      flush();
    } else if (line.starts_with("- ")) {
      start(Paragraph::Kind::Bullet, line.substr(2));
    } else if (std::size_t at = numberedItem(line, number)) {
      start(Paragraph::Kind::Numbered, line.substr(at), number);
    } else if (open) {
      raw += ' ';
      raw += line;
    } else {
      start(Paragraph::Kind::Text, line);
    }
  }
  flush();
  return out;
}

}  // namespace text
