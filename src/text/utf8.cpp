#include "text/text.hpp"

namespace text {

// Each maximal ill-formed subsequence becomes one U+FFFD, as Unicode recommends: a truncated
// sequence costs one replacement and the byte that cut it short starts afresh.
std::u32string decodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int more = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      cp = b & 0x0Fu;
      if (b == 0xE0) lo = 0xA0;  // overlong
      if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      cp = b & 0x07u;
      if (b == 0xF0) lo = 0x90;  // overlong
      if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    ++i;
    bool whole = true;
    for (int k = 0; k < more; ++k, ++i) {
      unsigned char c = i < n ? s[i] : 0;
      if (i >= n || c < lo || c > hi) {
        whole = false;
        break;
      }
      cp = cp << 6 | (c & 0x3Fu);
      lo = 0x80;
      hi = 0xBF;
    }
    out.push_back(whole ? cp : char32_t{0xFFFD});
  }
  return out;
}

}  // namespace text
