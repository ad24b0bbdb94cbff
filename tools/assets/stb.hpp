#pragma once
// stb's headers, as a system header so that their warnings stay out of our -Werror build.
// Debian's libstb carries the implementations; nothing here defines them.
#pragma GCC system_header

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
