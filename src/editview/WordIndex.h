#pragma once
// The words of one text as Complete Word offers them, with the lines each is on, read a slice
// of lines at a time when the program is idle. A word of word characters (a package name with
// its "::" included) is kept as it is; after a sigil with it ("$name", "@list", "%hash", and
// "$list[" / "$hash{" for an element written with "$"), and after "->" as "->name", the
// method. Words starting with a digit are numbers and are left out.

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "textview/CharStep.h"

class CTextBuffer;

// Calls add(word) for each word of the line, sigils and "->" included as above.
template <typename Add>
void ForEachCompletionWord(const CCharStep& step, const char* chars, int length, Add&& add);

class CWordIndex
{
public:
    // The text changed: it is read again from its start. Until that reading is complete the
    // words read before stay offered.
    void Restart();
    bool NeedsReading() const { return m_bReading; }
    using Clock = std::chrono::steady_clock;
    // Reads at most maxLines further lines, and fewer once `deadline` has passed (it looks at
    // the clock every few hundred lines); answers how many it read. The first step after a
    // restart forgets the stale reading a part at a time within the same deadline.
    int Step(const CTextBuffer& text, int maxLines,
             Clock::time_point deadline = Clock::time_point::max());

    // Every word that starts with prefix and is longer, with its distance in lines from
    // `line` to its nearest occurrence (INT_MAX for a line of -1). An occurrence on `line`
    // itself counts only where onLine(word) says so: the word being typed there is no
    // candidate, though the reading may have seen it.
    template <typename OnLine>
    void Find(std::string_view prefix, int line, std::vector<std::pair<std::string, int>>& out,
              OnLine&& onLine) const;
    std::size_t WordCount() const { return m_words.size(); }

private:
    struct Entry
    {
        std::string word;
        std::vector<int> lines; // ascending
    };
    // Looked up by the word's bytes in the line, without making a string of them each time.
    struct WordHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const
        {
            return std::hash<std::string_view>{}(word);
        }
    };
    std::vector<Entry> m_words; // by word
    // The reading in progress, in memory of its own: its many small words and lists would
    // otherwise be scattered over the program's heap at every restart, and every larger
    // allocation after (a paint's among them) would be slow to serve until they are sorted.
    struct SReading
    {
        std::pmr::unsynchronized_pool_resource memory;
        std::pmr::unordered_map<std::pmr::string, std::pmr::vector<int>, WordHash, std::equal_to<>>
            words{&memory};
    };
    std::unique_ptr<SReading> m_pReading;
    int m_nNextLine = 0;
    bool m_bReading = true;
    bool m_bRestart = false;    // the reading so far is stale: the next step starts afresh
    bool m_bForgetting = false; // the stale reading's words are being freed
};

// ---- inline ----

template <typename OnLine>
void CWordIndex::Find(std::string_view prefix, int line,
                      std::vector<std::pair<std::string, int>>& out, OnLine&& onLine) const
{
    auto it = std::lower_bound(m_words.begin(), m_words.end(), prefix,
                               [](const Entry& e, std::string_view p)
                               { return std::string_view(e.word) < p; });
    for (; it != m_words.end() && it->word.compare(0, prefix.size(), prefix) == 0; ++it)
    {
        if (it->word.size() == prefix.size())
            continue;
        if (line < 0)
        {
            out.emplace_back(it->word, INT_MAX);
            continue;
        }
        // The nearest occurrence: the first line at or after `line`, or the one before it.
        int distance = INT_MAX;
        auto at = std::lower_bound(it->lines.begin(), it->lines.end(), line);
        const auto before = at;
        if (at != it->lines.end() && *at == line && !onLine(it->word))
            ++at;
        if (at != it->lines.end())
            distance = *at - line;
        if (before != it->lines.begin())
            distance = std::min(distance, line - *(before - 1));
        if (distance != INT_MAX)
            out.emplace_back(it->word, distance);
    }
}

namespace word_index_detail
{
inline bool IsSigil(char c)
{
    return c == '$' || c == '@' || c == '%';
}
} // namespace word_index_detail

template <typename Add>
void ForEachCompletionWord(const CCharStep& step, const char* chars, int length, Add&& add)
{
    using word_index_detail::IsSigil;
    std::string word;
    int i = 0;
    while (i < length)
    {
        if (!step.IsWordCharAt(chars, length, i))
        {
            i = step.Next(chars, length, i);
            continue;
        }
        const int start = i;
        // A run of word characters, "::" inside it joining package names.
        for (;;)
        {
            while (i < length && step.IsWordCharAt(chars, length, i))
                i = step.Next(chars, length, i);
            if (i + 2 < length && chars[i] == ':' && chars[i + 1] == ':' &&
                step.IsWordCharAt(chars, length, i + 2))
            {
                i += 2;
                continue;
            }
            break;
        }
        if (chars[start] >= '0' && chars[start] <= '9')
            continue;
        const std::string_view name(chars + start, static_cast<std::size_t>(i - start));
        if (start > 0 && IsSigil(chars[start - 1]))
        {
            word.assign(1, chars[start - 1]);
            word += name;
            add(std::string_view(word));
            if (chars[start - 1] == '$' && i < length && (chars[i] == '[' || chars[i] == '{'))
            {
                word += chars[i];
                add(std::string_view(word));
            }
            continue;
        }
        if (start >= 2 && chars[start - 2] == '-' && chars[start - 1] == '>')
        {
            word.assign("->");
            word += name;
            add(std::string_view(word));
        }
        if (name.size() >= 2)
            add(name);
    }
}
