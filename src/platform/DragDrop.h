#pragma once
// Drag and drop. A window drags data out with DoDragDrop, which runs the platform's drag loop
// until the drop or the cancellation; a window that accepts drops registers a COleDropTarget,
// whose callbacks the platform calls while something is dragged over it. Text travels as in
// Clipboard.h: exact bytes between Tarnel windows, plain text with other programs. Files
// dragged from a file manager arrive as paths, not as text.

#include <string>
#include <vector>

#include "platform/Types.h"

class CWnd;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

// How often the platform asks a target to scroll while the pointer rests over it.
constexpr UINT DragScrollIntervalMs = 50;

// What a drag offers, as the drop target sees it. Reading the text may be costly (another
// program sends it); asking whether there is some is not.
class COleDataObject
{
public:
    virtual ~COleDataObject() = default;
    virtual bool IsTextAvailable() const = 0;
    // The text as bytes with CR LF line breaks; false when there is none. Another program's
    // text arrives as UTF-8, and then *pFromOtherProgram is set.
    virtual bool GetText(std::string& out, bool* pFromOtherProgram = nullptr) const = 0;
    // Local files, by path; false when the drag carries none.
    virtual bool GetFiles(std::vector<std::string>& out) const = 0;
};

// A data object holding its text in memory: what a drag out of a view offers, and what tests
// drop.
class CMemoryDataObject final : public COleDataObject
{
public:
    CMemoryDataObject() = default;
    explicit CMemoryDataObject(std::string text) : m_strText(std::move(text)), m_bHasText(true) {}
    void SetText(std::string text)
    {
        m_strText = std::move(text);
        m_bHasText = true;
    }
    void SetFiles(std::vector<std::string> files) { m_files = std::move(files); }
    const std::string& Text() const { return m_strText; }
    // Whether the text is a UTF-8 document's (other programs then get it as UTF-8).
    void SetUtf8(bool utf8) { m_bUtf8 = utf8; }
    bool IsUtf8() const { return m_bUtf8; }
    // Whether the text is another program's, as UTF-8 (what a test drops from outside).
    void SetFromOtherProgram(bool other) { m_bFromOtherProgram = other; }

    bool IsTextAvailable() const override { return m_bHasText; }
    bool GetText(std::string& out, bool* pFromOtherProgram = nullptr) const override;
    bool GetFiles(std::vector<std::string>& out) const override;

private:
    std::string m_strText;
    bool m_bHasText = false;
    bool m_bUtf8 = false;
    bool m_bFromOtherProgram = false;
    std::vector<std::string> m_files;
};

// The receiving side of drags over one window. Points are in the window's client
// coordinates; keyState holds MK_CONTROL, MK_SHIFT and the buttons.
class COleDropTarget
{
public:
    COleDropTarget() = default;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;
    virtual ~COleDropTarget();

    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual bool OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragScroll(DWORD keyState, CPoint point);

    // Makes this the drop target of wnd's window until Revoke. False when the platform
    // refuses (no drag service, no window).
    bool Register(CWnd* wnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

private:
    CWnd* m_pWnd = nullptr;
};

class IDragDrop
{
public:
    IDragDrop() = default;
    IDragDrop(const IDragDrop&) = delete;
    IDragDrop& operator=(const IDragDrop&) = delete;
    virtual ~IDragDrop() = default;

    // Runs the drag loop with data out of source's window; answers the effect the target
    // chose (one of allowed), or DROPEFFECT_NONE when the drag was cancelled, dropped where
    // nothing took it, or the button came up before the pointer had moved far enough for a
    // drag to begin.
    virtual DROPEFFECT DoDragDrop(CWnd* source, const CMemoryDataObject& data,
                                  DROPEFFECT allowed) = 0;
    virtual bool RegisterDropTarget(CWnd* wnd, COleDropTarget* target) = 0;
    virtual void RevokeDropTarget(CWnd* wnd) = 0;
};

// The installed backend, or null (no drags start, no window accepts drops).
IDragDrop* DragDrop();

// The rules every backend follows when it calls a target, so that a drag means the same in a
// headless test as on the desktop. Each answer is limited to what the source allows: a
// move the source does not allow becomes a copy if it allows that.
DROPEFFECT DispatchDragEnter(COleDropTarget& target, COleDataObject& data, DWORD keyState,
                             CPoint point, DROPEFFECT allowed);
// A pointer move, and each scroll tick while the pointer rests: the target first scrolls,
// then answers as for a move.
DROPEFFECT DispatchDragOver(COleDropTarget& target, COleDataObject& data, DWORD keyState,
                            CPoint point, DROPEFFECT allowed);
// effect is the last answer (after none, the target hears a leave instead); false when the
// target took nothing.
bool DispatchDrop(COleDropTarget& target, COleDataObject& data, DROPEFFECT effect, CPoint point);
void DispatchDragLeave(COleDropTarget& target);
