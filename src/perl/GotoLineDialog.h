#pragma once
// The Go To dialog (130): a line number from 1 to the document's line count.

#include "framework/Dialog.h"

constexpr int IDD_GOTO_LINE = 130;
constexpr int IDC_LINE_NUMBER = 1000;

class CGotoLineDialog : public CDialog
{
public:
    CGotoLineDialog();

    UINT m_nLineNumber = 1;
    // The highest number accepted; the range message names it.
    UINT m_nLineCount = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
