#pragma once
// Sets an environment variable for the lifetime of the object and puts the old value back.

#include <cstdlib>
#include <optional>
#include <string>

class CScopedEnvironment
{
public:
    // A null value removes the variable.
    CScopedEnvironment(const char* name, const char* value) : m_strName(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~CScopedEnvironment() { Set(m_old ? m_old->c_str() : nullptr); }
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
    void Set(const char* value)
    {
        if (value)
            ::setenv(m_strName.c_str(), value, 1);
        else
            ::unsetenv(m_strName.c_str());
    }

    std::string m_strName;
    std::optional<std::string> m_old;
};
