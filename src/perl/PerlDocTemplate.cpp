#include "perl/PerlDocTemplate.h"

#include "framework/Document.h"

bool CPerlDocTemplate::GetDocString(std::string& out, DocStringIndex index) const
{
    std::string field = AfxExtractSubString(m_strDocStrings, static_cast<int>(index));
    // ".pl;.cgi;.pm" -> ".pl;*.cgi;*.pm": the file dialogs want patterns after the first.
    // Only the first two separators are treated.
    if (index == filterExt)
    {
        const auto first = field.find(';');
        if (first != std::string::npos)
        {
            std::string rest = field.substr(first + 1);
            const auto second = rest.find(';');
            if (second != std::string::npos)
                rest = rest.substr(0, second + 1) + "*" + rest.substr(second + 1);
            field = field.substr(0, first + 1) + "*" + rest;
        }
    }
    out = field;
    return true;
}

CDocTemplate::Confidence CPerlDocTemplate::MatchDocType(const char* path, CDocument*& rpDocMatch)
{
    const Confidence confidence = CMultiDocTemplate::MatchDocType(path, rpDocMatch);
    if (confidence == yesAlreadyOpen || confidence == yesAttemptNative)
        return confidence;
    // The only template: every other file still opens as a Perl document.
    return yesAttemptForeign;
}
