#include "platform/headless/HeadlessCommonDialogs.h"

bool CScriptedCommonDialogs::RunFileDialog(const FileDialogRequest& request, std::string& path,
                                           int& nFilterIndex)
{
    m_fileShown.push_back(request);
    if (m_files.empty())
        return false;
    const FileAnswer answer = m_files.front();
    m_files.pop_front();
    path = answer.path;
    if (answer.nFilter >= 0)
        nFilterIndex = answer.nFilter;
    return !path.empty();
}

bool CScriptedCommonDialogs::RunFontDialog(LOGFONT& font, bool bFixedPitchOnly)
{
    m_fontShown.push_back({font, bFixedPitchOnly});
    if (m_fonts.empty())
        return false;
    const FontAnswer answer = m_fonts.front();
    m_fonts.pop_front();
    if (answer.bOk)
        font = answer.font;
    return answer.bOk;
}
