#pragma once
// Message boxes as QMessageBox, captioned "Tarnel", over the active window.

#include <QMessageBox>

#include "platform/MsgBox.h"

class CQtMessageBoxes final : public IMessageBoxes
{
public:
    int Show(const std::string& text, UINT type) override;
};
