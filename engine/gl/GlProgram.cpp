/*
 * Compiles two shader stages, links them into a program and sets its uniforms by name. Failures
 * are kept as text in problem_ instead of being thrown. Every call here, the destructor included,
 * needs the GL context to be current, and the setters write to the program in use at that moment,
 * so this one must be bound first.
 */
#include "engine/gl/GlProgram.h"

#include <vector>

namespace engine {

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource)
    : name_(name) {
    // Both stages are compiled even if the first fails; when both fail, the fragment message
    // replaces the vertex one.
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, "vertex");
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, "fragment");
    if (vs != 0 && fs != 0) {
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (ok == 0) {
            // Zero-filled, and GL cuts a longer log to 1023 characters plus the terminator, so it
            // can be read as a C string.
            std::vector<char> log(1024);
            glGetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
            problem_ = "shader program " + name_ + " does not link: " + log.data();
        }
    }
    // An attached shader is only marked here and goes away with the program; a failed stage is 0,
    // which GL ignores.
    glDeleteShader(vs);
    glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

GLuint GlProgram::compile(GLenum stage, const char* source, const char* stageName) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != 0) {
        return shader;
    }
    std::vector<char> log(1024);
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    problem_ = "shader program " + name_ + ": the " + stageName +
               " shader does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}

void GlProgram::set(const char* uniform, const Mat4& value) const {
    // GL_FALSE means the floats are taken as column-major. A name the linked program does not use
    // gives location -1, which GL silently ignores.
    glUniformMatrix4fv(glGetUniformLocation(id_, uniform), 1, GL_FALSE, value.m.data());
}

static_assert(sizeof(Mat4) == 16 * sizeof(float), "a Mat4 array is a float array");

void GlProgram::set(const char* uniform, const Mat4* values, int count) const {
    // An empty array may come with a null pointer, so `values` is not touched then. Otherwise GL
    // reads count * 16 floats in a row from the first matrix, 48 for 3, which relies on the size
    // check above.
    if (count > 0) {
        glUniformMatrix4fv(glGetUniformLocation(id_, uniform), count, GL_FALSE, values->m.data());
    }
}

void GlProgram::set(const char* uniform, Color value) const {
    set(uniform, value.r, value.g, value.b, value.a);
}

void GlProgram::set(const char* uniform, float x, float y, float z, float w) const {
    glUniform4f(glGetUniformLocation(id_, uniform), x, y, z, w);
}

void GlProgram::set(const char* uniform, float x, float y, float z) const {
    glUniform3f(glGetUniformLocation(id_, uniform), x, y, z);
}

void GlProgram::set(const char* uniform, float value) const {
    glUniform1f(glGetUniformLocation(id_, uniform), value);
}

void GlProgram::set(const char* uniform, int value) const {
    // Samplers are set through this overload too, with the texture unit's number as the value.
    glUniform1i(glGetUniformLocation(id_, uniform), value);
}

}  // namespace engine
