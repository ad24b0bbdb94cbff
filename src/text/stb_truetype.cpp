// The one translation unit that compiles stb_truetype's implementation (a system header:
// -isystem, so its warnings are not ours).

#define STB_TRUETYPE_IMPLEMENTATION
// A point-matching composite glyph would assert in stb; fonts are checked before stb sees them
// (font_tables.cpp), and nothing read from a file may stop the app.
#define STBTT_assert(x) ((void)0)
#include <stb_truetype.h>
