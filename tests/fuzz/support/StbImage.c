// The image decoder compiled into the fuzz programs themselves, from the same header as the shared library's
// copy, which it takes the place of: so libFuzzer sees its coverage and AddressSanitizer checks its memory.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
