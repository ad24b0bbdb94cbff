#pragma once

#include <string>
#include <string_view>
#include <vector>

// The reading-panel texts of content/texts/SCENE/NAME.md: what kind a text is, by its name, and
// what is wrong with one, by the rules every writer follows.
namespace texts_test {

enum class Kind { InDepth, Facts, Questions, TenThings, Other };

// By the panel's name, case-insensitive: InDepth; TenThing(s) or 10Thing(s); Faq or
// Question(s); Fact(s) (but BasicFacts is an easy "other" text); anything else.
Kind kindOf(std::string_view name);
// Overview and BasicFacts texts must be easy reading.
bool mustReadEasily(std::string_view name);
const char* kindName(Kind kind);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool validUtf8(std::string_view bytes);

// Words of a text: tokens holding a letter or digit, markup aside.
int wordCount(std::string_view text);

// Every fault of one text of the given name, each a short phrase; none for a good text. Covers
// the length its kind asks, the shape of ten-things and question texts, leftover placeholders,
// markup the panels do not render and invalid UTF-8; not the facts figures nor readability.
std::vector<std::string> textProblems(std::string_view name, std::string_view text);

// The prose of a text for readability: paragraphs, items and headings one a line, markup
// removed.
std::string proseOf(std::string_view text);

// The numbers written in a text, each as compared with the facts tables: "3,389.5" as
// "3389.5", "−65" as "-65", "6.417 × 10^23" whole as "6.417 × 10^23".
std::vector<std::string> numbersIn(std::string_view text);

}  // namespace texts_test
