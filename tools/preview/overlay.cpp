/*
 * Draws text panels with a GL program and textures of their own. Init opens the typeface and links
 * a two-attribute program. Draw keeps one cached Panel per Place and rebuilds its texture through
 * Upload only when the lines, the colour or the wrap width change. It then draws one textured quad
 * in window pixels and restores the GL state it touched. Upload wraps the lines with Wrap,
 * rasterises each one with RenderText and blends its coverage into an RGBA buffer over a
 * translucent background.
 */
#include "overlay.h"

#include <GL/glew.h>

#include <algorithm>

#include "typography.h"

namespace {

// Sizes in pixels: the glyph size given to RenderText, the step from one line's top to the next,
// the padding inside a panel, and the panel's distance from the frame's edges.
constexpr int kPixelSize = 16;
constexpr int kLineHeight = 20;
constexpr int kPad = 8;
constexpr int kMargin = 10;

const char* const kVertexSource =
    "#version 110\n"
    "attribute vec2 a_position;\n"
    "attribute vec2 a_coords;\n"
    "uniform vec2 u_frame;\n"
    "varying vec2 v_coords;\n"
    "void main() {\n"
    "    v_coords = a_coords;\n"
    "    gl_Position = vec4(a_position / u_frame * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

const char* const kFragmentSource =
    "#version 110\n"
    "uniform sampler2D u_panel;\n"
    "varying vec2 v_coords;\n"
    "void main() { gl_FragColor = texture2D(u_panel, v_coords); }\n";

// Returns the compiled shader, or 0 with the info log (at most 511 characters) in *error. A shader
// that fails is deleted before returning.
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("the overlay's program: ") + log;
    glDeleteShader(shader);
    return 0;
}

// The lines broken at spaces (or anywhere, for a word that long) so that each fits the width.
std::vector<std::string> Wrap(const Typeface& face, const std::vector<std::string>& lines,
                              int width) {
    // fits measures a string by rendering it in full, so each test costs one RenderText call. The
    // shrinking loop below can call it once per character of a long line.
    auto fits = [&](const std::string& text) {
        return RenderText(face, text, kPixelSize).width <= width;
    };
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string rest = line;
        // A line that doesn't fit is shortened one character at a time until the prefix fits, then
        // cut back to the last space at or before that point so words stay whole. With no usable
        // space the word is cut where it stopped fitting. cut never drops below 1, so every pass
        // consumes text even when a single glyph is too wide.
        while (!rest.empty() && !fits(rest)) {
            size_t cut = rest.size() - 1;
            while (cut > 1 && !fits(rest.substr(0, cut))) --cut;
            const size_t space = rest.rfind(' ', cut);
            if (space != std::string::npos && space > 0) cut = space;
            out.push_back(rest.substr(0, cut));
            rest = rest.substr(cut);
            // The space the line broke at is dropped, so the next line doesn't start with it.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        }
        // The last part is kept even when empty, so a blank input line stays a blank line.
        out.push_back(rest);
    }
    return out;
}

}  // namespace

// The cached state of one placed panel: its texture and pixel size, plus the lines, colour and
// wrap width it was built from. Draw compares these to decide whether to rebuild.
struct Overlay::Panel {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::vector<std::string> lines;  // what the texture shows, before wrapping
    bool error = false;
    int wrapWidth = 0;
};

Overlay::Overlay() = default;
Overlay::~Overlay() = default;

// The typeface is kept and the panels are made only when the program links. On any failure
// m_program is 0, and Draw returns early without touching the missing panels.
bool Overlay::Init(std::string* error) {
    auto face = std::make_unique<Typeface>();
    if (!face->OpenNamed(kRegularFontFile, error)) return false;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource, error);
    if (!vertex) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // The attributes are bound to 0 and 1 before linking, matching the indices Draw enables and
    // points at.
    glBindAttribLocation(m_program, 0, "a_position");
    glBindAttribLocation(m_program, 1, "a_coords");
    glLinkProgram(m_program);
    // Once the program is linked the shader objects can be deleted; the program keeps what it
    // needs.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = "the overlay's program does not link";
        glDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    m_face = std::move(face);
    for (auto& panel : m_panels) panel = std::make_unique<Panel>();
    return true;
}

// Deletes each panel's texture and the program and drops the typeface. A later Draw returns at
// once because m_program is 0.
void Overlay::Release() {
    for (auto& panel : m_panels)
        if (panel && panel->texture) glDeleteTextures(1, &panel->texture);
    if (m_program) glDeleteProgram(m_program);
    m_program = 0;
    m_face.reset();
}

