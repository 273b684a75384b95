// CDialog: a dialog built from a template of the module's resources (or one
// given directly), modal (DoModal returns whatever EndDialog was given) or
// modeless (Create); a template with WS_CHILD makes, with a parent, a bar
// inside the parent (a dialog bar) instead of a window of its own. Data exchange with member
// variables runs through DoDataExchange when UpdateData is called; OnInitDialog fills the controls.
// A dialog is owned by its parent's top-level window (without a parent: by
// the active window, e.g. the program's frame for a library's dialog); a
// modal dialog disables its owner, and only its owner, while it runs. A
// dialog paints like any window (OnPaint with a paint DC, client DCs), under
// its controls; pictures and frames let its painting show through.
#pragma once

#include "platform/core/MessageBox.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/windows/Wnd.h"

#include <memory>
#include <string>
#include <vector>

class CDataExchange;

class CDialog : public CWnd {
public:
    CDialog();
    // The template is looked up in the resource module current now.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends a running modal loop too.
    BOOL DestroyWindow() override;
    // Uses this template instead of a resource (dialogs built in code, tests).
    void SetTemplate(const DialogTemplate& dialogTemplate);
    // Ends a modal dialog with result (DoModal returns it); hides a modeless one.
    void EndDialog(int result);
    // bSaveAndValidate TRUE: controls to members with validation (FALSE when a
    // value is refused: the user was told and the control has the focus);
    // FALSE: members to controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate = 0;

    // Why the last template failed to load (empty when none failed).
    const std::string& GetTemplateError() const { return m_templateError; }
    // The template the dialog was built from (null before it was loaded), and
    // the control made for its control line at index (null when there is none).
    const DialogTemplate* GetDialogTemplate() const { return m_template.get(); }
    CWnd* GetTemplateControl(size_t index) const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

private:
    BOOL CreateFromTemplate(CWnd* parent);
    // WM_INITDIALOG: OnInitDialog, then, when it returns TRUE, the focus on the
    // first control Tab reaches.
    void InitDialog();

    CWnd* m_pParentWnd = nullptr;
    std::string m_module;
    std::unique_ptr<DialogTemplate> m_template;
    std::string m_templateError;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    void* m_pLoop = nullptr; // the modal event loop while DoModal runs
};
