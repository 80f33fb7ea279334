// The plain viewer: shows one file in Perl colours in one window. The application shell
// replaces it.

#include <cstdio>
#include <memory>
#include <string>

#include "perl/PerlParser.h"
#include "platform/ViewerApp.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
// A text view that owns its buffer and colours it as Perl.
class CPlainPerlView final : public CTextView
{
public:
    ~CPlainPerlView() override { DetachBuffer(); }

    CTextBuffer& Buffer() { return m_buffer; }

    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
    CTextBuffer* FindTextBuffer() override { return &m_buffer; }

private:
    CTextBuffer m_buffer;
};

std::unique_ptr<CView> MakeView(int argc, char** argv, std::string& title)
{
    auto view = std::make_unique<CPlainPerlView>();
    title = "Tarnel";
    if (argc > 1)
    {
        const std::string path = argv[1];
        const std::size_t slash = path.find_last_of('/');
        title = slash == std::string::npos ? path : path.substr(slash + 1);
        if (view->Buffer().LoadFile(path.c_str()))
            return view;
        std::fprintf(stderr, "tarnel: cannot open %s\n", path.c_str());
    }
    view->Buffer().CreateEmpty(CrlfDos);
    return view;
}
} // namespace

int main(int argc, char** argv)
{
    return RunViewerApp(argc, argv, &MakeView, 1000, 700);
}
