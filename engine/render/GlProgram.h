#pragma once
// One linked GL shader program with its uniform locations looked up once.

#include <map>
#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false (the compiler's message logged under `name`) on failure.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource);
    void use() const;
    /// The location of a uniform, −1 when the program has none of that name.
    int uniform(const char* name);
    unsigned id() const { return m_program; }

private:
    unsigned m_program = 0;
    std::map<std::string, int, std::less<>> m_uniforms;
};

}  // namespace engine
