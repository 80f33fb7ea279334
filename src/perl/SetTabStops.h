#pragma once
// The Set Tab Stops dialog (1010): a tab width from 1 to 16.

#include "framework/Dialog.h"

constexpr int IDD_SET_TAB_STOPS = 1010;
constexpr int IDC_TAB_STOPS = 1004;

class CSetTabStops : public CDialog
{
public:
    CSetTabStops();

    UINT m_nTabStops = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
