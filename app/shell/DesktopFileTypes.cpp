#include "app/shell/DesktopFileTypes.h"

#include "platform/core/files/AtomicFile.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/system/Module.h"
#include "platform/core/system/Process.h"

#include <string_view>

namespace {

constexpr unsigned FOLDER_MODE = 0755;
constexpr unsigned FILE_MODE = 0644;
constexpr const char* ICON_FOLDER = "icons/hicolor/48x48";

struct FileKind {
    const char* mimeType;
    const char* comment;
    const char* pattern;
    const char* iconResource;
};

// The three kinds, as the program registers them.
constexpr FileKind FILE_KINDS[] = {
    {"application/x-skavo-project", "Skavo Project", "*.vkj", "icons/129.png"},
    {"application/x-skavo-document", "Skavo Document", "*.vek", "icons/130.png"},
    {"application/x-skavo-log", "Skavo Log File", "*.vkl", "icons/131.png"},
};
constexpr const char* PROGRAM_ICON_RESOURCE = "icons/128.png";
constexpr const char* PROGRAM_ICON_NAME = "skavo";

// The icon name of a MIME type: its '/' becomes '-'.
std::string IconNameOf(const char* mimeType) {
    std::string name = mimeType;
    name[name.find('/')] = '-';
    return name;
}

std::string DesktopEntry(const std::string& programPath) {
    std::string text = "[Desktop Entry]\nType=Application\nName=Skavo3\n";
    text += "Comment=3D laser scanning\n";
    text += "Exec=" + DesktopExecArgument(programPath) + " %f\n";
    text += std::string("Icon=") + PROGRAM_ICON_NAME + "\n";
    text += "Terminal=false\nCategories=Graphics;3DGraphics;\nMimeType=";
    for (const FileKind& kind : FILE_KINDS)
        text += std::string(kind.mimeType) + ";";
    return text + "\n";
}

std::string MimePackage() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileKind& kind : FILE_KINDS) {
        text += std::string("  <mime-type type=\"") + kind.mimeType + "\">\n";
        text += std::string("    <comment>") + kind.comment + "</comment>\n";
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
    const auto present = ReadWholeFile(path);
    if (present && *present == contents)
        return;
    if (CreateFolders(folder, FOLDER_MODE) && WriteFileAtomically(path, contents, FILE_MODE))
        ++written;
}

void WriteIcon(const std::string& folder, const std::string& name, const char* resource,
               int& written) {
    const CResourceFile* file = FindResourceFile(resource);
    if (file == nullptr)
        return;
    const std::string_view image(reinterpret_cast<const char*>(file->begin), file->GetSize());
    WriteIfDifferent(folder, name + ".png", image, written);
}

} // namespace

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

    const int beforeMime = written;
    WriteIfDifferent(dataFolder + "/mime/packages", "skavo.xml", MimePackage(), written);
    if (written > beforeMime)
        StartProgram("update-mime-database", {dataFolder + "/mime"});
    return written;
}
