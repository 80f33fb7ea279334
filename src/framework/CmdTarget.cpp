/*
 * Looks up the handler for an id and code, then runs it or just reports it. FindMessageEntry
 * starts at the map GetMessageMap returns and climbs through the base maps, so a derived class's
 * entry hides its base's.
 */
#include "framework/CmdTarget.h"

#include "framework/CmdUI.h"

namespace
{
// The null thunk ends the scan in FindMessageEntry.
constexpr CMsgMapEntry kNoEntries[] = {{0, 0, 0, nullptr}};
constexpr CMessageMap kRootMap = {nullptr, kNoEntries};
} // namespace

const CMessageMap* CCmdTarget::GetThisMessageMap()
{
    return &kRootMap;
}

const CMessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const CMsgMapEntry* CCmdTarget::FindMessageEntry(UINT nID, UINT nCode) const
{
    for (const CMessageMap* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    {
        for (const CMsgMapEntry* e = map->pEntries; e->pfnThunk; ++e)
            if (e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, CmdHandlerInfo* pInfo)
{
    if (nCode == CN_UPDATE_COMMAND_UI && !pCmdUI && !pInfo)
        return false;
    const CMsgMapEntry* entry = FindMessageEntry(nID, nCode);
    if (!entry)
        return false;
    if (pInfo)
    {
        pInfo->pTarget = this;
        return true;
    }
    if (nCode == CN_UPDATE_COMMAND_UI)
    {
        // Cleared first, so a handler has to set it again to pass the query on to the next target.
        pCmdUI->m_bContinueRouting = false;
        entry->pfnThunk(this, nID, pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    return entry->pfnThunk(this, nID, pCmdUI);
}
