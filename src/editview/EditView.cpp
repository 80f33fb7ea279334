/*
 * Supplies an empty message map and the defaulted constructor and destructor.
 */
#include "editview/EditView.h"

BEGIN_MESSAGE_MAP(CEditView, CTextView)
END_MESSAGE_MAP()

CEditView::CEditView() = default;

CEditView::~CEditView() = default;
