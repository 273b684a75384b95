// CObjListDlg: the Scan List, a modeless tool window of the main frame
// (dialog 107). It shows the document's scan objects in a tree whose check
// boxes are the objects' visibility and whose labels are their names; the
// Property button shows an object's property text, Delete deletes the
// selected objects. Every write-back posts command 32784 to the owner, so
// the main view shows the new visibility. Its placement is kept in the
// profile; it is never narrower than its title bar needs for the caption.
#pragma once

#include "app/scanlist/ObjTreeCtrl.h"
#include "app/scanlist/ObjTreeModel.h"
#include "app/shell/CommandTable.h" // ID_APPLY_VISIBILITY, sent to the owner
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/ImageList.h"

class CSkavoDoc;

constexpr UINT IDD_OBJ_LIST = 107;
constexpr int IDC_OBJ_TREE = 1058;
constexpr int IDC_OBJ_PROPERTY = 1193;
constexpr int IDC_OBJ_DELETE = 1194;
// The state images (13 pixels wide, white transparent) and the button icons
// (16 pixels, magenta transparent).
constexpr UINT IDB_OBJ_STATES = 155;
constexpr UINT IDB_OBJ_BUTTONS = 212;

class CObjListDlg : public CDialog {
public:
    explicit CObjListDlg(CWnd* pOwner);
    ~CObjListDlg() override;

    // Creates the window (hidden until shown) owned by the owner.
    BOOL Create();
    // Binds the document and shows its objects (null: no document).
    void SetDocument(CSkavoDoc* pDoc);
    CSkavoDoc* GetDocument() const { return m_pDoc; }

    // The placement in the program's profile, value "Placement" of the
    // section (ObjListPlacement.h): restored only from a value of exactly 44
    // bytes whose rectangle can be a window's, fitted into the work area and
    // no narrower than the caption needs.
    void RestorePlacement(const char* section);
    void SavePlacement(const char* section);

    // Enter and Escape are used up (the list never closes by them). Every
    // other key typed in the list goes on to its control and is also posted
    // to the owner, so the main window's accelerators work while the list
    // has the focus; keys typed into a label being edited stay with it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CObjTreeCtrl& GetTree() { return m_tree; }
    CObjTreeModel& GetModel() { return m_model; }

    // The property text of the selected object in the Property dialog.
    void OnProperty();
    // Deletes the objects of the selected item and shows the tree again.
    void OnDelete();

protected:
    // Saving: the tree written back and 32784 posted to the owner; loading:
    // the tree rebuilt. Then the controls' enable states.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter and Escape never close the list; the close box hides it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    // Shows the Property dialog (a test runs it without a window).
    virtual void ShowPropertyText(const CString& text);

private:
    void UpdateEnableStates();
    void LayoutControls(int cx, int cy);
    // Widens the window (its left edge staying, within the work area) to
    // the width its title bar needs to show the caption whole, in every
    // language.
    void FitWidthToCaption();

    CWnd* m_pOwner;
    CImageList m_stateImages;
    CObjTreeCtrl m_tree;
    CSkavoDoc* m_pDoc = nullptr;
    CObjTreeModel m_model;
    CImageList m_buttonImages;
    HICON m_hPropertyIcon = nullptr;
    HICON m_hDeleteIcon = nullptr;
};
