#pragma once
// The one document template: Perl documents in MDI child frames. Any file opens; only
// the first filter extension (".pl") counts as native.

#include <string>

#include "framework/DocTemplate.h"

constexpr UINT IDR_PERLTYPE = 112;

class CPerlDocTemplate : public CMultiDocTemplate
{
public:
    using CMultiDocTemplate::CMultiDocTemplate;

    // The filter extension (index 4) comes back as ".pl;*.cgi;*.pm", the form the file
    // dialogs turn into a pattern list.
    bool GetDocString(std::string& out, DocStringIndex index) const override;
    // The base's answer, except that a file it does not take as native or open is still
    // yesAttemptForeign.
    Confidence MatchDocType(const char* path, CDocument*& rpDocMatch) override;
};
