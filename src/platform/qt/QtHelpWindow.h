#pragma once
// The help window on Qt: a top-level window with a QTextBrowser that follows the help
// file's own links (other help pages, anchors) and hands addresses (https:, mailto:) to the
// desktop; Back, Forward and Home move through what was read.

#include <functional>
#include <map>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/HelpWindow.h"

class QTextBrowser;
class QUrl;

class CQtHelpWindow final : public QWidget
{
public:
    // onMissingPage, when given, is told a link to a local page that is not there.
    explicit CQtHelpWindow(const QString& path,
                           std::function<void(const QUrl&)>* onMissingPage = nullptr);
    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser;
};

class CQtHelpWindows final : public IHelpWindows
{
public:
    ~CQtHelpWindows() override;
    int ShowHelpWindow(const std::string& path) override;
    int ShowHelpPage(const std::string& path) override;
    void SetMissingPageHandler(std::function<void(const std::string& path)> handler) override;
    // The window showing the file that started at path, or null.
    CQtHelpWindow* Find(const std::string& path) const;

private:
    std::map<std::string, QPointer<CQtHelpWindow>> m_windows;
    QPointer<CQtHelpWindow> m_pLast; // the window ShowHelpPage shows its pages in
    std::function<void(const QUrl&)> m_onMissingUrl;
    QString m_pendingUrl; // the link to a page being made, with its anchor
};
