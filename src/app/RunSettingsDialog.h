#pragma once
// The Run Settings dialog (39040): the arguments, include folders and environment with which
// Run starts the programs of one project folder. It edits its members only; CMainFrame keeps
// them per folder.

#include <string>

#include "framework/Dialog.h"

constexpr int IDD_RUN_SETTINGS = 39040;
constexpr int IDC_RUN_FOLDER = 39041;
constexpr int IDC_RUN_ARGUMENTS = 39042;
constexpr int IDC_RUN_INCLUDE = 39043;
constexpr int IDC_RUN_ENVIRONMENT = 39044;

class CRunSettingsDialog : public CDialog
{
public:
    CRunSettingsDialog();

    std::string m_strFolder; // shown, not edited
    std::string m_strArguments;
    std::string m_strIncludePaths;
    std::string m_strEnvironment;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

constexpr int IDD_BREAKPOINT_CONDITION = 39047;
constexpr int IDC_BREAKPOINT_CONDITION = 39048;

// The condition of a breakpoint (39047): a Perl expression, evaluated where it stops.
class CBreakpointConditionDialog : public CDialog
{
public:
    CBreakpointConditionDialog();
    std::string m_strCondition;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
