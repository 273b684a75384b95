/*
 * The library's one application object, built on the first call.
 */
#include "drivers/qrn/QRNDrvApp.h"

CQRNDrvApp& AfxGetQRNDrvApp() {
    static CQRNDrvApp theApp;
    return theApp;
}
