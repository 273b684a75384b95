// Obtaining the driver interface for a view command.
#include "app/view/ConnectedDrvIf.h"

#include "app/drvif/SkavoBaseDrvIf.h"
#include "document/DocumentHost.h"

CSkavoBaseDrvIf* ConnectedDrvIf() {
    try {
        return GetDocumentHost().GetDrvIf(TRUE, TRUE);
    } catch (CSkavoDrvIfException* e) {
        e->ReportError();
        delete e;
        return nullptr;
    }
}
