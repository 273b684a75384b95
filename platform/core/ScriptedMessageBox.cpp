/*
 * Installs itself as the message-box service on construction and reinstates the previous one on
 * destruction. Show records each call and takes the next queued answer under one mutex, so tests
 * may queue answers and read calls from any thread.
 */
#include "platform/core/ScriptedMessageBox.h"

ScriptedMessageBox::ScriptedMessageBox() : m_previous(IMessageBoxService::Install(this)) {}

ScriptedMessageBox::~ScriptedMessageBox() {
    IMessageBoxService::Install(m_previous);
}

void ScriptedMessageBox::QueueAnswer(int result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(result);
}

std::vector<ScriptedMessageBox::Call> ScriptedMessageBox::Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

CString ScriptedMessageBox::LastText() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.empty() ? CString() : m_calls.back().text;
}

void ScriptedMessageBox::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_answers.clear();
}

int ScriptedMessageBox::Show(HWND owner, const CString& text, const CString& caption, UINT type,
                             UINT helpId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({owner, text, caption, type, helpId});
    // With the queue empty the answer is the default button's result: MB_YESNO | MB_DEFBUTTON2
    // gives IDNO.
    if (m_answers.empty())
        return MessageBoxDefaultResult(type);
    const int result = m_answers.front();
    m_answers.pop_front();
    return result;
}
