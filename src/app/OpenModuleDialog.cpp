/*
 * Ties the module name field to m_strModule through the dialog's data exchange.
 */
#include "app/OpenModuleDialog.h"

COpenModuleDialog::COpenModuleDialog() : CDialog(IDD_OPEN_MODULE) {}

void COpenModuleDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MODULE_NAME, m_strModule);
}
