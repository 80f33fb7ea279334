// Random edits, undo, redo, saves and reloads against a model: the text as a vector of
// lines, and the history as the list of texts between its groups.

#include "textbuffer/TextBuffer.h"

#include <chrono>
#include <deque>
#include <iostream>
#include <random>

#include "BufferTestSupport.h"

using Lines = std::vector<std::string>;

namespace
{
// Cuts inserted text as the buffer is expected to: CR and CR LF end a line, while a lone LF stays
// in it. "a\r\nb\nc" gives "a" and "b\nc". There is at least one part, even for empty text, and
// callers rely on that.
Lines SplitInserted(const std::string& text)
{
    Lines parts(1);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r')
        {
            parts.back() += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        parts.emplace_back();
    }
    return parts;
}

// The tail is cut off first and put back after the last part: "X\rY" at character 2 of "abcd"
// gives "abX" and "Ycd". With a single part the last line is the first, so the tail returns to the
// same line.
void ModelInsert(Lines& t, TextPos at, const std::string& text)
{
    std::string tail = t[at.y].substr(at.x);
    t[at.y].resize(at.x);
    Lines parts = SplitInserted(text);
    t[at.y] += parts[0];
    t.insert(t.begin() + at.y + 1, parts.begin() + 1, parts.end());
    t[at.y + parts.size() - 1] += tail;
}

// Needs s at or before e. The joined line is built before it is assigned, so both may lie on one
// line, and then the erase covers nothing.
void ModelDelete(Lines& t, TextPos s, TextPos e)
{
    t[s.y] = t[s.y].substr(0, s.x) + t[e.y].substr(e.x);
    t.erase(t.begin() + s.y + 1, t.begin() + e.y + 1);
}

// Drives the buffer and the model with the same random steps and compares them after each.
// m_states always has one entry more than m_groups, and m_nPos is the index of the current text,
// so undo and redo only move that index.
class CModelRun
{
public:
    CModelRun(unsigned seed, const std::string& folder) : m_rng(seed), m_strFile(folder + "/m")
    {
        m_b.AttachView(&m_view);
    }
    // The view is detached while both members still exist; it is declared after the buffer it
    // points to and so is destroyed before it.
    ~CModelRun() { m_b.DetachView(&m_view); }
    CModelRun(const CModelRun&) = delete;
    CModelRun& operator=(const CModelRun&) = delete;

    void Run(int steps)
    {
        StartFromRandomFile();
        for (int step = 0; step < steps; ++step)
        {
            SCOPED_TRACE("step " + std::to_string(step));
            Step();
            Check();
            // A fatal assertion leaves only the function it stands in, so the run has to ask for
            // failures itself. Going on would report the same mismatch at each later step.
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
                return;
        }
    }

private:
    unsigned Pick(unsigned n) { return m_rng() % n; }

    void StartFromRandomFile()
    {
        const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\0', 'c'};
        std::string bytes(Pick(200), 'x');
        for (char& c : bytes)
            c = alphabet[Pick(sizeof(alphabet))];
        WriteBytes(m_strFile, bytes);
        // The cast to int comes before the subtraction because Pick returns an unsigned value, and
        // 0 - 1 would wrap. The styles tried run from -1 to 2.
        ASSERT_TRUE(
            m_b.LoadFile(m_strFile.c_str(), static_cast<CrlfStyle>(static_cast<int>(Pick(4)) - 1)));
        ResetModel(ReferenceLines(bytes, m_b.GetLineEndingStyle()));
    }

    void ResetModel(const Lines& text)
    {
        // A load sets the undo limit back to its default, so the small limit must be set again
        // after each one.
        m_b.SetUndoLimit(kLimit);
        m_states.assign(1, text);
        m_groups.clear();
        m_nPos = 0;
        m_nSaved = 0;
        m_saved = text;
    }

    const Lines& Text() const { return m_states[m_nPos]; }

    TextPos RandomPos()
    {
        const Lines& t = Text();
        int line = static_cast<int>(Pick(static_cast<unsigned>(t.size())));
        // The + 1 lets the position fall after the last character, and makes an empty line valid
        // by giving Pick a range of 1 and not 0.
        return TextPos(static_cast<int>(Pick(static_cast<unsigned>(t[line].size()) + 1)), line);
    }

    std::string RandomText()
    {
        static const char* const pieces[] = {"a", "b", " ", "\r", "\n", "\r\n", "xyz", "\t"};
        std::string s;
        for (unsigned n = Pick(5); n > 0; --n)
            s += pieces[Pick(8)];
        return s;
    }

    // Mirrors the history's bookkeeping for one pushed record.
    void ModelPush(const Lines& after, bool newGroup)
    {
        if (m_nPos < m_groups.size())
        {
            // A new edit discards the texts that could be redone. If the saved text is among them,
            // no undo or redo leads back to it.
            if (m_nSaved > static_cast<int>(m_nPos))
                m_nSaved = -1;
            m_groups.resize(m_nPos);
            m_states.resize(m_nPos + 1);
        }
        int records = 0;
        for (int g : m_groups)
            records += g;
        // A full history loses its oldest group whole, however many records that has. Groups of 3,
        // 4 and 5 records reach the limit of 12, so the 3 go, and each index drops by one; a saved
        // index of 0 becomes -1, unreachable.
        if (records >= kLimit)
        {
            m_groups.pop_front();
            m_states.pop_front();
            --m_nPos;
            if (m_nSaved >= 0)
                --m_nSaved;
        }
        if (newGroup || m_groups.empty())
        {
            m_groups.push_back(1);
            m_states.push_back(after);
            ++m_nPos;
        }
        else
        {
            ++m_groups.back();
            m_states.back() = after;
            if (m_nSaved == static_cast<int>(m_nPos))
                m_nSaved = -1; // the saved text now lies inside a group
        }
    }

