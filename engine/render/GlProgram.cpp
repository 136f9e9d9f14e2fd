/*
 * Compiles a vertex and a fragment shader, links them into one program and caches its uniform
 * locations by name. build() has to succeed before use() and uniform() are of use; on failure
 * m_program is left at 0 and no shader object stays behind.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

GLuint compile(const char* name, GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The driver may report a length of 0; one zeroed byte still gives the message a
        // terminated string.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(s, length, nullptr, log.data());
        Log::error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        // Either stage may have compiled on its own, and that one has to be freed here.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // Attached shaders are just marked for deletion and live on until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        Log::error(std::string("shader ") + name + " does not link: " + log);
        glDeleteProgram(m_program);
        // Zeroed so that the destructor does not delete the program a second time.
        m_program = 0;
        return false;
    }
    return true;
}

void GlProgram::use() const { glUseProgram(m_program); }

int GlProgram::uniform(const char* name) {
    auto it = m_uniforms.find(std::string_view(name));
    if (it != m_uniforms.end()) return it->second;
    int loc = glGetUniformLocation(m_program, name);
    // A location of −1 is cached too, so a missing name asks the driver once.
    m_uniforms.emplace(name, loc);
    return loc;
}

}  // namespace engine
