#pragma once
// Links for tests: records which controls were dressed as links and lets the test follow
// one as a click would.

#include <functional>
#include <map>
#include <string>

#include "framework/HyperLink.h"

class CRecordedHyperLinks final : public IHyperLinks
{
public:
    void ShowAsLink(IDialogHost& host, int id, const std::string& url,
                    std::function<void()> onFollow) override;

    // The address control id was last dressed with; empty for none.
    std::string UrlOf(int id) const;
    // Clicks the link of control id; false when it is none.
    bool Follow(int id);

private:
    struct Link
    {
        std::string url;
        std::function<void()> onFollow;
    };
    std::map<int, Link> m_links;
};
