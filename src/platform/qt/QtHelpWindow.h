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

class CQtHelpWindow final : public QWidget
{
public:
    explicit CQtHelpWindow(const QString& path,
                           std::function<void(const std::string&)>* onMissingPage = nullptr);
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
    void SetMissingPageHandler(std::function<void(const std::string& path)> handler) override
    {
        m_onMissingPage = std::move(handler);
    }
    // The window showing the file that started at path, or null.
    CQtHelpWindow* Find(const std::string& path) const;

private:
    std::map<std::string, QPointer<CQtHelpWindow>> m_windows;
    QPointer<CQtHelpWindow> m_pLast; // the window ShowHelpPage shows its pages in
    std::function<void(const std::string& path)> m_onMissingPage;
};
