// UTF-8: well-formed text decodes to its code points; each ill-formed part becomes one U+FFFD.
#include <gtest/gtest.h>

#include "text/text.hpp"

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

TEST(Utf8, DecodesAndReplacesIllFormedParts) {
  const Utf8Case cases[] = {
      {"empty", "", U""},
      {"ascii", "Io 1", U"Io 1"},
      {"two bytes", "\xC2\xB0", U"\u00B0"},
      {"three bytes", "Hi\xCA\xBBiaka \xE2\x80\x94", U"Hi\u02BBiaka \u2014"},
      {"four bytes", "\xF0\x9F\x9A\x80", U"\U0001F680"},
      {"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"lone continuation", "a\x80z", U"a\uFFFDz"},
      {"two lone continuations", "\x80\xBF", U"\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"never a lead", "\xF5\xFF", U"\uFFFD\uFFFD"},
      {"cut short, then text",
       "\xE2\x80"
       "x",
       U"\uFFFDx"},
      {"cut short at the end", "ok\xF0\x9F\x9A", U"ok\uFFFD"},
      {"cut short by a lead", "\xE2\xE2\x80\x94", U"\uFFFD\u2014"},
      {"nul kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(text::decodeUtf8(c.bytes), c.expected) << c.name;
}

}  // namespace
