/*
 * Plays the user's part from one queue per kind of dialog, so the order of answers matters within
 * a kind but not between kinds. Each call is logged or counted before its queue is looked at, so
 * dialogs cancelled for want of an answer show up as well.
 */
#include "platform/headless/HeadlessCommonDialogs.h"

bool CScriptedCommonDialogs::RunFileDialog(const FileDialogRequest& request, std::string& path,
                                           int& nFilterIndex)
{
    m_fileShown.push_back(request);
    if (m_files.empty())
        return false;
    // Copied, since pop_front destroys the queued element.
    const FileAnswer answer = m_files.front();
    m_files.pop_front();
    path = answer.path;
    // A negative nFilter keeps the index the caller passed in.
    if (answer.nFilter >= 0)
        nFilterIndex = answer.nFilter;
    return !path.empty();
}

bool CScriptedCommonDialogs::RunFontDialog(LOGFONT& font, bool bFixedPitchOnly)
{
    // Stored before font is overwritten, so the log shows what the dialog opened with.
    m_fontShown.push_back({font, bFixedPitchOnly});
    if (m_fonts.empty())
        return false;
    const FontAnswer answer = m_fonts.front();
    m_fonts.pop_front();
    if (answer.bOk)
        font = answer.font;
    return answer.bOk;
}

int CScriptedCommonDialogs::RunListDialog(const std::string& title, const std::string& prompt,
                                          const std::vector<std::string>& items, int selected)
{
    (void)prompt;
    m_listShown.push_back({title, items, selected});
    if (m_listChoices.empty())
        return -1;
    const int index = m_listChoices.front();
    m_listChoices.pop_front();
    return index;
}

bool CScriptedCommonDialogs::RunFolderDialog(const std::string& title,
                                             const std::string& initialDir, std::string& folder)
{
    (void)title;
    (void)initialDir;
    ++m_nFolderShown;
    if (m_folders.empty())
        return false;
    folder = m_folders.front();
    m_folders.pop_front();
    return !folder.empty();
}
