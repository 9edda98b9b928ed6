/*
 * Loads, compiles, links and reloads the GL programs that Shader wraps, and sets their uniforms by
 * name. LoadShader resolves each path, adapts the source's first line to the platform header,
 * compiles through CompileShader, then links and validates in Link. Each failure there reports
 * lines naming the files, then stops at ASSERT. Reload follows a quiet path instead:
 * CompileQuietly and FirstErrorLine reduce a failure to one error string and leave the old program
 * untouched. On success, Reload carries the old program's attribute locations and uniform values
 * over before swapping in the new ids.
 */
#include "gpu/shader.h"

#include <GL/glew.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "base/assert.h"
#include "base/log.h"
#include "content/fileutils.h"
#include "platform/debugoutput.h"
#include "platform/filesystem.h"
#include "platform/gl.h"

namespace {

// A line about a shader's files: to the debugger output, where the GL logs go, and to the log
// file, so that log.txt names the file at fault too.
void Report(const std::string& line) {
    PlatformDebugOutput((line + "\n").c_str());
    LogToFileOnly(line.c_str());
}

// Each non-empty line of a GL log, after prefix.
void ReportLog(const std::string& prefix, const std::string& log, bool toFile) {
    // Splits on '\n', and a last line without a newline still counts. For "a\n\nb" it reports "a"
    // and "b". A line that is only "\r", left by CRLF logs, is skipped.
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find('\n', from);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(from, end - from);
        if (!line.empty() && line != "\r") {
            if (toFile)
                Report(prefix + line);
            else
                PlatformDebugOutput((prefix + line + "\n").c_str());
        }
        from = end + 1;
    }
}

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return std::string();
    // The reported length includes the terminating null. The extra zeroed byte keeps the buffer
    // terminated whatever the driver writes, and log.data() stops at the first null.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return std::string();
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.data();
}

// Returns the first line containing "error", else the first non-empty line, else "no log". The
// search is case-sensitive: in "0:3: warning: x\n0:5: error: y" the second line wins, but "ERROR"
// would not match.
std::string FirstErrorLine(const std::string& log) {
    std::string first;
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find('\n', from);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find("error") != std::string::npos) return line;
        if (first.empty()) first = line;
        from = end + 1;
    }
    return first.empty() ? "no log" : first;
}

bool ReadSource(const std::string& path, std::string* source) {
    std::ifstream in(PlatformResolvePath(path), std::ios::binary);
    if (!in) return false;
    // Read in binary mode, so the bytes reach the GL unchanged except for the header adaptation.
    source->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    *source = AdaptShaderSource(*source, PlatformShaderHeader());
    return true;
}

// A compiled shader, or 0 with *error set; reports nothing.
GLuint CompileQuietly(GLenum type, const std::string& path, std::string* error) {
    std::string source;
    if (!ReadSource(path, &source)) {
        *error = ContentFileName(path) + ": can't open the shader source";
        return 0;
    }
    GLuint shader = glCreateShader(type);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // On failure the shader object is deleted here, so the caller sees only 0 and the error text.
    if (status == GL_TRUE) return shader;
    *error = ContentFileName(path) + ": " + FirstErrorLine(ShaderLog(shader));
    glDeleteShader(shader);
    return 0;
}

