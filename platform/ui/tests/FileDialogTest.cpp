// The open and save dialogs as the user meets them: the file types listed
// once each, the folder a dialog starts in, the toolkit's labels in the
// program's language (its labels and locale), the title of a document's
// Save As and the columns of the folder's listing.
#include "UiTestSupport.h"

#include "platform/core/Document.h"
#include "platform/core/MessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/ui/ToolkitTranslations.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/FileDialogFolders.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/View.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

class CEmptyView : public CView {
public:
    void OnDraw(CDC*) override {}
};

TEST(FileDialogFilter, EachTypeShowsItsPatternsOnce) {
    const struct {
        const char* filter;
        const char* shown;
    } cases[] = {
        {"Skavo Project Files (*.vkj)|*.vkj|Skavo Files (*.vek)|*.vek|All Files (*.*)|*.*||",
         "Skavo Project Files (*.vkj);;Skavo Files (*.vek);;All Files (*)"},
        {"STL Files (*.stl)|*.stl|", "STL Files (*.stl)"},
        {"STL ファイル (*.stl)|*.stl|", "STL ファイル (*.stl)"},
        {"Text|*.txt;*.asc||", "Text (*.txt *.asc)"},
        {"Text (*.txt; *.asc)|*.txt;*.asc||", "Text (*.txt *.asc)"},
        {"Points (ASCII)|*.txt||", "Points (ASCII) (*.txt)"},
        {"Old list (*.dat)|*.txt||", "Old list (*.txt)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtFilterOf(c.filter), c.shown) << c.filter;
    }
}

class FileDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_program = m_temp.Path("program");
        m_samples = m_temp.Path("Samples");
        m_saved = m_temp.Path("saved");
        for (const std::string& folder : {m_program, m_samples, m_saved}) {
            std::filesystem::create_directory(folder);
        }
        ui::SetFileDialogProgramFolders({m_program, m_samples});
    }
    void TearDown() override {
        ui::SetFileDialogProgramFolders({});
        ui::LoadToolkitTranslations(GetResourceLanguage());
    }

    // Runs the dialog; once it shows, look(dialog) sees it and returns the
    // file to accept (empty: the dialog is cancelled).
    INT_PTR Run(CFileDialog& dialog, std::function<QString(QFileDialog&)> look) {
        WhenShown(std::move(look));
        return dialog.DoModal();
    }
    // Once the next file dialog shows, look(dialog) sees it and returns the
    // file to accept (empty: the dialog is cancelled).
    void WhenShown(std::function<QString(QFileDialog&)> look) {
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [timer, look = std::move(look)] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* shown = qobject_cast<QFileDialog*>(window);
                if (shown == nullptr || !shown->isVisible()) {
                    continue;
                }
                timer->stop();
                timer->deleteLater();
                const QString file = look(*shown);
                if (file.isEmpty()) {
                    shown->reject();
                } else {
                    // Typed into the name field, as a user does: selecting
                    // the file instead would race the folder's listing,
                    // which may put the proposed name back when it ends.
                    auto* name = shown->findChild<QLineEdit*>("fileNameEdit");
                    if (name == nullptr) {
                        ADD_FAILURE() << "the file dialog has no name field";
                        shown->reject();
                        return;
                    }
                    name->setText(file);
                    static_cast<QDialog*>(shown)->accept(); // the dialog's own Save
                }
                return;
            }
        });
        timer->start(10);
    }

    // The folder a save dialog of the kind proposing the name starts in.
    std::string StartFolderShown(const char* kind, const std::string& proposed) {
        CFileDialog dialog(FALSE, kind, proposed.c_str(), OFN_OVERWRITEPROMPT, nullptr);
        std::string shown;
        Run(dialog, [&](QFileDialog& d) {
            shown = d.directory().absolutePath().toStdString();
            return QString();
        });
        return shown;
    }

    // Saves a file of the kind in the folder through the dialog.
    void SaveThroughDialog(const char* kind, const std::string& path) {
        CFileDialog dialog(FALSE, kind, "proposed", OFN_OVERWRITEPROMPT, nullptr);
        ASSERT_EQ(Run(dialog, [&](QFileDialog&) { return QString::fromStdString(path); }), IDOK);
        EXPECT_EQ(std::string(dialog.GetPathName()), path);
    }

    TempFolder m_temp;
    std::string m_program;
    std::string m_samples;
    std::string m_saved;
};

