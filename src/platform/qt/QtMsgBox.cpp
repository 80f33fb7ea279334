#include "platform/qt/QtMsgBox.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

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
constexpr QChar kWordJoiner(0x2060);

// A path (a word holding a "/") may wrap only after a "/", never inside a folder's name: a
// word joiner after each character a line may otherwise break after keeps it whole. Only a
// path wider than `fits` needs them: a narrower one goes whole onto a line of its own.
QString KeepPathsWhole(const QString& text, const QFontMetrics& metrics, int fits)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && !text[i].isSpace())
            continue;
        const QStringView word = QStringView(text).mid(wordStart, i - wordStart);
        const bool path = word.contains(u'/') && metrics.horizontalAdvance(word.toString()) > fits;
        for (qsizetype k = 0; k < word.size(); ++k)
        {
            out += word[k];
            if (path && k + 1 < word.size() && QStringView(u"-+%!?|)]}").contains(word[k]))
                out += kWordJoiner;
        }
        if (i < text.size())
            out += text[i];
        wordStart = i + 1;
    }
    return out;
}

// Text copied out of the box (its label can be selected) leaves without the joiners.
void CleanCopiedText(QClipboard::Mode mode)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString copied = clipboard->text(mode);
    if (!copied.contains(kWordJoiner))
        return;
    QString clean = copied;
    clean.remove(kWordJoiner);
    clipboard->setText(clean, mode);
}
} // namespace

int CQtMessageBoxes::Show(const std::string& text, UINT type)
{
    QMessageBox box(ModalOwner());
    box.setWindowTitle(QStringLiteral("Tarnel"));
    box.setTextFormat(Qt::PlainText);
    const QString plain = Utf8BytesToQString(text.data(), static_cast<int>(text.size()));
    // The box wraps its text at about half the screen's width, at most 500 pixels, less its
    // icon and margins.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int fits = (screen ? std::min(screen->availableGeometry().width() / 2, 500) : 400) - 120;
    const QString shown = KeepPathsWhole(plain, QFontMetrics(box.font()), fits);
    box.setText(shown);
    if (shown != plain)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QObject::connect(clipboard, &QClipboard::dataChanged, &box,
                         [] { CleanCopiedText(QClipboard::Clipboard); });
        QObject::connect(clipboard, &QClipboard::selectionChanged, &box,
                         [] { CleanCopiedText(QClipboard::Selection); });
    }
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
