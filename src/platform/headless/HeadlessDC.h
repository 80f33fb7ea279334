#pragma once
// A drawing context that records what is drawn, so a test can say what a row shows: fills,
// texts with their position, clip, colours and font, block copies and image draws. Contexts
// made from one another share one log; each call names the context it was made on.

#include <memory>
#include <string>
#include <vector>

#include "platform/Gdi.h"

struct CHeadlessDrawCall
{
    enum Kind
    {
        Fill,  // rect, color
        Text,  // pt, rect (clip, when clipped), text, color (text), back, font
        Blit,  // rect (destination), pt (source origin), source
        Image, // pt, image, imageCount
    };
    Kind kind = Fill;
    int dc = 0; // the context drawn on
    CRect rect;
    CPoint pt;
    bool clipped = false;
    std::string text;
    COLORREF color = 0;
    COLORREF back = 0;
    bool hasFont = false;
    LOGFONT font;
    int image = -1;
    int imageCount = 0;
    int source = -1;        // context copied from
    std::vector<int> cells; // ExtTextOutCells: the cell of each code point
};

struct CHeadlessDrawLog
{
    std::vector<CHeadlessDrawCall> calls;
    int nextDc = 0;
    bool recording = true; // off: calls are made but not kept (benchmarks)
    CHeadlessDrawCall scratch;
    void Clear() { calls.clear(); }
};

class CHeadlessDC final : public CDC
{
public:
    // `cell` is the character cell used when no font is selected.
    CHeadlessDC(std::shared_ptr<CHeadlessDrawLog> log, CSize cell);

    // Recorded in the log.
    void FillSolidRect(const CRect& rect, COLORREF color) override;
    bool ExtTextOut(int x, int y, UINT options, const CRect* clip, const char* text,
                    int count) override;
    // Recorded as a Text call with the code points as UTF-8 and their cells.
    bool ExtTextOutCells(int x, int y, UINT options, const CRect* clip, const char32_t* chars,
                         const int* cells, int count, int cellCount) override;
    // Recorded as a Blit call naming the context copied from.
    bool BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop) override;
    // Recorded as an Image call; nothing for an index outside the list.
    bool DrawImage(CImageList* images, int index, CPoint pt) override;

    // Not recorded.
    CBitmap* SelectBitmap(CBitmap* bitmap) override;
    // One cell of the selected headless font (else the context's cell) per byte, or per
    // character in UTF-8.
    CSize GetTextExtent(const char* text, int count) override;
    int GetDeviceCaps(int index) const override;
    // A context on the same log, with the same cell and pixels per inch.
    std::unique_ptr<CDC> CreateCompatibleDC() override;
    std::unique_ptr<CBitmap> CreateCompatibleBitmap(int width, int height) override;

    // Pixels per inch and drawable size (a screen: 96 per inch, no fixed size).
    void SetDeviceCaps(CSize pixelsPerInch, CSize size)
    {
        m_dpi = pixelsPerInch;
        m_size = size;
    }

    int GetId() const { return m_nId; }
    CBitmap* GetSelectedBitmap() const { return m_pBitmap; }
    const std::shared_ptr<CHeadlessDrawLog>& GetLog() const { return m_log; }

private:
    CHeadlessDrawCall& Record(CHeadlessDrawCall::Kind kind);

    std::shared_ptr<CHeadlessDrawLog> m_log;
    int m_nId;
    CSize m_cell;
    CSize m_dpi{96, 96};
    CSize m_size;
    CBitmap* m_pBitmap = nullptr;
};
