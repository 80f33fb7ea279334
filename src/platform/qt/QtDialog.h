#pragma once
// Template dialogs as QDialog. Controls are placed by converting dialog units through the
// template's font (x px = x du * average character width / 4, y px = y du * character
// height / 8); a face this desktop lacks is replaced by its interface font at the template's
// size. Each control with an id is named "control_<id>" (QObject::objectName), so tests can
// find it.

#include <QFont>
#include <QSize>

#include "framework/Dialog.h"

// The dialog font of a template, and its base units: average character width and height.
QFont DialogFont(const DialogTemplate& tmpl);
QSize DialogBaseUnits(const QFont& font);
// Dialog units to pixels with those base units.
int DialogUnitsToPixelsX(int du, const QSize& base);
int DialogUnitsToPixelsY(int du, const QSize& base);

class CQtDialogs final : public IDialogBackend
{
public:
    bool RunModal(const DialogTemplate& tmpl, CDialog& dialog) override;
};
