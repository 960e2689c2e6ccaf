#pragma once

#include <string_view>

namespace quorvel {

// A linked GLSL ES 3.00 program, deleted with the object. Needs a current GL context for its whole life.
// Compile and link failures throw std::runtime_error carrying the driver's log.
class GlProgram {
public:
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned Id() const { return id_; }
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace quorvel
