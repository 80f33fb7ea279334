#pragma once
// Helpers shared by the text buffer tests: a buffer filled from lines, a view that records
// what it is told, and a scratch folder.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "textbuffer/TextBuffer.h"

// Opens up the internal operations and sets up a fresh, unmodified text from lines.
class CTestBuffer : public CTextBuffer
{
public:
    using CTextBuffer::AddLineRecord;
    using CTextBuffer::AppendToLine;
    using CTextBuffer::PushUndoRecord;

    void SetLines(const std::vector<std::string>& lines)
    {
        ReleaseText();
        CreateEmpty(CrlfDos);
        ReleaseText();
        for (const std::string& s : lines)
            AddLineRecord(s.data(), static_cast<int>(s.size()));
    }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    int SetModifiedCalls() const { return m_nSetModifiedCalls; }
    void SetModified(bool modified = true) override
    {
        ++m_nSetModifiedCalls;
        CTextBuffer::SetModified(modified);
    }

private:
    int m_nSetModifiedCalls = 0;
};

inline std::vector<std::string> LinesOf(const CTextBuffer& b)
{
    std::vector<std::string> out;
    for (int i = 0; i < b.GetLineCount(); ++i)
        out.emplace_back(b.GetLineChars(i), static_cast<std::size_t>(b.GetLineLength(i)));
    return out;
}

// Records every notification; positions in m_probes are moved through each change.
class CRecordingView : public ITextBufferListener
{
public:
    struct Event
    {
        ITextBufferListener* source;
        std::uint32_t flags;
        int line;
        bool hasChange;
        int lineCountThen; // the buffer's line count while the view was told
    };

    explicit CRecordingView(CTextBuffer* buffer = nullptr) : m_pBuffer(buffer) {}

    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override
    {
        m_events.push_back(Event{source, flags, line, change != nullptr,
                                 m_pBuffer ? m_pBuffer->GetLineCount() : -1});
        if (change)
            for (TextPos& p : m_probes)
                change->AdjustPosition(p);
        if (m_bDetachOnNotify && m_pBuffer)
            m_pBuffer->DetachView(this);
    }
    void OnEditGroupClosed(EditAction action, const char* text) override
    {
        m_closed.emplace_back(action, text);
    }

    CTextBuffer* m_pBuffer;
    bool m_bDetachOnNotify = false;
    std::vector<Event> m_events;
    std::vector<TextPos> m_probes;
    std::vector<std::pair<EditAction, std::string>> m_closed;
};

// A scratch folder, removed afterwards.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnel-buffer-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~CScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};

// The first seed of a random test: the clock's, or TARNEL_SEED to repeat a failed run. Said on
// the output so that a failure can be repeated.
inline unsigned RandomSeedBase()
{
    unsigned base =
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (const char* s = std::getenv("TARNEL_SEED"))
        base = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::cout << "seed " << base << " (set TARNEL_SEED to repeat)\n";
    return base;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::string S(const char* s, std::size_t n)
{
    return std::string(s, n);
}

// The loader's line cutting, one byte at a time: the separator's bytes are matched in turn,
// and a byte that breaks a partial match is not tried again as its first byte.
inline std::vector<std::string> ReferenceLines(const std::string& bytes, CrlfStyle style)
{
    const std::string sep = style == CrlfDos ? "\r\n" : style == CrlfUnix ? "\n" : "\r";
    std::vector<std::string> lines;
    std::string line;
    std::size_t matched = 0;
    for (char c : bytes)
    {
        line += c;
        if (c == sep[matched])
        {
            if (++matched == sep.size())
            {
                line.resize(line.size() - sep.size());
                lines.push_back(line);
                line.clear();
                matched = 0;
            }
        }
        else
            matched = 0;
    }
    lines.push_back(line);
    return lines;
}

// The save's temporary files in folder.
inline std::vector<std::string> CreFiles(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(".tarnel-save-", 0) == 0 ||
            e.path().filename().string().rfind("CRE", 0) == 0)
            out.push_back(e.path().string());
    return out;
}

// Runs a block with the permissions of an ordinary user: as root, the effective user and
// group become nobody's for the lifetime of the object.
class CAsOrdinaryUser
{
public:
    CAsOrdinaryUser()
    {
        if (geteuid() != 0)
        {
            m_bActive = true;
            return;
        }
        m_bSwitched = setegid(65534) == 0 && seteuid(65534) == 0;
        if (!m_bSwitched)
            setegid(0);
        m_bActive = m_bSwitched;
    }
    ~CAsOrdinaryUser()
    {
        if (m_bSwitched)
        {
            (void)seteuid(0);
            (void)setegid(0);
        }
    }
    bool Active() const { return m_bActive; }

private:
    bool m_bActive = false;
    bool m_bSwitched = false;
};