// The inputs are recorded first so that Draw's cache check matches them. The panel is the widest
// line plus kPad on each side wide, and kLineHeight per line plus kPad above and below high: 3
// lines give 3*20+16 = 76 pixels.
void Overlay::Upload(Panel& panel, const std::vector<std::string>& given, bool error,
                     int wrapWidth) {
    panel.lines = given;
    panel.error = error;
    panel.wrapWidth = wrapWidth;
    const std::vector<std::string> lines = Wrap(*m_face, given, wrapWidth);
    std::vector<TextBitmap> texts;
    int width = 0;
    for (const std::string& line : lines) {
        // An empty line is rendered as a space so it still gets a bitmap.
        texts.push_back(RenderText(*m_face, line.empty() ? " " : line, kPixelSize));
        width = std::max(width, texts.back().width);
    }
    panel.width = width + 2 * kPad;
    panel.height = static_cast<int>(lines.size()) * kLineHeight + 2 * kPad;
    // Rows top first, as the text bitmaps are; the quad's coordinates turn it up.
    std::vector<unsigned char> rgba(static_cast<size_t>(panel.width) * panel.height * 4);
    // The background is dark and translucent, with a red tint when the panel shows errors.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = error ? 60 : 0;
        rgba[i + 1] = 0;
        rgba[i + 2] = 0;
        rgba[i + 3] = 190;
    }
    const unsigned char ink[3] = {255, static_cast<unsigned char>(error ? 190 : 255),
                                  static_cast<unsigned char>(error ? 170 : 255)};
    for (size_t l = 0; l < texts.size(); ++l) {
        const TextBitmap& text = texts[l];
        // Each baseline sits kPixelSize-2 below its line's top: line l=1 has its baseline at row
        // 8+20+14 = 42, and glyph row y lands on row 42 - baseline + y. Rows outside the panel and
        // columns past its right edge are skipped.
        const int baselineRow = kPad + static_cast<int>(l) * kLineHeight + kPixelSize - 2;
        for (int y = 0; y < text.height; ++y) {
            const int row = baselineRow - text.baseline + y;
            if (row < 0 || row >= panel.height) continue;
            for (int x = 0; x < text.width && kPad + x < panel.width; ++x) {
                // Coverage moves each colour channel from the background toward the ink and raises
                // alpha toward 255, so fully covered pixels are opaque ink.
                const float a = text.coverage[static_cast<size_t>(y) * text.width + x] / 255.0f;
                if (a <= 0.0f) continue;
                unsigned char* p = &rgba[(static_cast<size_t>(row) * panel.width + kPad + x) * 4];
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned char>(p[c] + (ink[c] - p[c]) * a);
                p[3] = static_cast<unsigned char>(p[3] + (255 - p[3]) * a);
            }
        }
    }
    // Each panel's texture is created once and reused; glTexImage2D replaces its size and pixels
    // on every upload. Nearest filtering keeps the glyph pixels exactly as rendered, since the
    // quad is drawn at the panel's own pixel size.
    if (!panel.texture) glGenTextures(1, &panel.texture);
    glBindTexture(GL_TEXTURE_2D, panel.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, panel.width, panel.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
}

void Overlay::Draw(const std::vector<std::string>& lines, Place place, bool error,
                   int frameWidth, int frameHeight) {
    // Draws nothing without a program or when there are no lines.
    if (!m_program || lines.empty()) return;
    // The current program and draw framebuffer are saved by hand because the attribute stacks
    // don't cover them; glPushAttrib and glPushClientAttrib cover the rest of the state changed
    // below.
    GLint program = 0, framebuffer = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);

    // TopLeft uses panel 0 and every other Place uses panel 1, so the information corner and the
    // error panel keep separate caches.
    Panel& panel = *m_panels[place == Place::TopLeft ? 0 : 1];
    // Unit 0 is made active before Upload can bind the texture, so the upload and the draw use the
    // unit that u_panel is set to.
    glActiveTexture(GL_TEXTURE0);
    // The wrap width is the frame's width less the margins and the padding, but never under 8
    // glyph sizes. In a 1280-wide frame it is 1280-20-16 = 1244; in a 100-wide frame it stays 128.
    const int wrapWidth = std::max(8 * kPixelSize, frameWidth - 2 * kMargin - 2 * kPad);
    if (!panel.texture || panel.lines != lines || panel.error != error ||
        panel.wrapWidth != wrapWidth)
        Upload(panel, lines, error, wrapWidth);

    // The quad goes to the window's default framebuffer over the whole frame. Depth, culling,
    // scissor and colour masking are turned off so they can't hide or clip it, and alpha blending
    // is turned on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frameWidth, frameHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program);
    glUniform2f(glGetUniformLocation(m_program, "u_frame"), static_cast<float>(frameWidth),
                static_cast<float>(frameHeight));
    glUniform1i(glGetUniformLocation(m_program, "u_panel"), 0);
    glBindTexture(GL_TEXTURE_2D, panel.texture);

    // In window pixels, y up; the panel's width at most the frame's.
    const float w = static_cast<float>(std::min(panel.width, frameWidth - 2 * kMargin));
    const float h = static_cast<float>(panel.height);
    const float u = w / static_cast<float>(panel.width);
    const float x0 = kMargin;
    // TopLeft puts the panel's top kMargin below the frame's top, since y grows upward; Bottom
    // puts its bottom kMargin above the frame's bottom.
    const float y0 = place == Place::TopLeft ? static_cast<float>(frameHeight - kMargin) - h
                                             : static_cast<float>(kMargin);
    const float positions[] = {x0, y0, x0 + w, y0, x0 + w, y0 + h, x0, y0 + h};
    // The texture's row 0 is the panel's top, so the quad's bottom corners take v = 1 and its top
    // corners v = 0.
    const float coords[] = {0.0f, 1.0f, u, 1.0f, u, 0.0f, 0.0f, 0.0f};
    // Vertex data comes from client arrays: no buffer is bound, and attribute arrays 0 to 7 are
    // disabled, so no array left enabled by the show's drawing is read.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLuint i = 0; i < 8; ++i) glDisableVertexAttribArray(i);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);

    // State is restored in reverse order: the attribute stacks first, then the saved program and
    // framebuffer.
    glPopClientAttrib();
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(program));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}
