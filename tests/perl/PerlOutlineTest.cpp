// The outline kept up to date edit by edit: after random insertions and deletions of lines,
// of text within lines, of POD, here-documents, strings and subs, it is the outline a view
// reading the whole text afresh makes, and an update reads only near what changed.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "perl/PerlView.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"

namespace
{
struct CViewOn
{
    CPerlView view;
    CHeadlessWindowHost host{640, 480};
    explicit CViewOn(CTextBuffer& buffer)
    {
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
    }
    ~CViewOn() { view.DetachBuffer(); }
};

const char* const kPieces[] = {
    "sub alpha { 1 }",
    "package Beta::Gamma;",
    "my $s = \"open string",
    "closing\";",
    "=head1 NAME",
    "=cut",
    "print <<END;",
    "sub not_here {",
    "END",
    "# sub in_comment {",
    "    return 42;",
    "}",
    "my $x = 'sub quoted';",
    "__END__",
    "sub",
    "package",
    "",
};
} // namespace

TEST(PerlOutline, KeptUpToDateEqualsAFreshReadingAfterRandomEdits)
{
    CHeadlessServicesScope services;
    CTextBuffer buffer;
    buffer.CreateEmpty(CrlfDos);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(kPieces[i % 4 == 0 ? 0 : (i * 7) % 3 == 0 ? 1 : 10]) + "\r\n";
    int endLine = 0;
    int endChar = 0;
    buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
    CViewOn kept(buffer);
    ASSERT_FALSE(kept.view.GetOutline().empty());

    std::mt19937 rng(7);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round)
    {
        const int lines = buffer.GetLineCount();
        const int line = pick(lines);
        switch (pick(4))
        {
        case 0: // whole lines in
        {
            std::string added;
            for (int k = pick(3) + 1; k > 0; --k)
                added += std::string(kPieces[pick(static_cast<int>(std::size(kPieces)))]) + "\r\n";
            buffer.InsertTextNoUndo(nullptr, line, 0, added.c_str(), endLine, endChar);
            break;
        }
        case 1: // lines out, joining the ends
        {
            const int last = std::min(lines - 1, line + pick(4));
            buffer.DeleteTextNoUndo(nullptr, line, 0, last, buffer.GetLineLength(last));
            break;
        }
        case 2: // text within a line
        {
            const int at = pick(buffer.GetLineLength(line) + 1);
            const char* const bits[] = {"x", "sub ", "\"", "#", "'", " q{", "}"};
            buffer.InsertTextNoUndo(nullptr, line, at, bits[pick(7)], endLine, endChar);
            break;
        }
        default: // characters out of a line
        {
            const int length = buffer.GetLineLength(line);
            if (length == 0)
                break;
            const int at = pick(length);
            buffer.DeleteTextNoUndo(nullptr, line, at, line, std::min(length, at + 1 + pick(4)));
            break;
        }
        }
        // Checked after single edits and after runs of edits between two updates.
        if (pick(3) == 0)
            continue;
        CViewOn fresh(buffer);
        ASSERT_EQ(kept.view.GetOutline(), fresh.view.GetOutline()) << "round " << round;
    }

    // One character typed in the middle of a long text reads a few lines, not the text.
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many +=
            std::string(i % 50 == 0 ? "sub s" + std::to_string(i) + " { }" : "my $v = 1;") + "\r\n";
    buffer.DeleteTextNoUndo(nullptr, 0, 0, buffer.GetLineCount() - 1,
                            buffer.GetLineLength(buffer.GetLineCount() - 1));
    buffer.InsertTextNoUndo(nullptr, 0, 0, many.c_str(), endLine, endChar);
    ASSERT_EQ(kept.view.GetOutline().size(), 100u);
    const int reads = kept.view.GetOutlineLinesRead();
    buffer.InsertTextNoUndo(nullptr, 2501, 0, "x", endLine, endChar);
    ASSERT_EQ(kept.view.GetOutline().size(), 100u);
    EXPECT_LE(kept.view.GetOutlineLinesRead() - reads, 2);
    EXPECT_EQ(kept.view.GetOutline()[50].line, 2500);
    EXPECT_EQ(kept.view.GetOutline()[50].name, "s2500");
}
