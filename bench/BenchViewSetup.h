#pragma once
// A headless view of one text for the benchmarks: the twins' services, the buffer, the view and
// its window, focused and not recording its drawing.

#include <string>

#include "platform/PlatformServices.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"

template <class View> struct CViewSetup
{
    CHeadlessServicesScope services;
    CTextBuffer buffer;
    View view;
    CHeadlessWindowHost host;

    // Each service `others` names (scripted dialogs, say) stands in for the twin's own.
    explicit CViewSetup(const std::string& text,
                        const PlatformServices& others = PlatformServices(),
                        CrlfStyle style = CrlfDos, int width = 980, int height = 960)
        : services(others), host(width, height)
    {
        buffer.CreateEmpty(style);
        int endLine = 0;
        int endChar = 0;
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
        host.Focus(true);
    }
};
