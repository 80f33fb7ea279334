#pragma once
// The backend's factory for drawing objects and its system colours. One instance is
// installed at start-up (the Qt backend in the program, the headless one in tests).

#include <memory>

#include "platform/Gdi.h"

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;

class IGraphics
{
public:
    virtual ~IGraphics() = default;
    // Null when the font cannot be made.
    virtual std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& lf) = 0;
    virtual COLORREF GetSysColor(int index) = 0;
    // The image strip of bitmap resource `bitmapId`, cut into images `cx` pixels wide;
    // pixels of `maskColor` are transparent. Null when the resource is missing.
    virtual std::unique_ptr<CImageList> LoadImageList(int bitmapId, int cx, COLORREF maskColor) = 0;
};

// The installed backend. Installed once at start-up; tests install the headless one.
IGraphics& Graphics();
