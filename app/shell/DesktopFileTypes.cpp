/*
 * Generates a desktop entry, a shared-MIME-info package and PNG icons for the program and its
 * three file kinds, and writes them under a data folder. Each text file is built in memory, and
 * each icon's bytes are taken from an embedded resource. Every file is then compared with what is
 * on disk and written atomically only when it differs, and each write is counted. Localized values
 * come from loading one string id in every language of kResourceLanguages; the fallback language
 * fills the key that has no language tag. The desktop's MIME database is updated only when the
 * MIME package itself was rewritten.
 */
#include "app/shell/DesktopFileTypes.h"

#include "platform/core/files/AtomicFile.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/system/Module.h"
#include "platform/core/system/Process.h"
#include "stringids/SkavoStringIds.h"

#include <string_view>

namespace {

// Octal permission bits: folders rwxr-xr-x, files rw-r--r--.
constexpr unsigned FOLDER_MODE = 0755;
constexpr unsigned FILE_MODE = 0644;
// Icons go to dataFolder/icons/hicolor/48x48/apps and .../mimetypes.
constexpr const char* ICON_FOLDER = "icons/hicolor/48x48";

struct FileKind {
    const char* mimeType;
    UINT nameId; // the kind's name, in every language
    const char* pattern;
    const char* iconResource;
};

// The three kinds, as the program registers them.
constexpr FileKind FILE_KINDS[] = {
    {"application/x-skavo-project", IDS_FILE_TYPE_PROJECT, "*.vkj", "icons/129.png"},
    {"application/x-skavo-document", IDS_FILE_TYPE_DOCUMENT, "*.vek", "icons/130.png"},
    {"application/x-skavo-log", IDS_FILE_TYPE_LOG, "*.vkl", "icons/131.png"},
};
// Written as apps/skavo.png; the entry's Icon= line names it without the extension.
constexpr const char* PROGRAM_ICON_RESOURCE = "icons/128.png";
constexpr const char* PROGRAM_ICON_NAME = "skavo";

// The icon name of a MIME type: its '/' becomes '-'.
std::string IconNameOf(const char* mimeType) {
    std::string name = mimeType;
    // For example, "application/x-skavo-project" becomes "application-x-skavo-project", which is
    // both the icon file's name in mimetypes and the package's icon name.
    name[name.find('/')] = '-';
    return name;
}

// A text as the character data or attribute value of an XML element.
std::string XmlText(const CString& text) {
    std::string escaped;
    // Works byte by byte, so the bytes of multi-byte characters pass through unchanged.
    // Apostrophes are not escaped; every attribute written here is in double quotes.
    for (const char ch : std::string_view(text)) {
        switch (ch) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}

// A text as the value of a desktop entry's key: on one line, '\' doubled.
std::string DesktopValue(const CString& text) {
    std::string escaped;
    for (const char ch : std::string_view(text)) {
        // Each character is handled once: "a\b" becomes "a\\b", and a line break becomes the two
        // characters "\n", which keeps the value on one line.
        if (ch == '\\')
            escaped += "\\\\";
        else if (ch == '\n')
            escaped += "\\n";
        else
            escaped += ch;
    }
    return escaped;
}

// Lines "key=text" in English, then "key[xx]=text" in each other language.
std::string LocalizedKey(const char* key, UINT textId) {
    std::string lines;
    for (const LPCSTR language : kResourceLanguages) {
        // The fallback language writes the bare key, for example "Comment=...", while "de" would
        // write "Comment[de]=...".
        const bool fallback = std::string_view(language) == kFallbackLanguage;
        lines += key;
        if (!fallback)
            lines += std::string("[") + language + "]";
        lines += "=" + DesktopValue(LoadStringResource(textId, language)) + "\n";
    }
    return lines;
}

std::string DesktopEntry(const std::string& programPath) {
    // The Name value is fixed and is not localized.
    std::string text = "[Desktop Entry]\nType=Application\nName=Skavo3\n";
    text += LocalizedKey("Comment", IDS_DESKTOP_COMMENT);
    // %f makes the desktop pass one file path after the quoted program path.
    text += "Exec=" + DesktopExecArgument(programPath) + " %f\n";
    text += std::string("Icon=") + PROGRAM_ICON_NAME + "\n";
    text += "Terminal=false\nCategories=Graphics;3DGraphics;\nMimeType=";
    // Each type ends with ';', giving
    // "application/x-skavo-project;application/x-skavo-document;application/x-skavo-log;".
    for (const FileKind& kind : FILE_KINDS)
        text += std::string(kind.mimeType) + ";";
    return text + "\n";
}

// The kind's comments: English without a language, then one per other language.
std::string MimeComments(const FileKind& kind) {
    std::string lines;
    for (const LPCSTR language : kResourceLanguages) {
        const bool fallback = std::string_view(language) == kFallbackLanguage;
        lines += "    <comment";
        if (!fallback)
            lines += std::string(" xml:lang=\"") + language + "\"";
        lines += ">" + XmlText(LoadStringResource(kind.nameId, language)) + "</comment>\n";
    }
    return lines;
}

std::string MimePackage() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // Each kind becomes one mime-type element holding its localized comments, its icon name and
    // its glob.
    for (const FileKind& kind : FILE_KINDS) {
        text += std::string("  <mime-type type=\"") + kind.mimeType + "\">\n";
        text += MimeComments(kind);
        text += "    <icon name=\"" + IconNameOf(kind.mimeType) + "\"/>\n";
        text += std::string("    <glob pattern=\"") + kind.pattern + "\"/>\n";
        text += "  </mime-type>\n";
    }
    return text + "</mime-info>\n";
}

// Writes contents to folder/name unless the file holds them already; counts
// the files written.
void WriteIfDifferent(const std::string& folder, const std::string& name, std::string_view contents,
                      int& written) {
    const std::string path = folder + "/" + name;
    // A missing or unreadable file counts as different and is written.
    const auto present = ReadWholeFile(path);
    if (present && *present == contents)
        return;
    // Folders are created on demand. The count rises only when both the folders and the atomic
    // write succeed; a failure is silent.
    if (CreateFolders(folder, FOLDER_MODE) && WriteFileAtomically(path, contents, FILE_MODE))
        ++written;
}

void WriteIcon(const std::string& folder, const std::string& name, const char* resource,
               int& written) {
    // A resource that is not found leaves that icon unwritten without any report.
    const CResourceFile* file = FindResourceFile(resource);
    if (file == nullptr)
        return;
    const std::string_view image(reinterpret_cast<const char*>(file->begin), file->GetSize());
    WriteIfDifferent(folder, name + ".png", image, written);
}

} // namespace

