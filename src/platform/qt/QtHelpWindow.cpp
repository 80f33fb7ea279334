/*
 * Shows local help pages in top-level browser windows, tracked by the path they were opened with.
 * One call gives a path its own window, raising it if still open; the other loads successive pages
 * into one shared window. A link to a missing local page goes to the installed handler, and is
 * remembered so that its anchor survives until the page is shown. Windows delete themselves when
 * closed, so the guarded pointers to them turn null.
 */
#include "platform/qt/QtHelpWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Process.h"

// The handler is held by address, not copied, so one installed or removed later also applies to
// windows already open. It must outlive the window.
CQtHelpWindow::CQtHelpWindow(const QString& path, std::function<void(const QUrl&)>* onMissingPage)
    : m_pBrowser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(QStringLiteral("Back"), m_pBrowser, &QTextBrowser::backward);
    QAction* forward =
        bar->addAction(QStringLiteral("Forward"), m_pBrowser, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("Home"), m_pBrowser, &QTextBrowser::home);
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence::Close, QKeySequence(Qt::Key_Escape)});
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pBrowser);

    // Pages of the help follow here; addresses go to the desktop's own programs.
    m_pBrowser->setOpenLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this,
            [this, onMissingPage](const QUrl& link)
            {
                // From /h/a.html the link b.html#x becomes /h/b.html#x: it goes to the handler if
                // one is set and b.html is missing, otherwise into this browser. A mailto: link
                // goes to the desktop.
                const QUrl target = m_pBrowser->source().resolved(link);
                // A page the program makes when it is first asked for.
                if (target.isLocalFile() && onMissingPage && *onMissingPage &&
                    !QFileInfo::exists(target.toLocalFile()))
                    (*onMissingPage)(target);
                else if (target.isLocalFile() || target.scheme().isEmpty())
                    m_pBrowser->setSource(target);
                else
                    QDesktopServices::openUrl(target);
            });
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this,
            [this]
            {
                const QString title = m_pBrowser->documentTitle();
                setWindowTitle(title.isEmpty() ? QStringLiteral("Tarnel Help") : title);
            });
    // Set after the connections are made, so that the first page already gives the window its
    // title.
    m_pBrowser->setSource(QUrl::fromLocalFile(path));
    resize(760, 640);
}

// Runs while m_onMissingUrl, which the windows point to, still exists. Entries of closed windows
// are null, and deleting null does nothing.
CQtHelpWindows::~CQtHelpWindows()
{
    for (auto& [path, window] : m_windows)
        delete window.data();
}

// The key is the path as the caller spelled it, so two spellings of one file count as two. A
// closed window also gives null.
CQtHelpWindow* CQtHelpWindows::Find(const std::string& path) const
{
    auto it = m_windows.find(path);
    return it == m_windows.end() ? nullptr : it->second.data();
}

int CQtHelpWindows::ShowHelpWindow(const std::string& path)
{
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!info.exists() || info.isDir())
        return SE_ERR_FNF;
    if (!info.isReadable())
        return SE_ERR_ACCESSDENIED;
    CQtHelpWindow* window = Find(path);
    if (!window)
    {
        window = new CQtHelpWindow(info.absoluteFilePath(), &m_onMissingUrl);
        m_windows[path] = window;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return kShellExecuteSuccess;
}

int CQtHelpWindows::ShowHelpPage(const std::string& path)
{
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!info.exists() || info.isDir())
        return SE_ERR_FNF;
    if (!info.isReadable())
        return SE_ERR_ACCESSDENIED;
    if (!m_pLast)
    {
        m_pLast = new CQtHelpWindow(info.absoluteFilePath(), &m_onMissingUrl);
        m_windows[path] = m_pLast;
    }
    else
    {
        // The page may have been made again since it was last shown; a link that asked for
        // it goes to its anchor.
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        const QUrl pending(m_pendingUrl);
        // If the remembered link was b.html#keys and b.html is now shown, the page opens at
        // "keys"; a link to another file adds no anchor.
        if (pending.isLocalFile() && QFileInfo(pending.toLocalFile()) == info)
            url.setFragment(pending.fragment());
        m_pendingUrl.clear();
        if (m_pLast->Browser()->source() == url)
            m_pLast->Browser()->reload();
        else
            m_pLast->Browser()->setSource(url);
    }
    m_pLast->show();
    m_pLast->raise();
    m_pLast->activateWindow();
    return kShellExecuteSuccess;
}

void CQtHelpWindows::SetMissingPageHandler(std::function<void(const std::string& path)> handler)
{
    if (!handler)
    {
        m_onMissingUrl = nullptr;
        return;
    }
    m_onMissingUrl = [this, handler = std::move(handler)](const QUrl& link)
    {
        // Stored before the handler runs, since the handler may call ShowHelpPage at once. The
        // handler itself gets only the file path, without the anchor.
        m_pendingUrl = link.toString();
        QUrl file = link;
        file.setFragment(QString());
        handler(QFile::encodeName(file.toLocalFile()).toStdString());
    };
}
