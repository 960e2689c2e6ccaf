#pragma once

// tinygltf as this project builds it: images stay encoded until our own PNG decoder reads them, and no file is
// ever opened (a model names only what it carries inside). Every user includes this header, never tiny_gltf.h, so
// all of them see one configuration; the implementation is compiled once, in TinyGltfLibrary.cpp.
#include <fstream>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
