#pragma once
// A linked GLSL ES 3.00 program owned by one object, with its uniform
// locations looked up once.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; compile and link logs go to Log::Error with `name`.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    void Use() const;
    // -1 when the program has no such active uniform.
    int Uniform(const char* name);
    uint32_t Id() const { return m_id; }

private:
    uint32_t m_id = 0;
    std::string m_name;
    std::unordered_map<std::string, int> m_uniforms;
};

}  // namespace engine
