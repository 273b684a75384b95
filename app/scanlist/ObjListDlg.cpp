/*
 * Runs the scan-object tree window through a model that is bound to the tree in the constructor.
 * Data exchange is the path between them and the document: loading rebuilds the tree from the
 * bound document, while saving applies the tree, reports any exception thrown by that, and then
 * posts the apply-visibility command to the owner. After either direction, the Property and Delete
 * buttons' enable states are recomputed from the tree's selection. Keyboard messages are also
 * posted to the owner, and the two buttons' clicks are routed to OnProperty and OnDelete.
 */
#include "app/scanlist/ObjListDlg.h"

#include "app/scanlist/PropertyDlg.h"
#include "document/DocumentHost.h"
#include "document/SkavoDoc.h"
#include "model/objects/3DObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/system/KeyState.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/WindowExStyle.h"

CObjListDlg::CObjListDlg(CWnd* pOwner) : CDialog(IDD_OBJ_LIST, pOwner), m_pOwner(pOwner) {
    // The model is bound to the tree before any window exists; the tree gets its control only when
    // OnInitDialog subclasses it.
    m_model.SetTree(&m_tree);
}

CObjListDlg::~CObjListDlg() {
    // The close box only hides the window, so it may still exist here and is destroyed.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CObjListDlg::Create() {
    return CDialog::Create(IDD_OBJ_LIST, m_pOwner);
}

void CObjListDlg::SetDocument(CSkavoDoc* pDoc) {
    m_pDoc = pDoc;
    m_model.SetDocument(pDoc);
    // Without a window there is no tree to fill yet.
    if (m_hWnd != nullptr) {
        UpdateData(FALSE);
    }
}

void CObjListDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        try {
            m_model.Apply();
        } catch (CException* e) {
            // The undo step of a rename could not be recorded; the names
            // themselves are written.
            e->ReportError();
            e->Delete();
        }
        // The command is posted even when Apply threw.
        if (m_pOwner != nullptr) {
            m_pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_VISIBILITY, 0), 0);
        }
    } else if (m_pDoc != nullptr) {
        m_model.Rebuild();
    }
    UpdateEnableStates();
}

void CObjListDlg::UpdateEnableStates() {
    // The tree is usable only with a document that holds objects, while no scan runs and outside
    // poly-mesh mode.
    const BOOL treeEnabled = m_pDoc != nullptr && !GetDocumentHost().IsScanning() &&
                             m_pDoc->GetObjectCount() != 0 && !m_pDoc->IsPolyMeshMode();
    m_tree.EnableWindow(treeEnabled);
    // A disabled tree counts as having no selection, so both buttons go off with it.
    HTREEITEM selected = treeEnabled ? m_tree.GetSelectedItem() : nullptr;
    if (CWnd* property = GetDlgItem(IDC_OBJ_PROPERTY)) {
        property->EnableWindow(selected != nullptr && m_model.ObjectOf(selected) != nullptr);
    }
    if (CWnd* erase = GetDlgItem(IDC_OBJ_DELETE)) {
        // The root item cannot be deleted.
        erase->EnableWindow(selected != nullptr && selected != m_tree.GetRootItem());
    }
}

BOOL CObjListDlg::OnInitDialog() {
    // A floating tool window above the main window, without a task-bar entry.
    ModifyWindowStyleEx(this, 0, WS_EX_TOOLWINDOW);
    m_tree.SubclassDlgItem(IDC_OBJ_TREE, this);
    m_stateImages.Create(IDB_OBJ_STATES, 13, 0, RGB(255, 255, 255));
    m_tree.SetImageList(&m_stateImages, TVSIL_STATE);
    m_buttonImages.Create(IDB_OBJ_BUTTONS, 16, 0, RGB(255, 0, 255));
    // These icons belong to the dialog and are destroyed in OnDestroy.
    m_hPropertyIcon = m_buttonImages.ExtractIcon(0);
    m_hDeleteIcon = m_buttonImages.ExtractIcon(1);
    if (auto* property = dynamic_cast<CButton*>(GetDlgItem(IDC_OBJ_PROPERTY))) {
        property->SetIcon(m_hPropertyIcon);
    }
    if (auto* erase = dynamic_cast<CButton*>(GetDlgItem(IDC_OBJ_DELETE))) {
        erase->SetIcon(m_hDeleteIcon);
    }
    const BOOL result = CDialog::OnInitDialog();
    // Widening first lets the layout use the final client size.
    FitWidthToCaption();
    CRect client;
    GetClientRect(&client);
    LayoutControls(client.Width(), client.Height());
    return result;
}

