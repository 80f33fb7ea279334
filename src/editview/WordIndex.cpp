#include "editview/WordIndex.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "textbuffer/TextBuffer.h"

void CWordIndex::Restart()
{
    // Called at every change: what was read so far goes at the next step, when the program is
    // idle, not on the way from the key to the screen.
    m_bRestart = true;
    m_bReading = true;
}

int CWordIndex::Step(const CTextBuffer& text, int maxLines, Clock::time_point deadline)
{
    // Lines and stale words handled between two looks at the clock.
    constexpr int kLinesPerLook = 256;
    constexpr int kWordsPerLook = 4096;
    if (!m_bReading)
        return 0;
    if (m_bRestart)
    {
        m_nNextLine = 0;
        m_bRestart = false;
        m_bForgetting = true;
    }
    // A long reading holds many words, and freeing them all at once would hold up the next
    // key: they go a part at a time, and the reading starts again once they are gone.
    while (m_bForgetting && m_pReading)
    {
        auto& stale = m_pReading->words;
        auto it = stale.begin();
        for (int i = 0; i < kWordsPerLook && it != stale.end(); ++i)
            it = stale.erase(it);
        if (stale.empty())
            m_pReading.reset(); // its memory goes back in a few large pieces
        else if (Clock::now() >= deadline)
            return 0;
    }
    m_bForgetting = false;
    if (!m_pReading)
        m_pReading = std::make_unique<SReading>();
    auto& reading = m_pReading->words;
    const CCharStep step(text.GetEncoding());
    const int count = text.GetLineCount();
    int end = static_cast<int>(
        std::min<long long>(count, static_cast<long long>(m_nNextLine) + std::max(maxLines, 1)));
    for (int line = m_nNextLine; line < end; ++line)
    {
        ForEachCompletionWord(step, text.GetLineChars(line), text.GetLineLength(line),
                              [&](std::string_view word)
                              {
                                  auto found = reading.find(word);
                                  if (found == reading.end())
                                      found = reading
                                                  .emplace(std::piecewise_construct,
                                                           std::forward_as_tuple(word),
                                                           std::forward_as_tuple())
                                                  .first;
                                  std::pmr::vector<int>& lines = found->second;
                                  if (lines.empty() || lines.back() != line)
                                      lines.push_back(line);
                              });
        if ((line - m_nNextLine) % kLinesPerLook == kLinesPerLook - 1 && Clock::now() >= deadline)
            end = line + 1;
    }
    const int read = end - m_nNextLine;
    m_nNextLine = end;
    if (m_nNextLine >= count)
    {
        // The reading is complete: it replaces what was offered.
        m_words.clear();
        m_words.reserve(reading.size());
        for (auto& [word, lines] : reading)
            m_words.push_back({std::string(word), std::vector<int>(lines.begin(), lines.end())});
        std::sort(m_words.begin(), m_words.end(),
                  [](const Entry& a, const Entry& b) { return a.word < b.word; });
        m_pReading.reset();
        m_bReading = false;
    }
    return read;
}
