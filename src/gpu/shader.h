// A GPU program built from a vertex source (".vpr") and a fragment source (".fpr"). Loading
// compiles and links once; callers that fix attribute locations bind them and link again. The
// shader objects stay attached, so the program can be relinked. Uniform setters look the
// location up by name on every call. Any compile, link or (logged) validation failure is fatal:
// the show never runs with a broken program. Before the fatal report, the debugger output and
// the log file get lines that name the source files (as ContentFileName gives them) with the
// GL log's lines. Reload builds the program again from its files in place, and never fails
// fatally: the program in use stays when the new sources are broken. Destruction releases the
// program and its shaders (the context must still be current).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "math/mat4.h"
#include "math/vec3.h"
#include "math/vec4.h"

// The source as a GL with the given shading-language header takes it: the header stands in for
// the first line when that is a "#version" line (and goes first otherwise), and a "#line"
// directive after it keeps the GL's line numbers those of the file. An empty header leaves the
// source as it is.
std::string AdaptShaderSource(const std::string& source, const std::string& header);

class Shader {
public:
    ~Shader();
    // Compiles and links the pair; fatal on any failure.
    static Shader* LoadShader(const std::string& vertexPath, const std::string& fragmentPath);
    // A compiled shader of the given GL type, or 0 when compilation failed. Each line of the
    // compile log, if any, goes to the debugger output as "<file>: <line>", and to the log file
    // too when compilation failed. An unreadable file is fatal.
    static unsigned CompileShader(unsigned type, const std::string& path);

    // Links again and validates; true when validation succeeded.
    bool Link();
    void BindAttribLocation(unsigned index, const char* name);
    void Use();

    void SetMatrix4(const char* name, const sm::Mat4& matrix);  // fatal when missing
    void SetMatrix4Array(const char* name, int count, const sm::Mat4* matrices);
    void SetFloat(const char* name, float value);
    void SetVec2(const char* name, float x, float y);
    void SetVec3(const char* name, const sm::Vec3& v);
    void SetVec3(const char* name, float x, float y, float z);
    void SetVec4(const char* name, const sm::Vec4& v);
    void SetVec4(const char* name, float x, float y, float z, float w);
    // Binds texture to unit (which stays active) and points the sampler there, if it exists.
    void SetTexture(const char* name, int unit, unsigned texture);

    unsigned GetProgramId() const { return m_programId; }
    const std::string& GetVertexPath() const { return m_vertexPath; }
    const std::string& GetFragmentPath() const { return m_fragmentPath; }

    // Compiles and links both files again. On success the new program replaces the old one,
    // with the same attribute locations and the uniform values the old one held. Otherwise the
    // old program stays and *error names the file with the GL log's first error line.
    bool Reload(std::string* error);

private:
    unsigned m_programId = 0;
    std::string m_vertexPath;
    std::string m_fragmentPath;
    // Every BindAttribLocation, for Reload: a new source may use an attribute the old one left
    // out, and it must still land where the show feeds it.
    std::vector<std::pair<unsigned, std::string>> m_boundAttributes;
    unsigned m_vertexShaderId = 0;
    unsigned m_fragmentShaderId = 0;
    // "<vertex file> with <fragment file>", for reports.
    std::string m_files;
};