void CObjListDlg::FitWidthToCaption() {
    // The caption's need is the whole window's, frame included.
    WINDOWPLACEMENT placement;
    if (!GetWindowPlacement(&placement)) {
        return;
    }
    const RECT& outer = placement.rcNormalPosition;
    // Example: a caption needing 300 pixels in a window 260 wide gives missing = 40, and the right
    // edge moves out by 40.
    const int missing = GetCaptionFitWidth(GetWindowText().c_str()) - (outer.right - outer.left);
    if (missing <= 0) {
        return;
    }
    CRect rect;
    GetWindowRect(&rect);
    rect.right += missing;
    MoveWindow(FitRectToWorkArea(rect, CFrameWnd::GetWorkArea()));
}

void CObjListDlg::LayoutControls(int cx, int cy) {
    CWnd* property = GetDlgItem(IDC_OBJ_PROPERTY);
    CWnd* erase = GetDlgItem(IDC_OBJ_DELETE);
    // OnSize can arrive before the controls exist; nothing is moved then.
    if (m_tree.m_hWnd == nullptr || property == nullptr || erase == nullptr) {
        return;
    }
    constexpr int kButton = 20;
    // The buttons are 20 pixels square, 25 above the bottom; the tree keeps 10-pixel margins and
    // ends 30 above the bottom, leaving the button row free.
    property->MoveWindow(15, cy - 25, kButton, kButton);
    erase->MoveWindow(45, cy - 25, kButton, kButton);
    m_tree.MoveWindow(10, 10, cx - 20, cy - 40);
}

void CObjListDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutControls(cx, cy);
}

void CObjListDlg::OnDestroy() {
    DestroyIcon(m_hPropertyIcon);
    DestroyIcon(m_hDeleteIcon);
    m_hPropertyIcon = nullptr;
    m_hDeleteIcon = nullptr;
    // The state list is taken off the tree before it is emptied.
    m_tree.SetImageList(nullptr, TVSIL_STATE);
    m_stateImages = CImageList();
    m_buttonImages = CImageList();
    CDialog::OnDestroy();
}

BOOL CObjListDlg::PreTranslateMessage(MSG* pMsg) {
    // Messages other than keyboard ones take the normal path.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) {
        return CDialog::PreTranslateMessage(pMsg);
    }
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == static_cast<WPARAM>(VK_RETURN) ||
                                        pMsg->wParam == static_cast<WPARAM>(VK_ESCAPE))) {
        // Returning TRUE swallows the key, so neither the tree nor the owner sees it.
        return TRUE;
    }
    // A name being typed is no command: "E" or Ctrl+Z belong to the edit then.
    if (m_pOwner != nullptr && !m_tree.IsEditingLabel()) {
        m_pOwner->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    }
    // The key still goes through the base translation to the focused control.
    return CDialog::PreTranslateMessage(pMsg);
}

void CObjListDlg::OnClose() {
    ShowWindow(SW_HIDE);
}

BOOL CObjListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only clicks on the two buttons are handled here; everything else goes to the base.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_OBJ_PROPERTY:
            OnProperty();
            return TRUE;
        case IDC_OBJ_DELETE:
            OnDelete();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CObjListDlg::OnProperty() {
    const C3DObject* object = m_model.ObjectOf(m_tree.GetSelectedItem());
    // An item with no object behind it shows nothing.
    if (object == nullptr) {
        return;
    }
    CString text;
    object->GetPropertyText(text);
    ShowPropertyText(text);
}

void CObjListDlg::ShowPropertyText(const CString& text) {
    CPropertyDlg dialog(this);
    dialog.m_strText = text;
    dialog.DoModal();
}

void CObjListDlg::OnDelete() {
    // The tree is reloaded only when something was deleted.
    if (m_model.DeleteSelected()) {
        UpdateData(FALSE);
    }
}