// For example, /opt/a$b/skavo becomes "/opt/a\$b/skavo", with the quotes included.
std::string DesktopExecArgument(const std::string& path) {
    std::string quoted = "\"";
    for (const char ch : path) {
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
            quoted += '\\';
        quoted += ch;
    }
    return quoted + "\"";
}

int RegisterDesktopFileTypes(const CString& programPath, const std::string& dataFolder) {
    int written = 0;
    WriteIfDifferent(dataFolder + "/applications", "skavo.desktop",
                     DesktopEntry(std::string(programPath)), written);
    const std::string iconFolder = dataFolder + "/" + ICON_FOLDER;
    WriteIcon(iconFolder + "/apps", PROGRAM_ICON_NAME, PROGRAM_ICON_RESOURCE, written);
    for (const FileKind& kind : FILE_KINDS)
        WriteIcon(iconFolder + "/mimetypes", IconNameOf(kind.mimeType), kind.iconResource, written);

    // Only a write of skavo.xml can raise the count past this snapshot, so writing the entry or
    // the icons never runs update-mime-database.
    const int beforeMime = written;
    WriteIfDifferent(dataFolder + "/mime/packages", "skavo.xml", MimePackage(), written);
    // The started program's outcome is not waited for and does not affect the count.
    if (written > beforeMime)
        StartProgram("update-mime-database", {dataFolder + "/mime"});
    return written;
}
