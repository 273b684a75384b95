/*
 * Shows open, save, colour and folder choosers with Qt's own (non-native) dialogs behind a
 * Windows-style interface of flags, filters and IDOK/IDCANCEL results. CFileDialog keeps its
 * settings from the constructor and setters. Its DoModal turns them into a QFileDialog, converts
 * the "|" filter through QtFilterOf, and on acceptance replaces m_path with the chosen file, which
 * the GetFile... accessors then take apart. CColorDialog moves its custom colours into Qt's
 * process-wide slots before showing, and back after acceptance. Each entry point calls
 * ui::EnsureQtApplication before it makes a widget.
 */
#include "platform/ui/dialogs/CommonDialogs.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/FileDialogFolders.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Wnd.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace {

QWidget* ParentWidget(CWnd* parent) {
    return ui::TopLevelWidgetOf(parent);
}

// The name without a trailing "(...)" that lists file patterns, as
// "Text Files (*.txt)" has: the toolkit shows the patterns it is given after
// the name, so a name that lists them itself would show them twice. Other
// trailing words in brackets ("Points (ASCII)") stay.
QString NameWithoutPatternList(const QString& name) {
    const QString trimmed = name.trimmed();
    // The last "(" is taken, so in "Points (ASCII) (*.xyz)" only the final brackets are tested.
    // For "Text Files (*.txt)", open is 11 and the mid below takes the 5 characters "*.txt".
    const qsizetype open = trimmed.lastIndexOf('(');
    if (!trimmed.endsWith(')') || open < 0) {
        return trimmed;
    }
    static const QRegularExpression separators("[\\s;,]+");
    const QStringList tokens =
        trimmed.mid(open + 1, trimmed.size() - open - 2).split(separators, Qt::SkipEmptyParts);
    // Every token must hold a wildcard, so "Points (ASCII)" keeps its brackets. So does an empty
    // "()", whose token list is empty.
    const bool patterns =
        !tokens.isEmpty() && std::all_of(tokens.begin(), tokens.end(), [](const QString& token) {
            return token.contains('*') || token.contains('?');
        });
    return patterns ? trimmed.left(open).trimmed() : trimmed;
}

// Each listing of a folder makes the detail view's columns after the name
// (size, type, date) as wide as their texts: the toolkit's first widths cut
// sizes such as "37.5 KiB" and longer type names.
void FitDetailColumnsToTheirTexts(QFileDialog& dialog) {
    // The lookups depend on the widgets of the non-native dialog; when either is not found, the
    // widths stay as the toolkit sets them.
    auto* view = dialog.findChild<QTreeView*>("treeView");
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr) {
        return;
    }
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 1; column < view->header()->count(); ++column) {
            view->resizeColumnToContents(column);
        }
    });
}

} // namespace

std::string QtFilterOf(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList entries;
    // Walks pairs of name and patterns: "Text|*.txt;*.TXT|All|*.*||" gives "Text (*.txt
    // *.TXT);;All (*)". The i + 1 test drops a final name with no patterns after it.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The empty name after "||" ends the list; anything after it is ignored.
        if (parts[i].isEmpty()) {
            break;
        }
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // A Qt wildcard "*.*" only matches names with a dot, so "*" keeps files without an
            // extension listed.
            if (pattern == "*.*") {
                pattern = "*";
            }
        }
        entries << NameWithoutPatternList(parts[i]) + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;").toStdString();
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent)
    : m_bOpen(bOpenFileDialog != FALSE), m_defaultExt(defaultExt != nullptr ? defaultExt : ""),
      m_path(fileName != nullptr ? fileName : ""), m_flags(flags),
      m_filter(filter != nullptr ? filter : ""), m_pParent(parent) {}

