#pragma once
// CTextView shows one CTextBuffer. For now only the two calls the buffer makes.

#include "textbuffer/TextBuffer.h"

class CTextView
{
public:
    CTextView() = default;
    CTextView(const CTextView&) = delete;
    CTextView& operator=(const CTextView&) = delete;
    virtual ~CTextView() = default;

    virtual void OnTextChange(CTextView* source, ChangeContext* change, std::uint32_t flags,
                              int line)
    {
        (void)source;
        (void)change;
        (void)flags;
        (void)line;
    }
    virtual void OnEditGroupClosed(EditAction action, const char* text)
    {
        (void)action;
        (void)text;
    }
};
