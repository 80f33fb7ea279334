/*
 * Keeps one link per control id in a map; dressing an id again replaces both its address and its
 * callback.
 */
#include "platform/headless/HeadlessHyperLink.h"

void CRecordedHyperLinks::ShowAsLink(IDialogHost& host, int id, const std::string& url,
                                     std::function<void()> onFollow)
{
    (void)host;
    m_links[id] = Link{url, std::move(onFollow)};
}

std::string CRecordedHyperLinks::UrlOf(int id) const
{
    auto found = m_links.find(id);
    return found == m_links.end() ? std::string() : found->second.url;
}

bool CRecordedHyperLinks::Follow(int id)
{
    auto found = m_links.find(id);
    if (found == m_links.end() || !found->second.onFollow)
        return false;
    // A copy, because the callback may dress this id again and so replace the stored function
    // while it runs.
    const std::function<void()> follow = found->second.onFollow;
    follow();
    return true;
}
