// A modal dialog under test: a script runs once the dialog is active, and
// acts on it as the user's clicks, typing and spins do (each control's
// notification sent to the dialog). The script ends the dialog.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/Wnd.h"

#include <functional>
#include <string>

template <class Dialog> class CScripted : public Dialog {
public:
    using Dialog::Dialog;

    std::function<void(CScripted&)> script;

    // The message the script runs on, posted when the dialog is set up.
    static constexpr UINT RUN_SCRIPT = WM_APP + 37;

    void Notify(int id, UINT code) {
        CWnd* control = this->GetDlgItem(id);
        this->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                          reinterpret_cast<LPARAM>(control != nullptr ? control->m_hWnd : nullptr));
    }
    void Click(int id) { Notify(id, BN_CLICKED); }
    // A radio or check button clicked into the given state.
    void Check(int id, BOOL checked) {
        this->CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
        Click(id);
    }
    void Type(int id, const char* text) { this->SetDlgItemText(id, text); }
    // Typing, then leaving the field.
    void Enter(int id, const char* text) {
        Type(id, text);
        Notify(id, EN_KILLFOCUS);
    }
    // One click on a spin's arrow: up is the negative delta.
    void Spin(int id, bool up) {
        CWnd* spin = this->GetDlgItem(id);
        NMUPDOWN notify{{spin != nullptr ? static_cast<void*>(spin->m_hWnd) : nullptr,
                         static_cast<UINT_PTR>(id), UDN_DELTAPOS},
                        0,
                        up ? -1 : 1};
        this->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&notify));
    }
    void SelectListItem(int id, int index) {
        if (auto* list = dynamic_cast<CListBox*>(this->GetDlgItem(id))) {
            list->SetCurSel(index);
        }
        Notify(id, LBN_SELCHANGE);
    }
    std::string Text(int id) const { return this->GetDlgItemText(id); }
    bool Enabled(int id) const {
        CWnd* control = this->GetDlgItem(id);
        return control != nullptr && control->IsWindowEnabled();
    }
    bool Visible(int id) const {
        CWnd* control = this->GetDlgItem(id);
        return control != nullptr && control->IsWindowVisible();
    }
    bool Checked(int id) const { return this->IsDlgButtonChecked(id) != 0; }
    void End(int result) {
        this->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(result), BN_CLICKED), 0);
    }

protected:
    BOOL OnInitDialog() override {
        const BOOL result = Dialog::OnInitDialog();
        this->SetMessageHandler(RUN_SCRIPT, [this](WPARAM, LPARAM) {
            // Once the window is active, as the user meets it: focus moves
            // (and edits report losing it) only in an active window.
            PumpMessagesUntil([] { return CWnd::GetFocus() != nullptr; }, 5000);
            if (script) {
                script(*this);
            }
            return LRESULT{0};
        });
        this->PostMessage(RUN_SCRIPT);
        return result;
    }
};
