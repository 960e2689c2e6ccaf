// tinygltf's implementation, in a unit of its own: it is most of the library's compile time, and the code that
// reads models changes far more often than the library does.
#define TINYGLTF_IMPLEMENTATION
#include "platform/scene/TinyGltf.h"
