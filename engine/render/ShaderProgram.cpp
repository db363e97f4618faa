/*
 * Turns vertex and fragment source into a GL program and answers uniform lookups for it. Build
 * compiles both stages through Compile, links them and swaps the result in only on success; Use
 * and Uniform then work on whichever program is held. These calls go straight to GL, so a context
 * must be current when building, using or destroying a program.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {

GLuint Compile(GLenum type, std::string_view source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    const char* src = source.data();
    const GLint len = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &src, &len);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint logLen = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLen);
        // At least one zeroed char, so log.data() is a terminated string even when the driver
        // reports a log length of 0.
        std::vector<char> log(static_cast<size_t>(std::max(logLen, 1)));
        glGetShaderInfoLog(shader, logLen, nullptr, log.data());
        Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (m_id) glDeleteProgram(m_id);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource) {
    m_name = name;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, m_name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, m_name);
    // Both stages are compiled before this test, so one Build logs the errors of both; the stage
    // that did compile is released here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint logLen = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLen);
        std::vector<char> log(static_cast<size_t>(std::max(logLen, 1)));
        glGetProgramInfoLog(program, logLen, nullptr, log.data());
        Log::Error("Shader " + m_name + " does not link: " + log.data());
        glDeleteProgram(program);
        return false;
    }
    // The old program goes only now, so a failed rebuild leaves it usable. Its cached locations,
    // including any -1, mean nothing for the new program and are dropped below.
    if (m_id) glDeleteProgram(m_id);
    m_id = program;
    m_uniforms.clear();
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(m_id);
}

int ShaderProgram::Uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    const int loc = m_id ? glGetUniformLocation(m_id, name) : -1;
    m_uniforms.emplace(name, loc);
    return loc;
}

}  // namespace engine