TEST_F(FileDialogTest, SaveStartsWhereThatKindWasLastSavedNeverInTheProgramsFolders) {
    const std::string documents = ui::UserDocumentsFolder();
    EXPECT_EQ(StartFolderShown("stl", "scan.stl"), documents) << "nothing saved yet";
    EXPECT_EQ(StartFolderShown("vkj", m_samples + "/plane.vkj"), documents)
        << "a document opened from the samples is not saved beside itself";
    EXPECT_EQ(StartFolderShown("vkj", m_saved + "/mine.vkj"), m_saved) << "beside the document";

    SaveThroughDialog("stl", m_saved + "/scan.stl");
    EXPECT_EQ(StartFolderShown("stl", "next.stl"), m_saved);
    EXPECT_EQ(StartFolderShown("STL", "next.stl"), m_saved) << "the kind ignores letter case";
    EXPECT_EQ(StartFolderShown("dxf", "next.dxf"), documents) << "another kind of file";

    SaveThroughDialog("stl", m_samples + "/scan.stl");
    EXPECT_EQ(StartFolderShown("stl", "next.stl"), documents)
        << "a save into the samples is not offered again";
}

TEST_F(FileDialogTest, AFolderTheCallerNamesIsUsedEvenInTheProgramsFolders) {
    CFileDialog dialog(TRUE, "vkj", nullptr, OFN_FILEMUSTEXIST, nullptr);
    dialog.SetInitialFolder(m_samples.c_str());
    std::string shown;
    Run(dialog, [&](QFileDialog& d) {
        shown = d.directory().absolutePath().toStdString();
        return QString();
    });
    EXPECT_EQ(shown, m_samples);
}

TEST_F(FileDialogTest, LabelsAreInTheProgramsLanguage) {
    // The labels of the toolkit's own file dialog, by their object names.
    const auto labels = [&] {
        CFileDialog dialog(FALSE, "stl", "scan.stl", OFN_OVERWRITEPROMPT,
                           "STL Files (*.stl)|*.stl||");
        QStringList texts;
        Run(dialog, [&](QFileDialog& d) {
            for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                auto* label = d.findChild<QLabel*>(name);
                texts << (label != nullptr ? label->text() : QString("(none)"));
            }
            return QString();
        });
        return texts;
    };
    ASSERT_FALSE(ui::LoadToolkitTranslations("en"));
    const QStringList english = labels();
    ASSERT_EQ(english, QStringList({"Look in:", "File &name:", "Files of type:"}));
    for (const char* language : {"ja", "de", "fr", "it", "es"}) {
        ASSERT_TRUE(ui::LoadToolkitTranslations(language)) << language;
        const QStringList translated = labels();
        ASSERT_EQ(translated.size(), english.size());
        for (qsizetype i = 0; i < english.size(); ++i) {
            EXPECT_NE(translated[i], english[i]) << language;
            EXPECT_FALSE(translated[i].isEmpty()) << language;
        }
    }
}

