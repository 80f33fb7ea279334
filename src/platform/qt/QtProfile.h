#pragma once
// The profile on QSettings: organisation "Kestrin", application "Tarnel", the native format
// of the desktop, per user. A section path is the settings group path ("Editor/Find").
// Values are stored as text; their bytes go through the backend's code page, so every byte
// comes back as it was written.
//
// Tests point QSettings::setPath(NativeFormat, UserScope, …) at a folder of their own before
// making one.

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

    QSettings& Settings() { return m_settings; }

private:
    QSettings m_settings;
};
