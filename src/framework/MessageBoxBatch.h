#pragma once
// Message boxes as the program shows them: texts or string-table ids, and notices gathered
// into one box. The backend's boxes are IMessageBoxes (platform/MsgBox.h).

#include <string>
#include <vector>

#include "platform/MsgBox.h"

// Shows text with the buttons and icon of type. Without a backend, or when the backend
// answers a button the box does not have, the answer is the one closing the box gives.
// An unknown button set is shown as MB_OK.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
// The same with a text from the string table; an id the table lacks shows nothing and
// answers as closing the box.
int AfxMessageBox(UINT idPrompt, UINT type);

// Gathers the notices (boxes whose only button is OK) shown while it lives and shows them as
// one box when it ends: each different text once, at most kMaxBatchedNotices of them, with
// the gravest icon among them. Boxes that ask something are shown at once. An inner batch
// hands its one box to the outer one.
class CMessageBoxBatch
{
public:
    static constexpr int kMaxBatchedNotices = 10;
    CMessageBoxBatch();
    ~CMessageBoxBatch();
    CMessageBoxBatch(const CMessageBoxBatch&) = delete;
    CMessageBoxBatch& operator=(const CMessageBoxBatch&) = delete;

    // Takes a notice; false for a box that must be shown now.
    bool Gather(const std::string& text, UINT type);

private:
    CMessageBoxBatch* m_pOuter;
    std::vector<std::string> m_texts;
    int m_nNotShown = 0;
    UINT m_nIcon = 0;
};
