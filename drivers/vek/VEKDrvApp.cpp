/*
 * Gives the library's one application object, built on its first call.
 */
#include "drivers/vek/VEKDrvApp.h"

CVEKDrvApp& AfxGetVEKDrvApp() {
    static CVEKDrvApp theApp;
    return theApp;
}
