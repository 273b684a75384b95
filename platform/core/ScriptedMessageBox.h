// A message-box service for tests: records every box and answers from a
// queue (the default button's result once the queue is empty). Installs
// itself for its lifetime and puts the previous service back afterwards.
#pragma once

#include "platform/core/MessageBox.h"

#include <deque>
#include <mutex>
#include <vector>

class ScriptedMessageBox : public IMessageBoxService {
public:
    struct Call {
        HWND owner;
        CString text;
        CString caption;
        UINT type;
        UINT helpId;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

    // The answer for the next box not yet shown (IDYES, IDCANCEL, ...).
    void QueueAnswer(int result);
    // The boxes shown so far, oldest first.
    std::vector<Call> Calls() const;
    // The text of the last box shown (empty when none was).
    CString LastText() const;
    void Clear();

    int Show(HWND owner, const CString& text, const CString& caption, UINT type,
             UINT helpId) override;

private:
    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::vector<Call> m_calls;
    IMessageBoxService* m_previous;
};
