#pragma once
// The help window for tests: every file shown is recorded; the answer is scripted per file,
// else success for a file that exists and SE_ERR_FNF for one that does not.

#include <map>
#include <string>
#include <vector>

#include "platform/HelpWindow.h"

class CRecordedHelpWindows final : public IHelpWindows
{
public:
    int ShowHelpWindow(const std::string& path) override;
    int ShowHelpPage(const std::string& path) override;
    void SetMissingPageHandler(std::function<void(const std::string& path)> handler) override
    {
        m_onMissingPage = std::move(handler);
    }

    std::vector<std::string> m_pages; // ShowHelpPage's, in order
    std::function<void(const std::string& path)> m_onMissingPage;
    std::map<std::string, int> m_results;
    std::vector<std::string> m_shown;
};
