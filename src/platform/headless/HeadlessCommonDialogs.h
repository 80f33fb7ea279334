#pragma once
// Common dialogs for tests: each dialog takes the next scripted answer of its kind and is
// recorded. A dialog with no scripted answer is cancelled.

#include <deque>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"

struct ShownFontDialog
{
    LOGFONT initial;
    bool bFixedPitchOnly;
};

class CScriptedCommonDialogs final : public ICommonDialogs
{
public:
    bool RunFileDialog(const FileDialogRequest& request, std::string& path,
                       int& nFilterIndex) override;
    bool RunFontDialog(LOGFONT& font, bool bFixedPitchOnly) override;
    int RunListDialog(const std::string& title, const std::string& prompt,
                      const std::vector<std::string>& items, int selected) override;
    bool RunFolderDialog(const std::string& title, const std::string& initialDir,
                         std::string& folder) override;

    // The next folder dialog confirms folder; an empty one cancels it.
    void QueueFolder(const std::string& folder) { m_folders.push_back(folder); }
    int FolderDialogCount() const { return m_nFolderShown; }

    // The next file dialog confirms path, with filter nFilter chosen (-1: the one it opened
    // on); an empty path cancels it.
    void QueueFile(const std::string& path, int nFilter = -1)
    {
        m_files.push_back({path, nFilter});
    }
    void QueueFileCancel() { m_files.push_back({std::string(), -1}); }
    // The next font dialog confirms font, or is cancelled.
    void QueueFont(const LOGFONT& font) { m_fonts.push_back({true, font}); }
    void QueueFontCancel() { m_fonts.push_back({false, LOGFONT()}); }

    // The next list dialog confirms item `index` (-1 cancels it).
    void QueueListChoice(int index) { m_listChoices.push_back(index); }
    struct ShownList
    {
        std::string title;
        std::vector<std::string> items;
        int selected;
    };
    const std::vector<ShownList>& ListDialogs() const { return m_listShown; }

    const std::vector<FileDialogRequest>& FileDialogs() const { return m_fileShown; }
    const std::vector<ShownFontDialog>& FontDialogs() const { return m_fontShown; }

private:
    struct FontAnswer
    {
        bool bOk;
        LOGFONT font;
    };
    struct FileAnswer
    {
        std::string path;
        int nFilter;
    };
    std::deque<FileAnswer> m_files;
    std::deque<FontAnswer> m_fonts;
    std::vector<FileDialogRequest> m_fileShown;
    std::vector<ShownFontDialog> m_fontShown;
    std::deque<int> m_listChoices;
    std::deque<std::string> m_folders;
    int m_nFolderShown = 0;
    std::vector<ShownList> m_listShown;
};
