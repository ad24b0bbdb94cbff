#pragma once
// stb_truetype as a system header: its warnings are not ours to fix.
#pragma GCC system_header

#include <stb_truetype.h>
