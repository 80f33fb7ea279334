#pragma once
// Links in template dialogs on Qt: the dialog's label for the control is underlined in the
// link colour, shows a pointing hand and the address as its tooltip, can take the focus with
// Tab, and reports a click (or Enter or Space) to the program.

#include "framework/HyperLink.h"

class CQtHyperLinks final : public IHyperLinks
{
public:
    void ShowAsLink(IDialogHost& host, int id, const std::string& url,
                    std::function<void()> onFollow) override;
};
