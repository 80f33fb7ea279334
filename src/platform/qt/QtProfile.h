#pragma once
// The profile on QSettings: organisation "Kestrin", application "Tarnel", the native format
// of the desktop, per user. A section path is the settings group path ("Editor/Find").
// Values are stored as text; their bytes go through the backend's code page, so every byte
// comes back as it was written.
//
// A settings file that is not a plain file (a FIFO, a device) is never opened: the run then
// keeps its settings in memory and reports each write as failed.
//
// Tests point QSettings::setPath(NativeFormat, UserScope, …) at a folder of their own before
// making one.

#include <memory>

#include <QSettings>

#include "platform/Profile.h"

class CQtProfile final : public IProfile
{
public:
    CQtProfile();
    std::optional<std::string> ReadValue(const std::string& section,
                                         const std::string& entry) override;
    bool WriteValue(const std::string& section, const std::string& entry,
                    const std::string& value) override;

    QSettings& Settings() { return *m_pSettings; }

private:
    std::unique_ptr<QSettings> m_pSettings;
};
