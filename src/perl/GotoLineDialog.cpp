/*
 * Exchanges the line number with its control, then checks it against the allowed range.
 */
#include "perl/GotoLineDialog.h"

CGotoLineDialog::CGotoLineDialog() : CDialog(IDD_GOTO_LINE) {}

void CGotoLineDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LINE_NUMBER, m_nLineNumber);
    DDV_MinMaxUInt(pDX, m_nLineNumber, 1, m_nLineCount);
}
