#include "readability.hpp"

#include <string>

namespace texts_test {
namespace {

bool isVowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The letter before the last `n` letters, or 0.
char before(const std::string& s, std::size_t n) {
  return s.size() > n ? s[s.size() - n - 1] : 0;
}

bool consonant(char c) {
  return c != 0 && !isVowel(c);
}

// Vowel pairs that are usually two syllables, unless the letter before makes them one
// ("giant" but "special", "radio" but "nation" and "million").
int splitPairs(const std::string& w) {
  int extra = 0;
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    const char a = w[i];
    const char b = w[i + 1];
    const char prev = i > 0 ? w[i - 1] : 0;
    if (a == 'i' && b == 'a' && prev != 'c' && prev != 't' && prev != 's') ++extra;
    if (a == 'i' && b == 'o' && prev != 't' && prev != 's' && prev != 'c' && prev != 'x' &&
        prev != 'g' && !(prev == 'l' && i >= 2 && w[i - 2] == 'l'))
      ++extra;
    if (a == 'i' && b == 'u') ++extra;
    if (a == 'e' && b == 'o' && prev != 'p') ++extra;
    if (a == 'u' && b == 'a' && prev != 'q' && prev != 'g') ++extra;
  }
  if (w.find("ienc") != std::string::npos || w.find("iety") != std::string::npos) ++extra;
  if (endsWith(w, "ier") || endsWith(w, "iest")) ++extra;
  if (w.size() > 4 && endsWith(w, "ing") && isVowel(w[w.size() - 4])) ++extra;
  if (w.size() > 3 && endsWith(w, "ea")) ++extra;
  return extra;
}

}  // namespace

int syllables(std::string_view word) {
  std::string w;
  for (char c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') w += c;
  }
  if (w.empty()) return 0;
  if (w.size() <= 3) return 1;

  // Silent endings: "makes", "named", "make"; but "places", "wanted", "table", "tables".
  if (endsWith(w, "es") && w.size() > 4) {
    const char c = before(w, 2);
    const bool sounded = c == 's' || c == 'x' || c == 'z' || c == 'c' || c == 'g' ||
                         endsWith(w, "ches") || endsWith(w, "shes") ||
                         (c == 'l' && consonant(before(w, 3)));
    if (!sounded) w.resize(w.size() - 2);
  } else if (endsWith(w, "ed") && w.size() > 4) {
    const char c = before(w, 2);
    const bool sounded =
        c == 't' || c == 'd' || isVowel(c) || (c == 'l' && consonant(before(w, 3)));
    if (!sounded) w.resize(w.size() - 2);
  } else if (endsWith(w, "e") && !endsWith(w, "ee") &&
             !(endsWith(w, "le") && consonant(before(w, 2)))) {
    w.resize(w.size() - 1);
  }

  int groups = 0;
  bool inGroup = false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    // A leading y is a consonant: "year", "you".
    const bool vowel = isVowel(w[i]) && !(i == 0 && w[i] == 'y');
    if (vowel && !inGroup) ++groups;
    inGroup = vowel;
  }
  const int count = groups + splitPairs(w);
  return count < 1 ? 1 : count;
}

ProseCounts countProse(std::string_view text) {
  ProseCounts counts;
  bool wordsSinceEnd = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      if (wordsSinceEnd) ++counts.sentences;
      wordsSinceEnd = false;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n') ++end;
    const std::string_view token = text.substr(i, end - i);
    bool letter = false;
    for (char t : token) letter = letter || (t >= 'a' && t <= 'z') || (t >= 'A' && t <= 'Z');
    if (letter) {
      ++counts.words;
      counts.syllables += syllables(token);
      wordsSinceEnd = true;
    }
    // A token ending a sentence: its last character, closing quotes and brackets aside, is one
    // of . ! ? ("4.6" inside a token is no end).
    std::size_t last = token.size();
    while (last > 0) {
      const unsigned char t = static_cast<unsigned char>(token[last - 1]);
      if (t == '"' || t == ')' || t == '*' || t >= 0x80) {
        --last;
        continue;
      }
      break;
    }
    if (last > 0 && (token[last - 1] == '.' || token[last - 1] == '!' || token[last - 1] == '?') &&
        wordsSinceEnd) {
      ++counts.sentences;
      wordsSinceEnd = false;
    }
    i = end;
  }
  if (wordsSinceEnd) ++counts.sentences;
  return counts;
}

double fleschKincaidGrade(const ProseCounts& counts) {
  if (counts.words == 0 || counts.sentences == 0) return 0.0;
  return 0.39 * counts.words / counts.sentences + 11.8 * counts.syllables / counts.words - 15.59;
}

}  // namespace texts_test
