#include "platform/ui/ToolkitTranslations.h"

#include "platform/core/resources/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ui {

namespace {

// The catalogue of the toolkit's widgets and dialogs, installed by the system
// as "<name>_<language>.qm" in the toolkit's translations folder.
constexpr const char* kCatalogue = "qtbase";

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool LoadToolkitTranslations(const std::string& language) {
    std::unique_ptr<QTranslator>& installed = Installed();
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language.empty() || language == kFallbackLanguage) {
        return false;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(kCatalogue) + "_" + QString::fromStdString(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace ui