// Gives the program "to" the attribute locations that "from" uses; takes effect at its link.
void CopyAttributeLocations(GLuint from, GLuint to) {
    // The name buffer is sized from the longest active name plus its terminator.
    GLint count = 0, longest = 0;
    glGetProgramiv(from, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(from, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    std::vector<char> name(static_cast<size_t>(longest) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(from, static_cast<GLuint>(i), longest, nullptr, &size, &type,
                          name.data());
        // The location the linker gave "from" is bound by name in "to", so vertex arrays set up
        // for the old program still match. Names without a location (-1) are skipped.
        const GLint location = glGetAttribLocation(from, name.data());
        if (location >= 0) glBindAttribLocation(to, static_cast<GLuint>(location), name.data());
    }
}

// Sets every uniform of "to" that "from" also has to the value "from" holds. "to" must be the
// program in use.
void CopyUniformValues(GLuint from, GLuint to) {
    GLint count = 0, longest = 0;
    glGetProgramiv(from, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(from, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> name(static_cast<size_t>(longest) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(from, static_cast<GLuint>(i), longest, nullptr, &size, &type,
                           name.data());
        // An array uniform is reported once, as "bones[0]" with size 3. Stripping the bracket lets
        // each element be addressed: "bones[0]", "bones[1]", "bones[2]". A size-1 uniform keeps
        // its reported name.
        std::string base = name.data();
        const size_t bracket = base.find('[');
        if (bracket != std::string::npos) base.resize(bracket);
        for (GLint element = 0; element < size; ++element) {
            const std::string elementName =
                size > 1 ? base + "[" + std::to_string(element) + "]" : std::string(name.data());
            const GLint source = glGetUniformLocation(from, elementName.c_str());
            const GLint target = glGetUniformLocation(to, elementName.c_str());
            // A uniform present in only one of the programs is skipped, so a uniform new to "to"
            // keeps its default value.
            if (source < 0 || target < 0) continue;
            // Sixteen floats hold the largest kind copied, a mat4.
            GLfloat f[16] = {};
            GLint n[4] = {};
            switch (type) {
                case GL_FLOAT:
                    glGetUniformfv(from, source, f);
                    glUniform1fv(target, 1, f);
                    break;
                case GL_FLOAT_VEC2:
                    glGetUniformfv(from, source, f);
                    glUniform2fv(target, 1, f);
                    break;
                case GL_FLOAT_VEC3:
                    glGetUniformfv(from, source, f);
                    glUniform3fv(target, 1, f);
                    break;
                case GL_FLOAT_VEC4:
                    glGetUniformfv(from, source, f);
                    glUniform4fv(target, 1, f);
                    break;
                case GL_FLOAT_MAT3:
                    glGetUniformfv(from, source, f);
                    glUniformMatrix3fv(target, 1, GL_FALSE, f);
                    break;
                case GL_FLOAT_MAT4:
                    glGetUniformfv(from, source, f);
                    glUniformMatrix4fv(target, 1, GL_FALSE, f);
                    break;
                case GL_INT:
                case GL_BOOL:
                // Samplers are copied as their integer texture unit.
                case GL_SAMPLER_2D:
                case GL_SAMPLER_CUBE:
                    glGetUniformiv(from, source, n);
                    glUniform1iv(target, 1, n);
                    break;
                default:
                    break;  // no other kind appears in the show's programs
            }
        }
    }
}

}  // namespace

std::string AdaptShaderSource(const std::string& source, const std::string& header) {
    if (header.empty()) return source;
    // Only spaces and tabs may come before "#version". compare clips at the string's end, so short
    // sources are handled.
    const size_t start = source.find_first_not_of(" \t");
    if (start == std::string::npos || source.compare(start, 8, "#version") != 0) {
        return header + "#line 1\n" + source;
    }
    const size_t end = source.find('\n', start);
    // A source holding only its version line becomes the header alone.
    if (end == std::string::npos) return header;
    return header + "#line 2\n" + source.substr(end + 1);
}

// Ids of 0 are never created, so they are skipped.
Shader::~Shader() {
    if (m_programId != 0) glDeleteProgram(m_programId);
    if (m_vertexShaderId != 0) glDeleteShader(m_vertexShaderId);
    if (m_fragmentShaderId != 0) glDeleteShader(m_fragmentShaderId);
}

bool Shader::Reload(std::string* error) {
    const GLuint vertex = CompileQuietly(GL_VERTEX_SHADER, m_vertexPath, error);
    if (vertex == 0) return false;
    const GLuint fragment = CompileQuietly(GL_FRAGMENT_SHADER, m_fragmentPath, error);
    // Both sources compile before any program exists. A fragment failure deletes the vertex shader
    // that already compiled.
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The locations copied from the old program come first. The recorded explicit bindings follow,
    // so for the same name the later binding replaces the earlier one when the program links.
    CopyAttributeLocations(m_programId, program);
    for (const auto& bound : m_boundAttributes)
        glBindAttribLocation(program, bound.first, bound.second.c_str());
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        *error = m_files + ": " + FirstErrorLine(ProgramLog(program));
        glDeleteProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLint current = 0;
    // CopyUniformValues sets values through glUniform, which writes to the program in use, so the
    // new program is made current for the copy. Afterwards, if the old program was current, the
    // new one takes its place, since the old one is deleted below. Any other program is restored.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program);
    CopyUniformValues(m_programId, program);
    glUseProgram(static_cast<GLuint>(current) == m_programId ? program
                                                             : static_cast<GLuint>(current));
    // Deleted only after the copy, because the copy reads values from the old program.
    glDeleteProgram(m_programId);
    glDeleteShader(m_vertexShaderId);
    glDeleteShader(m_fragmentShaderId);
    m_programId = program;
    m_vertexShaderId = vertex;
    m_fragmentShaderId = fragment;
    return true;
}

unsigned Shader::CompileShader(unsigned type, const std::string& path) {
    std::ifstream in(PlatformResolvePath(path), std::ios::binary);
    if (!in) {
        Report(ContentFileName(path) + ": can't open the shader source");
        ASSERT(false);
    }
    const std::string source = AdaptShaderSource(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
        PlatformShaderHeader());
    in.close();

    GLuint shader = glCreateShader(type);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // Every line of the log names the file; a failed compile's lines reach the log file too.
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // The log is sent on success too, so warnings reach the debugger output. Only a failed compile
    // also writes to the log file.
    ReportLog(ContentFileName(path) + ": ", ShaderLog(shader), status != GL_TRUE);
    if (status != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Shader* Shader::LoadShader(const std::string& vertexPath, const std::string& fragmentPath) {
    // Owned here until it links: a fatal report that unwinds (tools, tests) frees it.
    std::unique_ptr<Shader> shader(new Shader);
    // Set first so that Link can name the pair in its reports.
    shader->m_files = ContentFileName(vertexPath) + " with " + ContentFileName(fragmentPath);
    shader->m_vertexPath = vertexPath;
    shader->m_fragmentPath = fragmentPath;
    shader->m_vertexShaderId = CompileShader(GL_VERTEX_SHADER, vertexPath);
    if (shader->m_vertexShaderId == 0) {
        Report("couldn't compile " + ContentFileName(vertexPath));
        ASSERT(false);
    }
    shader->m_fragmentShaderId = CompileShader(GL_FRAGMENT_SHADER, fragmentPath);
    if (shader->m_fragmentShaderId == 0) {
        Report("couldn't compile " + ContentFileName(fragmentPath));
        ASSERT(false);
    }
    shader->m_programId = glCreateProgram();
    glAttachShader(shader->m_programId, shader->m_vertexShaderId);
    glAttachShader(shader->m_programId, shader->m_fragmentShaderId);
    // A failed link stops inside Link. A validation failure whose log is empty returns false
    // there, and that result is not checked here.
    shader->Link();
    return shader.release();
}

bool Shader::Link() {
    glLinkProgram(m_programId);
    std::string log = ProgramLog(m_programId);
    if (!log.empty()) {
        // The link log also goes to stdout, even when linking succeeded.
        std::printf("Program link log:\n%s", log.c_str());
        std::fflush(stdout);
    }
    GLint status = GL_FALSE;
    glGetProgramiv(m_programId, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        Report("couldn't link " + m_files);
        ReportLog(m_files + ": ", log, true);
        ASSERT(false);
    }
    glValidateProgram(m_programId);
    GLint valid = GL_FALSE;
    glGetProgramiv(m_programId, GL_VALIDATE_STATUS, &valid);
    // Validation depends on the current GL state. A failure is fatal only when the driver gives a
    // log for it.
    if (valid != GL_TRUE) {
        std::string validateLog = ProgramLog(m_programId);
        if (!validateLog.empty()) {
            std::printf("validate log: %s\n", validateLog.c_str());
            std::fflush(stdout);
            Report("couldn't validate " + m_files);
            ReportLog(m_files + ": ", validateLog, true);
            ASSERT(false);
        }
    }
    return valid == GL_TRUE;
}

void Shader::BindAttribLocation(unsigned index, const char* name) {
    // Kept for Reload. On this program the binding takes effect only at the next Link.
    m_boundAttributes.emplace_back(index, name);
    glBindAttribLocation(m_programId, index, name);
}

void Shader::Use() { glUseProgram(m_programId); }

void Shader::SetMatrix4(const char* name, const sm::Mat4& matrix) {
    // Like every setter here, the value goes to the program in use, so Use must come first. The
    // location is looked up in m_programId on each call.
    GLint uniformParam = glGetUniformLocation(m_programId, name);
    ASSERT(uniformParam != -1);
    glUniformMatrix4fv(uniformParam, 1, GL_FALSE, matrix.m);
}

void Shader::SetMatrix4Array(const char* name, int count, const sm::Mat4* matrices) {
    GLint location = glGetUniformLocation(m_programId, name);
    if (location == -1) return;
    // Uploads count matrices from contiguous memory starting at matrices[0], untransposed. A
    // missing uniform is silently skipped.
    glUniformMatrix4fv(location, count, GL_FALSE, matrices[0].m);
}

void Shader::SetFloat(const char* name, float value) {
    // An unknown name yields location -1, and the GL ignores a glUniform call at -1.
    glUniform1f(glGetUniformLocation(m_programId, name), value);
}

void Shader::SetVec2(const char* name, float x, float y) {
    GLint location = glGetUniformLocation(m_programId, name);
    if (location == -1) return;
    glUniform2f(location, x, y);
}

void Shader::SetVec3(const char* name, const sm::Vec3& v) { SetVec3(name, v.x, v.y, v.z); }

void Shader::SetVec3(const char* name, float x, float y, float z) {
    glUniform3f(glGetUniformLocation(m_programId, name), x, y, z);
}

void Shader::SetVec4(const char* name, const sm::Vec4& v) { SetVec4(name, v.x, v.y, v.z, v.w); }

void Shader::SetVec4(const char* name, float x, float y, float z, float w) {
    glUniform4f(glGetUniformLocation(m_programId, name), x, y, z, w);
}

void Shader::SetTexture(const char* name, int unit, unsigned texture) {
    // The unit is selected before binding, and it stays active after the call.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint location = glGetUniformLocation(m_programId, name);
    if (location != -1) glUniform1i(location, unit);
}
