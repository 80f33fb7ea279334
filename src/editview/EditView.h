#pragma once
// CEditView is the text view made editable. The editing commands themselves come later; for
// now it is the base the Perl view derives from, with its own (still empty) command table.

#include "textview/TextView.h"

class CEditView : public CTextView
{
public:
    CEditView();
    ~CEditView() override;

    DECLARE_MESSAGE_MAP()
};
