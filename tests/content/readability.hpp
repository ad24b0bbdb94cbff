#pragma once

#include <string_view>

// How hard a reading text is to read: the Flesch–Kincaid grade of its prose, with an English
// syllable counter good enough for school-level text.
namespace texts_test {

// Syllables of one English word, by vowel groups with the common silent and split endings
// ("make", "named", "table", "giant", "radio"). Letters other than a–z are ignored; a word with
// no letter has none, any other at least one.
int syllables(std::string_view word);

struct ProseCounts {
  int sentences = 0;
  int words = 0;  // tokens holding a letter; bare numbers are neither words nor syllables
  int syllables = 0;
};

// Counts the prose of plain text: a sentence ends at ".", "!" or "?" before a space or the end,
// and at every line break (the caller passes one paragraph, bullet or heading a line).
ProseCounts countProse(std::string_view text);

// 0.39 × words/sentences + 11.8 × syllables/words − 15.59; 0 for text without words.
double fleschKincaidGrade(const ProseCounts& counts);

}  // namespace texts_test
