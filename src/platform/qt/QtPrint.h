#pragma once
// Printing on Qt: the current printer is one QPrinter (a CUPS printer, or a PDF file), kept
// for the whole session; QPrintDialog chooses it (it always offers printing to a PDF file, so
// a machine without printers can print too); jobs paint on it page by page through a CQtDC;
// the page setup, preview and progress windows are small dialogs of our own.

#include <memory>
#include <string>

#include <QPrinter>
#include <QString>

#include "framework/Print.h"

// The drawable area of printer's pages, with its smallest margins: the page less what the
// printer cannot reach (nothing for a PDF file).
void UsePrintableArea(QPrinter& printer);

class CQtPrintSystem final : public IPrintSystem
{
public:
    CQtPrintSystem();
    ~CQtPrintSystem() override;

    bool RunPrintDialog(PrintDialogRequest& request) override;
    bool HasCurrentPrinter() override;
    std::string GetCurrentPrinterName() override;
    std::unique_ptr<IPrintJob> StartJob(const std::string& docName, std::string& error) override;
    bool RunPageSetupDialog(PageSetupRequest& request) override;
    void RunPreview(CPrintPreview& preview) override;
    std::unique_ptr<IPrintProgress> ShowProgress(const std::string& docName,
                                                 const std::string& printerName) override;

    // Makes a PDF file the current printer, as choosing it in the print dialog does.
    void SelectPdfFile(const QString& path);
    QPrinter& GetPrinter() { return *m_pPrinter; }

private:
    std::unique_ptr<QPrinter> m_pPrinter;
    bool m_bChosen = false; // the user chose a printer (or file) in a dialog
};
