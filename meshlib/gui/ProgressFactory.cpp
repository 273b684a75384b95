#include "meshlib/gui/ProgressFactory.h"

#include "meshlib/gui/DialogProgress.h"
#include "meshlib/pipeline/HeadlessProgress.h"
#include "platform/core/MessageBox.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/dialogs/GuiMessageBox.h"
#include "platform/ui/windows/GuiMessagePump.h"

bool ConnectToGui() {
    // The GUI pump serves this thread only when the process has a GUI
    // application and this is its thread.
    ui::InstallGuiMessagePump();
    IMessagePump* pPump = GetMessagePump();
    if (pPump == nullptr || !pPump->IsPumpThread())
        return false;
    // Message boxes go to the GUI unless someone already chose where they go.
    IMessageBoxService* pChosen = IMessageBoxService::Install(nullptr);
    if (pChosen != nullptr)
        IMessageBoxService::Install(pChosen);
    else
        ui::InstallGuiMessageBox();
    return true;
}

std::unique_ptr<IMeshProgressDialog> MakeMeshProgress() {
    if (ConnectToGui())
        return std::make_unique<CDialogProgress>();
    return std::make_unique<CHeadlessProgress>();
}
