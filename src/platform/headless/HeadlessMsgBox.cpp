/*
 * Settles the answer and records the box before m_whileShown runs, so the callback already finds
 * it in Shown().
 */
#include "platform/headless/HeadlessMsgBox.h"

int CScriptedMessageBoxes::Show(const std::string& text, UINT type)
{
    int answer = MessageBoxCloseAnswer(type);
    if (!m_answers.empty())
    {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_shown.push_back({text, type, answer});
    if (m_whileShown)
        m_whileShown(text);
    return answer;
}
