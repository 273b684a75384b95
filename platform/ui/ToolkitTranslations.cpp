#include "platform/ui/ToolkitTranslations.h"

#include "platform/core/resources/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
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

// The system's locale when it speaks the language (keeping its region's
// formats), else the language's own.
QLocale LocaleOf(const std::string& language) {
    const QLocale wanted(QString::fromStdString(language.empty() ? kFallbackLanguage : language));
    const QLocale system = QLocale::system();
    return system.language() == wanted.language() ? system : wanted;
}

} // namespace

bool LoadToolkitTranslations(const std::string& language) {
    QLocale::setDefault(LocaleOf(language));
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
