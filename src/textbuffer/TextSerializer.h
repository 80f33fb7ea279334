#pragma once
// CTextSerializer turns a buffer's lines into the bytes a file of them holds: each line's
// bytes as they are (NUL and lone CR included), the line ending of one style between two
// lines and none after the last. It hands them out a piece at a time, so that saving, the
// copies of unsaved work and the tools' copies write even a large text without a second
// copy of it. The buffer must not change while a serializer walks it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textbuffer/TextBuffer.h"

class CFile;

class CTextSerializer
{
public:
    // The whole text. CrlfDetect (or no style at all): the buffer's own style, CR LF when
    // it has none.
    CTextSerializer(const CTextBuffer& buffer, CrlfStyle style);
    // Lines [firstLine, lastLine] only, clamped to the text, with a line ending after the
    // last one too when bFinalBreak.
    CTextSerializer(const CTextBuffer& buffer, CrlfStyle style, int firstLine, int lastLine,
                    bool bFinalBreak);

    CrlfStyle Style() const { return m_nStyle; }
    bool AtEnd() const;
    // The next bytes in chunk (replacing what it held): at most maxBytes, and at least one
    // while any are left. False, chunk empty, when none were left.
    bool Next(std::string& chunk, std::size_t maxBytes);
    // The next bytes without copying them: a run of unchanged loaded lines with their
    // endings, a part of one line, or (a part of) a line ending, at most maxBytes long. Valid
    // until the buffer changes. False when none were left.
    bool NextPiece(std::string_view& piece, std::size_t maxBytes = SIZE_MAX);
    // All bytes still to come, written to file; false when a write fails.
    bool WriteTo(CFile& file);

private:
    bool HasEnding(int line) const { return line < m_nLast || m_bFinalBreak; }
    std::size_t UnitLength(int line) const;
    void Advance(std::size_t bytes);
    // Whether the current line lies in a run of loaded lines (found when needed).
    bool InRun();

    const CLineStore& m_lines;
    CrlfStyle m_nStyle;
    std::string_view m_eol;
    int m_nLine = 0;
    int m_nLast = -1;
    bool m_bFinalBreak = false;
    std::size_t m_nOffset = 0; // bytes of the line and its ending already handed out
    // Unchanged loaded lines lie in the loaded bytes with their endings: [m_nRunFrom,
    // m_nRunEnd) go out in one piece. Only when the text was cut at this style's ending.
    bool m_bRuns = false;
    int m_nRunFrom = -1;
    int m_nRunEnd = -1;
};
