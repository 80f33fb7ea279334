#pragma once
// Base of every object that can answer commands, and the static message maps that say how.
//
// A class lists its handlers in a table (BEGIN_MESSAGE_MAP … END_MESSAGE_MAP in its .cpp,
// DECLARE_MESSAGE_MAP() in its class); each table chains to its base class's table, so a
// derived class answers everything its base answers and overrides an entry by listing the
// same id itself. Entries are searched from the most derived table outward, in listed order.

#include <cstddef>

#include "platform/Types.h"

class CCmdTarget;
class CCmdUI;

// Notification codes. A plain command (menu, key, toolbar) and a button click share code 0,
// as the OK and Cancel buttons of a dialog are commands IDOK and IDCANCEL.
constexpr UINT CN_COMMAND = 0;
constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFFu;
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_CHANGE = 0x0300;

// One table row: notification code, id range and the handler, wrapped in a thunk that knows
// the handler's signature. The thunk answers whether the command was handled.
struct CMsgMapEntry
{
    UINT nCode;
    UINT nID;
    UINT nLastID;
    bool (*pfnThunk)(CCmdTarget* target, UINT id, CCmdUI* ui);
};

struct CMessageMap
{
    const CMessageMap* (*pfnGetBaseMap)(); // null for the root (CCmdTarget's empty map)
    const CMsgMapEntry* pEntries;          // ends with an entry whose thunk is null
};

// Filled by a probing OnCmdMsg: the target whose table has the handler.
struct CmdHandlerInfo
{
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget
{
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Looks up (nID, nCode) in this object's tables. With pInfo it only probes: it answers
    // whether a handler exists and calls nothing. Otherwise it calls the handler and answers
    // whether it handled the message: an update handler that calls ContinueRouting, or an
    // ON_COMMAND_EX handler that returns false, lets the search go on to the next target.
    // pCmdUI is required for CN_UPDATE_COMMAND_UI and ignored otherwise.
    virtual bool OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, CmdHandlerInfo* pInfo);

    // The handler entry for (nID, nCode), or null.
    const CMsgMapEntry* FindMessageEntry(UINT nID, UINT nCode) const;

protected:
    static const CMessageMap* GetThisMessageMap();
    virtual const CMessageMap* GetMessageMap() const;
};

namespace msgmap_detail
{
template <class F> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)>
{
    using Class = C;
};

template <auto F> bool CommandThunk(CCmdTarget* t, UINT, CCmdUI*)
{
    using C = typename MemberOf<decltype(F)>::Class;
    (static_cast<C*>(t)->*F)();
    return true;
}

template <auto F> bool CommandRangeThunk(CCmdTarget* t, UINT id, CCmdUI*)
{
    using C = typename MemberOf<decltype(F)>::Class;
    (static_cast<C*>(t)->*F)(id);
    return true;
}

template <auto F> bool CommandExThunk(CCmdTarget* t, UINT id, CCmdUI*)
{
    using C = typename MemberOf<decltype(F)>::Class;
    return (static_cast<C*>(t)->*F)(id);
}

template <auto F> bool UpdateThunk(CCmdTarget* t, UINT, CCmdUI* ui)
{
    using C = typename MemberOf<decltype(F)>::Class;
    (static_cast<C*>(t)->*F)(ui);
    return true;
}
} // namespace msgmap_detail

// In the class body. Leaves the access at protected.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const CMessageMap* GetThisMessageMap();                                                 \
    const CMessageMap* GetMessageMap() const override;

// In the class's .cpp, at namespace scope.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const CMessageMap* theClass::GetMessageMap() const                                             \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const CMessageMap* theClass::GetThisMessageMap()                                               \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static constexpr CMsgMapEntry s_entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, nullptr                                                                           \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static constexpr CMessageMap s_map = {&TheBaseClass::GetThisMessageMap, s_entries};            \
    return &s_map;                                                                                 \
    }

// void fn()
#define ON_COMMAND(id, fn)                                                                         \
    {CN_COMMAND, UINT(id), UINT(id), &msgmap_detail::CommandThunk<&ThisClass::fn>},
// void fn(UINT id)
#define ON_COMMAND_RANGE(first, last, fn)                                                          \
    {CN_COMMAND, UINT(first), UINT(last), &msgmap_detail::CommandRangeThunk<&ThisClass::fn>},
// bool fn(UINT id): false passes the command on to the next target
#define ON_COMMAND_EX(id, fn)                                                                      \
    {CN_COMMAND, UINT(id), UINT(id), &msgmap_detail::CommandExThunk<&ThisClass::fn>},
#define ON_COMMAND_EX_RANGE(first, last, fn)                                                       \
    {CN_COMMAND, UINT(first), UINT(last), &msgmap_detail::CommandExThunk<&ThisClass::fn>},
// void fn(CCmdUI* ui); ui->m_nID tells which id of a range is asked
#define ON_UPDATE_COMMAND_UI(id, fn)                                                               \
    {CN_UPDATE_COMMAND_UI, UINT(id), UINT(id), &msgmap_detail::UpdateThunk<&ThisClass::fn>},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                \
    {CN_UPDATE_COMMAND_UI, UINT(first), UINT(last), &msgmap_detail::UpdateThunk<&ThisClass::fn>},
// Control notifications: void fn(), or void fn(UINT id) for a range.
#define ON_CONTROL(code, id, fn)                                                                   \
    {UINT(code), UINT(id), UINT(id), &msgmap_detail::CommandThunk<&ThisClass::fn>},
#define ON_CONTROL_RANGE(code, first, last, fn)                                                    \
    {UINT(code), UINT(first), UINT(last), &msgmap_detail::CommandRangeThunk<&ThisClass::fn>},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
