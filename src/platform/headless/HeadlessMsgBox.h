#pragma once
// Message boxes for tests: answers come from a queue the test fills, and every box shown is
// recorded. A box with no scripted answer is closed (see MessageBoxCloseAnswer).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/MsgBox.h"

struct ShownMessageBox
{
    std::string text;
    UINT type;
    int answer;
};

class CScriptedMessageBoxes final : public IMessageBoxes
{
public:
    int Show(const std::string& text, UINT type) override;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    // Runs while a box is shown, where a real box runs its event loop.
    std::function<void(const std::string& text)> m_whileShown;
    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }
    int PendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void Clear()
    {
        m_answers.clear();
        m_shown.clear();
    }

private:
    std::deque<int> m_answers;
    std::vector<ShownMessageBox> m_shown;
};
