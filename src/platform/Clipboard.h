#pragma once
// The clipboard and, where the platform has one, the primary selection (the text last
// selected, which a middle click pastes). Text travels as bytes, lines separated by CR LF.
// Between Tarnel windows the bytes arrive exactly, NUL bytes included; other programs get
// plain text (the code page of the screen, LF line breaks) and give plain text, which arrives
// as UTF-8 with its LF, CR LF and CR line breaks all as CR LF: the program, not the backend,
// turns it into a document's code page. The rules for that plain text are the
// helpers below, which both backends use; a backend only stores and converts characters.

#include <string>

enum class ClipboardTarget
{
    Clipboard,
    Primary,
};

// Whatever owns the primary selection without having copied it: asked for the text only when
// another window wants it. False when there is nothing selected any more.
class IPrimarySelectionSource
{
public:
    virtual bool GetPrimarySelectionText(std::string& out) = 0;
    // Whether those bytes are UTF-8 text (see IClipboard::SetText).
    virtual bool IsPrimarySelectionUtf8() { return false; }

protected:
    ~IPrimarySelectionSource() = default;
};

class IClipboard
{
public:
    IClipboard() = default;
    IClipboard(const IClipboard&) = delete;
    IClipboard& operator=(const IClipboard&) = delete;
    virtual ~IClipboard() = default;

    // Replaces what the target holds with the bytes. False when it cannot take them. With
    // `utf8` the bytes are a UTF-8 document's: other programs get its characters (each
    // invalid byte as the stand-in) instead of the code page's.
    virtual bool SetText(ClipboardTarget target, std::string bytes, bool utf8 = false) = 0;
    // The text the target holds, as bytes with CR LF line breaks. False, with out untouched,
    // when it holds no text. A Tarnel window's bytes arrive as they are; another program's
    // text arrives as UTF-8, and then *pFromOtherProgram is set.
    virtual bool GetText(ClipboardTarget target, std::string& out,
                         bool* pFromOtherProgram = nullptr) = 0;
    virtual bool HasText(ClipboardTarget target) = 0;
    // Text copied from a column selection: SetText, with a mark that a Tarnel window (of any
    // Tarnel process) reads back to paste it as a rectangle again; other programs get the
    // plain text only.
    virtual bool SetColumnText(ClipboardTarget target, std::string bytes, bool utf8) = 0;
    // Whether the target holds text a Tarnel window put there with SetColumnText.
    virtual bool HoldsColumnText(ClipboardTarget target) = 0;

    // Whether the platform has a primary selection at all.
    virtual bool HasPrimarySelection() const = 0;
    // Makes source the owner of the primary selection (nothing happens when it already is).
    // The source must withdraw before it goes.
    virtual void OfferPrimarySelection(IPrimarySelectionSource* source) = 0;
    // Ends source's ownership, if it still has it.
    virtual void WithdrawPrimarySelection(IPrimarySelectionSource* source) = 0;
};

// The installed backend, or null (no clipboard: every operation fails).
IClipboard* Clipboard();

// The bytes as other programs get them: every CR LF becomes LF (other bytes stay).
std::string ExactTextToPlain(const std::string& bytes);
// Another program's text, already bytes: every LF, CR LF and CR becomes CR LF.
std::string PlainTextToExact(const std::string& plain);
