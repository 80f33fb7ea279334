#pragma once
// The find bar a view's window shows below the text: a one-line field, three toggles (match
// case, whole word, regular expression) and a status text. The backend shows it and reports
// what the user does; the view's find bar (textview/FindBar.h) decides everything.

#include <string>

struct FindBarOptions
{
    bool bMatchCase = false;
    bool bWholeWord = false;
    bool bRegex = false;
};

// Hears the bar. Texts are UTF-8.
class IFindBarClient
{
public:
    virtual void OnFindBarEdited(const std::string& text) = 0;
    virtual void OnFindBarOptions(const FindBarOptions& options) = 0;
    // Enter or F3 (forward), Shift+Enter or Shift+F3 (backward).
    virtual void OnFindBarStep(bool bBackward) = 0;
    // Escape: the bar is hidden already.
    virtual void OnFindBarClosed() = 0;

protected:
    ~IFindBarClient() = default;
};

class IFindBarHost
{
public:
    virtual ~IFindBarHost() = default;
    // Shows the bar with the text selected and gives its field the keyboard focus.
    virtual void Show(const std::string& text, const FindBarOptions& options) = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // The status beside the field ("3 of 12", an error); bFailed turns the field red.
    virtual void SetStatus(const std::string& text, bool bFailed) = 0;
};
