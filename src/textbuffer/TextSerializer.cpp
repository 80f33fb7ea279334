#include "textbuffer/TextSerializer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "os/File.h"

namespace
{
constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr std::size_t kDirectWrite = 65536; // pieces this long skip the write buffer
constexpr int kRunSearch = 65536;           // lines looked at for one run of loaded lines

CrlfStyle StyleFor(const CTextBuffer& buffer, CrlfStyle style)
{
    if (style >= CrlfDos && style <= CrlfMac)
        return style;
    const CrlfStyle own = buffer.GetLineEndingStyle();
    return own >= CrlfDos && own <= CrlfMac ? own : CrlfDos;
}
} // namespace

CTextSerializer::CTextSerializer(const CTextBuffer& buffer, CrlfStyle style)
    : CTextSerializer(buffer, style, 0, buffer.GetLineCount() - 1, false)
{
}

CTextSerializer::CTextSerializer(const CTextBuffer& buffer, CrlfStyle style, int firstLine,
                                 int lastLine, bool bFinalBreak)
    : m_lines(buffer.m_lines), m_nStyle(StyleFor(buffer, style)), m_eol(LineEndingOf(m_nStyle)),
      m_nLine(std::max(firstLine, 0)), m_nLast(std::min(lastLine, m_lines.Count() - 1)),
      m_bFinalBreak(bFinalBreak),
      m_bRuns(m_lines.WasLoadedWith(m_eol.data(), static_cast<int>(m_eol.size())))
{
}

std::size_t CTextSerializer::UnitLength(int line) const
{
    return static_cast<std::size_t>(m_lines.Length(line)) + (HasEnding(line) ? m_eol.size() : 0);
}

bool CTextSerializer::AtEnd() const
{
    return m_nLine > m_nLast || (m_nLine == m_nLast && m_nOffset >= UnitLength(m_nLine));
}

void CTextSerializer::Advance(std::size_t bytes)
{
    m_nOffset += bytes;
    for (std::size_t unit; m_nLine <= m_nLast && m_nOffset >= (unit = UnitLength(m_nLine));)
    {
        m_nOffset -= unit;
        ++m_nLine;
    }
}

bool CTextSerializer::InRun()
{
    if (m_bRuns && m_nLine >= m_nRunEnd && m_nLine != m_nRunFrom)
    {
        // The last line's ending (when wanted) is left to the single lines: a loaded last
        // line of the text has none in the loaded bytes. A run is sought so far at a time
        // that no piece holds up the program for long.
        m_nRunFrom = m_nLine;
        m_nRunEnd = m_lines.LoadedRunEnd(m_nLine, m_eol.data(), static_cast<int>(m_eol.size()),
                                         m_nLine + std::min(m_nLast - m_nLine, kRunSearch));
    }
    return m_nLine < m_nRunEnd;
}

bool CTextSerializer::NextPiece(std::string_view& piece, std::size_t maxBytes)
{
    Advance(0); // past an empty last line
    if (m_nLine > m_nLast)
        return false;
    maxBytes = std::max<std::size_t>(maxBytes, 1);
    if (InRun())
    {
        const char* begin = m_lines.Chars(m_nLine) + m_nOffset;
        const auto size = static_cast<std::size_t>(m_lines.Chars(m_nRunEnd) - begin);
        piece = std::string_view(begin, std::min(size, maxBytes));
        if (size <= maxBytes)
        {
            m_nLine = m_nRunEnd;
            m_nOffset = 0;
        }
        else
            Advance(maxBytes);
        return true;
    }
    const auto length = static_cast<std::size_t>(m_lines.Length(m_nLine));
    if (m_nOffset < length)
        piece = std::string_view(m_lines.Chars(m_nLine) + m_nOffset,
                                 std::min(length - m_nOffset, maxBytes));
    else
        piece = m_eol.substr(m_nOffset - length, maxBytes);
    Advance(piece.size());
    return true;
}

bool CTextSerializer::Next(std::string& chunk, std::size_t maxBytes)
{
    chunk.clear();
    maxBytes = std::max<std::size_t>(maxBytes, 1);
    std::string_view piece;
    while (chunk.size() < maxBytes && NextPiece(piece, maxBytes - chunk.size()))
        chunk.append(piece);
    return !chunk.empty();
}

bool CTextSerializer::WriteTo(CFile& file)
{
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    auto flush = [&]()
    {
        bool ok = used == 0 || file.WriteAll(buffer.get(), used);
        used = 0;
        return ok;
    };
    std::string_view piece;
    for (;;)
    {
        // A line of its own and its ending go straight into the buffer: after many edits,
        // or in another style than loaded, that is every line.
        if (m_nOffset == 0 && m_nLine <= m_nLast && !InRun())
        {
            const auto length = static_cast<std::size_t>(m_lines.Length(m_nLine));
            if (length < kDirectWrite)
            {
                if (!buffer)
                    buffer.reset(new char[kWriteBuffer]);
                if (length + m_eol.size() > kWriteBuffer - used && !flush())
                    return false;
                std::memcpy(buffer.get() + used, m_lines.Chars(m_nLine), length);
                used += length;
                if (HasEnding(m_nLine))
                    for (char c : m_eol)
                        buffer[used++] = c;
                ++m_nLine;
                continue;
            }
        }
        if (!NextPiece(piece))
            break;
        // Long pieces (mostly runs of loaded lines) go out as they lie; short ones gather.
        if (piece.size() >= kDirectWrite)
        {
            if (!flush() || !file.WriteAll(piece.data(), piece.size()))
                return false;
            continue;
        }
        if (!buffer)
            buffer.reset(new char[kWriteBuffer]);
        if (piece.size() > kWriteBuffer - used && !flush())
            return false;
        std::memcpy(buffer.get() + used, piece.data(), piece.size());
        used += piece.size();
    }
    return flush();
}
