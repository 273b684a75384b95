// Shows the Scan List over a small made-up document: a rotary scan, a group
// of two plane surfaces (one hidden), a plane surface with a rescan below
// it, and a line scan. The first plane surface is selected and its Property
// dialog shown. With --screenshots <folder> it saves a PNG of each window
// there and exits; --language <code> picks the language of the texts.
#include "app/scanlist/ObjListDlg.h"
#include "app/scanlist/PropertyDlg.h"
#include "document/SkavoDoc.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "model/objects/RotaryObject.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "tools/DemoWindows.h"

#include <cstring>
#include <string>

namespace {

template <class Object> Object* Add(CSkavoDoc& doc, const char* name, const char* group) {
    auto* object = new Object;
    object->Reset();
    object->SetName(name);
    object->SetGroupName(group);
    doc.m_pObjects->Add(object);
    return object;
}

// The Property dialog, saved once it shows, then closed.
class CDemoPropertyDlg : public CPropertyDlg {
public:
    std::string folder;

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CPropertyDlg::OnInitDialog();
        ShowWindow(SW_SHOW);
        PumpDemoMessages(300);
        if (!folder.empty())
            SaveDemoPicture(*this, folder, "property");
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return result;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string folder;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--screenshots") == 0)
            folder = argv[i + 1];
        else if (std::strcmp(argv[i], "--language") == 0)
            SetResourceLanguage(argv[i + 1]);
    }
    ui::EnsureQtApplication();
    CSkavoDoc doc;
    doc.OnNewDocument();
    doc.SetTitle("turbine-blade.vkj");
    Add<C3DRotaryObject>(doc, "Rotary-1", "");
    Add<C3DRectObject>(doc, "Surface-1", "Plane-1");
    Add<C3DRectObject>(doc, "Surface-2", "Plane-1")->m_bVisible = 0;
    auto* surface = Add<C3DRectObject>(doc, "Surface-3", "");
    auto* rescan = new C3DRectObject;
    rescan->Reset();
    rescan->SetName("Surface-4");
    surface->m_subScans.push_back(rescan);
    Add<C3DLineObject>(doc, "Line-1", "");

    CWnd owner;
    owner.Create("Skavo3", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr);
    CObjListDlg list(&owner);
    if (!list.Create())
        return 1;
    list.SetDocument(&doc);
    list.MoveWindow(40, 40, 260, 360);
    list.ShowWindow(SW_SHOW);
    for (HTREEITEM it = list.GetTree().GetRootItem(); it != nullptr;
         it = list.GetTree().NextInPreorder(it)) {
        if (list.GetTree().GetItemText(it) == "Surface-1")
            list.GetTree().SelectItem(it);
    }
    PumpDemoMessages(400);
    if (!folder.empty())
        SaveDemoPicture(list, folder, "scan-list");

    CDemoPropertyDlg property;
    property.folder = folder;
    surface->GetPropertyText(property.m_strText);
    property.DoModal();
    if (folder.empty())
        PumpDemoMessages(600000);
    list.DestroyWindow();
    return 0;
}
