#pragma once
// The Open Module dialog (38880): the name of a module to open, as Foo::Bar.

#include <string>

#include "framework/Dialog.h"

constexpr int IDD_OPEN_MODULE = 38880;
constexpr int IDC_MODULE_NAME = 1000;

class COpenModuleDialog : public CDialog
{
public:
    COpenModuleDialog();

    std::string m_strModule;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
