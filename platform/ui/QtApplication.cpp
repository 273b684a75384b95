#include "platform/ui/QtApplication.h"

#include "platform/core/resources/Language.h"
#include "platform/ui/ToolkitTranslations.h"
#include "platform/ui/qt/ProcessState.h"

#include <QApplication>

namespace ui {

void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) {
        SharedState(); // attaches this module on the GUI thread
        return;
    }
    // Qt keeps references to argc/argv for the life of the application.
    static int argc = 1;
    static char name[] = "skavo";
    static char* argv[] = {name, nullptr};
    // Deliberately never deleted: it lives as long as the process.
    new QApplication(argc, argv);
    // The standard dialogs speak the language of the program's own texts.
    LoadToolkitTranslations(GetResourceLanguage());
    SharedState();
}

void EnsureOffscreenQtApplication() {
    if (QCoreApplication::instance() == nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    EnsureQtApplication();
}

} // namespace ui

// Font, GL driver and desktop-bus libraries keep caches for the life of the
// process; the leak checker of sanitizer builds looks this list up by name.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus-1\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libglapi\n"
           "leak:libLLVM\n";
}

// The sanitizer runtime of GCC before 14 takes some dynamic thread-local
// blocks of the GL driver libraries for blocks of an old C library and
// crashes the leak check at exit reading them; the option turns that
// tracking off (static thread-local memory is still scanned).
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
