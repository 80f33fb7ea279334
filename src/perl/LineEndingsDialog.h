#pragma once
// The Line Endings dialog (121): one radio button per style, in CrlfStyle order.

#include "framework/Dialog.h"

constexpr int IDD_LINE_ENDINGS = 121;
constexpr int IDC_CRLF_DOS = 1008; // first of the group: 1008 DOS, 1009 UNIX, 1010 MAC

class CLineEndingsDialog : public CDialog
{
public:
    CLineEndingsDialog();

    int m_nCrlfStyle = -1; // index of the checked button, -1 for none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
