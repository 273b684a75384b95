// Test helpers for modal dialogs on the off-screen GUI: a dialog that runs a
// script once it is filled, and the messages a user's clicks and slider
// moves send.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"

#include <functional>

template <class TDialog> class TScriptedDialog : public TDialog {
public:
    std::function<void(TScriptedDialog&)> onInit;

protected:
    BOOL OnInitDialog() override {
        const BOOL result = TDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
};

// A click on the dialog's button, handled once the script has returned.
inline void PostClick(CWnd& dialog, int id) {
    dialog.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// A click handled at once; a check box changes its state first, as the
// button itself does before it notifies.
inline void ClickCheck(CWnd& dialog, int id) {
    dialog.CheckDlgButton(id, dialog.IsDlgButtonChecked(id) ? BST_UNCHECKED : BST_CHECKED);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// The user drags the slider to the position and lets it go.
inline void DragSlider(CWnd& dialog, int id, int position) {
    auto* slider = dynamic_cast<CSliderCtrl*>(dialog.GetDlgItem(id));
    if (slider == nullptr)
        return;
    slider->SetPos(position);
    const LPARAM handle = reinterpret_cast<LPARAM>(slider->m_hWnd);
    dialog.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, slider->GetPos()), handle);
    dialog.SendMessage(WM_HSCROLL, SB_ENDSCROLL, handle);
}

inline int SliderPos(const CWnd& dialog, int id) {
    auto* slider = dynamic_cast<CSliderCtrl*>(dialog.GetDlgItem(id));
    return slider != nullptr ? slider->GetPos() : -100;
}

inline BOOL IsItemEnabled(const CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item != nullptr && item->IsWindowEnabled();
}