// The toolkit's locale follows the program's language, whatever the
// system's: the file dialogs name file types (from the desktop's MIME
// comments, chosen by the locale) and write dates in that language.
TEST_F(FileDialogTest, TheToolkitsLocaleSpeaksTheProgramsLanguage) {
    const struct {
        const char* language;
        QLocale::Language locale;
    } cases[] = {{"de", QLocale::German},  {"ja", QLocale::Japanese}, {"fr", QLocale::French},
                 {"it", QLocale::Italian}, {"es", QLocale::Spanish},  {"en", QLocale::English},
                 {"", QLocale::English}};
    for (const auto& c : cases) {
        ui::LoadToolkitTranslations(c.language);
        EXPECT_EQ(QLocale().language(), c.locale) << c.language;
        EXPECT_TRUE(QLocale().uiLanguages().front().startsWith(
            QLocale::languageToCode(c.locale, QLocale::ISO639Part1)))
            << c.language << ": " << QLocale().uiLanguages().join(' ').toStdString();
    }
}

// The document's Save As, asked from the menu or from the question before a
// document closes, is titled as the menu names it, in the language.
TEST_F(FileDialogTest, SaveAsIsTitledAsTheMenuNamesIt) {
    CSingleDocTemplate docTemplate(
        700, [] { return new CDocument; }, [] { return new CFrameWnd; },
        [] { return static_cast<CView*>(new CEmptyView); });
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetFramework(), nullptr);
    const struct {
        const char* language;
        const char* title;
    } cases[] = {{"en", "Save As"}, {"it", "Salva con nome"}, {"es", "Guardar como"}};
    for (const auto& c : cases) {
        SetResourceLanguage(c.language);
        QString title;
        WhenShown([&title](QFileDialog& d) {
            title = d.windowTitle();
            return QString();
        });
        CString path = "scan.vkj";
        EXPECT_FALSE(doc->GetFramework()->PromptSaveAsPath(path)) << "cancelled";
        EXPECT_EQ(title.toStdString(), c.title);
    }
    SetResourceLanguage(nullptr);
    docTemplate.GetFrame()->DestroyWindow();
}

// Listing a folder makes the columns after the name as wide as their texts
// (a size in KiB, a type, a date), whatever widths they had: the dialog is
// shown with them made narrow, then goes to a folder not listed before.
TEST_F(FileDialogTest, ListingAFolderFitsTheColumnsAfterTheNameToTheirTexts) {
    int round = 0;
    for (const char* language : {"en", "ja"}) {
        ui::LoadToolkitTranslations(language);
        const std::string folder = m_temp.Path(std::string("listed-") + language);
        std::filesystem::create_directory(folder);
        std::ofstream(folder + "/scan.vkj", std::ios::binary) << std::string(38000 + round++, 'x');
        CFileDialog dialog(TRUE, "vkj", nullptr, OFN_FILEMUSTEXIST, nullptr);
        dialog.SetInitialFolder(m_saved.c_str());
        Run(dialog, [&](QFileDialog& d) {
            auto* view = d.findChild<QTreeView*>("treeView");
            auto* model = d.findChild<QFileSystemModel*>();
            if (view == nullptr || model == nullptr) {
                ADD_FAILURE() << "the file dialog has no detail view";
                return QString();
            }
            for (int column = 1; column <= 3; ++column)
                view->header()->resizeSection(column, 12);
            QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
            d.setDirectory(QString::fromStdString(folder));
            const QString path = QString::fromStdString(folder);
            while (!listed.contains(QVariantList{path}) && listed.wait(10000)) {
            }
            EXPECT_TRUE(listed.contains(QVariantList{path})) << "the folder is listed";
            QApplication::processEvents();
            const QModelIndex file = model->index(path + "/scan.vkj");
            const QAbstractItemView* items = view; // the width its rows need
            for (int column = 1; column <= 3; ++column) {
                EXPECT_FALSE(model->data(file.siblingAtColumn(column)).toString().isEmpty())
                    << language << " column " << column;
                EXPECT_GE(view->header()->sectionSize(column), items->sizeHintForColumn(column))
                    << language << " column " << column;
                EXPECT_GT(view->header()->sectionSize(column), 12) << language << " " << column;
            }
            return QString();
        });
    }
}

} // namespace
