// GlProgram: a linked vertex + fragment shader program and its uniform lookups.
#pragma once

#include <string>

#include "engine/gl/GlApi.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"

namespace engine {

class GlProgram {
  public:
    // Compiles and links; on failure problem() holds the driver's message.
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    const std::string& problem() const { return problem_; }  // why it cannot draw, or ""
    void use() const { glUseProgram(id_); }                  // makes it current

    void set(const char* uniform, const Mat4& value) const;                   // sets a mat4
    void set(const char* uniform, const Mat4* values, int count) const;       // a mat4 array
    void set(const char* uniform, Color value) const;                         // sets a vec4
    void set(const char* uniform, float x, float y, float z, float w) const;  // sets a vec4
    void set(const char* uniform, float x, float y, float z) const;           // sets a vec3
    void set(const char* uniform, float value) const;                         // sets a float
    void set(const char* uniform, int value) const;                           // sets an int

  private:
    GLuint compile(GLenum stage, const char* source, const char* stageName);

    std::string name_;
    std::string problem_;
    GLuint id_ = 0;
};

}  // namespace engine
