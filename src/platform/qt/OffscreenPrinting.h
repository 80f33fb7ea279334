#pragma once
// Printing to a PDF file on the Qt backend, for programs that must not see Qt (the
// benchmarks). Qt must already run (an offscreen view host makes it).

#include <memory>
#include <string>

#include "framework/Print.h"

// A print system whose current printer is the PDF file at path.
std::unique_ptr<IPrintSystem> CreatePdfPrintSystem(const std::string& path);
