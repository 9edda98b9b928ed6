// Text panels drawn over the finished frame, just before it is presented: the preview's
// information corner and its error messages. The text is set with the pictures' typeface;
// the panel has its own small program and texture, so it needs nothing from the show's
// content and draws even when no content loaded. Everything the drawing changes in GL is put
// back as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Typeface;

class Overlay {
public:
    enum class Place { TopLeft, Bottom };

    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Opens the font and builds the program; needs the GL context. False with *error when the
    // font or the program can't be had; Draw then draws nothing.
    bool Init(std::string* error);
    // Releases the GL objects; the context must still be current.
    void Release();

    // One panel of lines, in white or in the error colour, at that place of a frame of that
    // size (the window's framebuffer).
    void Draw(const std::vector<std::string>& lines, Place place, bool error, int frameWidth,
              int frameHeight);

private:
    struct Panel;
    // Sets the lines, wrapped to the width in pixels, into the panel's texture.
    void Upload(Panel& panel, const std::vector<std::string>& lines, bool error, int wrapWidth);

    std::unique_ptr<Typeface> m_face;
    unsigned m_program = 0;
    std::unique_ptr<Panel> m_panels[2];
};