    // One recording insertion or deletion; newGroup tells whether it starts a group.
    void Edit(bool newGroup)
    {
        Lines t = Text();
        int endLine, endChar;
        if (Pick(2))
        {
            TextPos at = RandomPos();
            std::string text = RandomText();
            ASSERT_TRUE(m_b.InsertText(&m_view, at.y, at.x, text.c_str(), endLine, endChar,
                                       static_cast<EditAction>(Pick(11))));
            ModelInsert(t, at, text);
            Lines parts = SplitInserted(text);
            int lastLine = at.y + static_cast<int>(parts.size()) - 1;
            // When the text stays on one line the end counts from the insertion point: "xyz" at
            // character 2 ends at 5, but "a\rxyz" ends at 3 on the next line.
            int lastChar = static_cast<int>(parts.back().size()) + (parts.size() == 1 ? at.x : 0);
            ASSERT_EQ(TextPos(endChar, endLine), TextPos(lastChar, lastLine));
        }
        else
        {
            TextPos s = RandomPos(), e = RandomPos();
            if (e.y < s.y || (e.y == s.y && e.x < s.x))
                std::swap(s, e);
            ASSERT_TRUE(m_b.DeleteText(&m_view, s.y, s.x, e.y, e.x, EditDelete));
            ModelDelete(t, s, e);
        }
        // Runs for an empty insertion or an empty deletion too: the model counts these as records
        // like any other.
        ModelPush(t, newGroup);
    }

    void Step()
    {
        TextPos caret;
        switch (Pick(12))
        {
        case 0:
        case 1:
        case 2:
            Edit(true);
            break;
        case 3:
        case 4:
        {
            // An explicit group, sometimes merged into the one before; merged groups stay
            // well below the limit so that the model can follow every drop.
            bool merge = Pick(2) && m_nPos > 0 && m_groups[m_nPos - 1] < kLimit / 2 - 3;
            m_b.OpenUndoGroup(merge);
            for (unsigned n = 1 + Pick(3), i = 0; i < n; ++i)
            {
                // Only the first edit of a group that isn't merged starts a new entry; the others
                // add to the last one.
                Edit(i == 0 && !merge);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            m_b.CloseUndoGroup(Pick(2) ? &m_view : nullptr);
            break;
        }
        case 5:
        case 6:
        case 7:
            if (m_b.CanUndo())
            {
                ASSERT_TRUE(m_b.Undo(caret));
                --m_nPos;
            }
            break;
        case 8:
        case 9:
            if (m_b.CanRedo())
            {
                ASSERT_TRUE(m_b.Redo(caret));
                ++m_nPos;
            }
            break;
        case 10:
            ASSERT_TRUE(m_b.SaveFile(m_strFile.c_str()));
            // Later edits may shift or lose this index, but m_saved keeps the text that the file
            // holds.
            m_nSaved = static_cast<int>(m_nPos);
            m_saved = Text();
            break;
        case 11:
            if (Pick(4) == 0)
            {
                // The file holds the saved lines joined by the style's line ending; lines
                // that hold that ending themselves come back cut there.
                CrlfStyle style = m_b.GetLineEndingStyle();
                std::string eol = style == CrlfDos ? "\r\n" : style == CrlfUnix ? "\n" : "\r";
                std::string bytes = ReadBytes(m_strFile), joined;
                for (std::size_t i = 0; i < m_saved.size(); ++i)
                    joined += m_saved[i] + (i + 1 < m_saved.size() ? eol : "");
                ASSERT_EQ(bytes, joined);
                ASSERT_TRUE(m_b.LoadFile(m_strFile.c_str(), style));
                // The model starts again from the bytes and not from m_saved, as the two can
                // differ: under LF style a line "a\nb" made by an insertion is saved as it is and
                // comes back as two lines.
                ResetModel(ReferenceLines(bytes, style));
            }
            break;
        }
    }

    void Check()
    {
        ASSERT_EQ(LinesOf(m_b), Text());
        ASSERT_TRUE(m_b.CheckInvariants());
        EXPECT_EQ(m_b.CanUndo(), m_nPos > 0);
        EXPECT_EQ(m_b.CanRedo(), m_nPos < m_groups.size());
        // Being modified depends on the place in the history, not on comparing texts: typing a
        // letter and deleting it again still counts as modified, while undoing back to the saved
        // place does not.
        EXPECT_EQ(m_b.IsModified(), m_nSaved != static_cast<int>(m_nPos));
        if (!m_b.IsModified())
        {
            EXPECT_EQ(Text(), m_saved);
        }
    }

    // Low enough that 300 steps fill the history again and again, so dropping old groups is tested
    // and not just growth.
    static constexpr int kLimit = 12;
    std::mt19937 m_rng;
    std::string m_strFile;
    CTestBuffer m_b;
    CRecordingView m_view{&m_b};
    std::deque<Lines> m_states; // text after each group; m_states[0] before the first
    std::deque<int> m_groups;   // records per group
    std::size_t m_nPos = 0;
    int m_nSaved = 0; // index of the saved text in m_states, -1 when unreachable
    Lines m_saved;
};
} // namespace

TEST(TextBufferModel, RandomEditsUndoAndRedoMatchTheModel)
{
    const unsigned base = RandomSeedBase();
    CScratchFolder dir;
    for (unsigned run = 0; run < 40; ++run)
    {
        SCOPED_TRACE("TARNEL_SEED=" + std::to_string(base) + " run " + std::to_string(run));
        // Each run has its own seed, base + run, so the two numbers in the trace are enough to
        // repeat a failing run alone.
        CModelRun model(base + run, dir.Root());
        model.Run(300);
        if (HasFailure())
            return;
    }
}
