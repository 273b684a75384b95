#include "platform/ui/QtApplication.h"

#include <QApplication>

namespace ui {

void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    // Qt keeps references to argc/argv for the life of the application.
    static int argc = 1;
    static char name[] = "skavo";
    static char* argv[] = {name, nullptr};
    // Deliberately never deleted: it lives as long as the process.
    new QApplication(argc, argv);
}

} // namespace ui
