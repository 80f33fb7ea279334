#pragma once
// The Tool Settings dialog (9320): how long a Perl tool may run, and the Perl::Critic
// severity (1, the strictest, to 5).

#include "framework/Dialog.h"

constexpr int IDD_TOOL_SETTINGS = 9320;
constexpr int IDC_TOOL_TIME_LIMIT = 9321;
constexpr int IDC_CRITIC_SEVERITY = 9322;

class CToolSettingsDialog : public CDialog
{
public:
    CToolSettingsDialog();

    UINT m_nTimeLimit = 10;
    UINT m_nSeverity = 5;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
