#pragma once
// Base of every object that can answer commands. Command routing arrives with the shell;
// until then a target answers nothing.

class CCmdTarget
{
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;
};
