#include "platform/qt/QtMsgBox.h"

#include <vector>

#include <QApplication>
#include <QPushButton>

#include "platform/qt/CodePage1252.h"
#include "platform/qt/QtModal.h"

namespace
{
QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonChoice
{
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonChoice> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}
} // namespace

int CQtMessageBoxes::Show(const std::string& text, UINT type)
{
    QMessageBox box(ModalOwner());
    box.setWindowTitle(QStringLiteral("Tarnel"));
    box.setTextFormat(Qt::PlainText);
    box.setText(Utf8BytesToQString(text.data(), static_cast<int>(text.size())));
    box.setIcon(IconOf(type));

    const std::vector<ButtonChoice> choices = ButtonsOf(type);
    std::vector<QPushButton*> buttons;
    for (const ButtonChoice& c : choices)
        buttons.push_back(box.addButton(c.button));
    const std::size_t def = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[def < buttons.size() ? def : 0]);
    const int closeAnswer = MessageBoxCloseAnswer(type);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].answer == closeAnswer)
            box.setEscapeButton(buttons[i]);

    ExecModal(box);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return choices[i].answer;
    return closeAnswer;
}