INT_PTR CFileDialog::DoModal() {
    ui::EnsureQtApplication();
    QFileDialog dialog(ParentWidget(m_pParent));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FitDetailColumnsToTheirTexts(dialog);
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open dialog with OFN_FILEMUSTEXIST insists on an existing file; without the flag, an
    // open dialog also accepts a new name.
    dialog.setFileMode(m_bOpen && (m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
    // The toolkit asks before overwriting by default, so the question is switched off only for a
    // save dialog without OFN_OVERWRITEPROMPT.
    if (!m_bOpen && (m_flags & OFN_OVERWRITEPROMPT) == 0) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (!m_filter.empty()) {
        dialog.setNameFilter(QString::fromStdString(QtFilterOf(m_filter)));
    }
    if (!m_defaultExt.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(m_defaultExt));
    }
    // Always a folder of our choosing: the toolkit's own choice would be the
    // last folder any dialog of the process showed.
    dialog.setDirectory(QString::fromStdString(
        !m_initialFolder.empty() ? m_initialFolder
                                 : ui::FileDialogStartFolder(m_defaultExt, m_path)));
    if (!m_title.empty()) {
        dialog.setWindowTitle(QString::fromStdString(m_title));
    }
    if (!m_path.empty()) {
        // The proposed name only: a folder in it would move the dialog away
        // from the start folder.
        dialog.selectFile(QFileInfo(QString::fromStdString(m_path)).fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return IDCANCEL;
    }
    // Only the first file is taken; neither file mode lets the user pick more than one.
    m_path = dialog.selectedFiles().front().toStdString();
    ui::RememberFileDialogFolder(m_defaultExt, m_path);
    return IDOK;
}

// For "/data/scan.v2.txt" the accessors give "scan.v2.txt" here, "txt" as extension (after the
// last dot), "scan.v2" as title (before it) and "/data" as folder. Before DoModal they describe
// the constructor's name.
CString CFileDialog::GetFileName() const {
    return CString(QFileInfo(QString::fromStdString(m_path)).fileName().toStdString().c_str());
}

CString CFileDialog::GetFileExt() const {
    return CString(QFileInfo(QString::fromStdString(m_path)).suffix().toStdString().c_str());
}

CString CFileDialog::GetFileTitle() const {
    return CString(
        QFileInfo(QString::fromStdString(m_path)).completeBaseName().toStdString().c_str());
}

CString CFileDialog::GetFolderPath() const {
    return CString(QFileInfo(QString::fromStdString(m_path)).absolutePath().toStdString().c_str());
}

// No custom colour array is set; a caller that wants one points m_cc.lpCustColors at 16 COLORREFs
// before DoModal. initial only counts when flags has CC_RGBINIT.
CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : m_cc{flags, initial, nullptr}, m_pParent(parent) {}

INT_PTR CColorDialog::DoModal() {
    ui::EnsureQtApplication();
    constexpr int kCustomColours = 16;
    if (m_cc.lpCustColors != nullptr) {
        for (int i = 0; i < kCustomColours; ++i) {
            const COLORREF c = m_cc.lpCustColors[i];
            // Qt keeps custom colours per process rather than per dialog, so they are loaded into
            // Qt before the dialog is made and read back after it closes.
            QColorDialog::setCustomColor(i, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    QColorDialog dialog(ParentWidget(m_pParent));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const COLORREF start = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
    dialog.setCurrentColor(QColor(GetRValue(start), GetGValue(start), GetBValue(start)));
    // On cancel, neither rgbResult nor the custom array changes.
    if (dialog.exec() != QDialog::Accepted) {
        return IDCANCEL;
    }
    const QColor chosen = dialog.selectedColor();
    m_cc.rgbResult = RGB(static_cast<BYTE>(chosen.red()), static_cast<BYTE>(chosen.green()),
                         static_cast<BYTE>(chosen.blue()));
    if (m_cc.lpCustColors != nullptr) {
        for (int i = 0; i < kCustomColours; ++i) {
            const QColor c = QColorDialog::customColor(i);
            m_cc.lpCustColors[i] = RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
                                       static_cast<BYTE>(c.blue()));
        }
    }
    return IDOK;
}

BOOL BrowseForFolder(CWnd* parent, LPCTSTR title, CString& folder) {
    ui::EnsureQtApplication();
    const QString chosen = QFileDialog::getExistingDirectory(
        ParentWidget(parent), QString::fromUtf8(title != nullptr ? title : ""),
        QString::fromUtf8(static_cast<LPCTSTR>(folder)), QFileDialog::DontUseNativeDialog);
    // A cancelled dialog gives an empty string, so folder keeps its old value.
    if (chosen.isEmpty()) {
        return FALSE;
    }
    folder = chosen.toStdString().c_str();
    return TRUE;
}
