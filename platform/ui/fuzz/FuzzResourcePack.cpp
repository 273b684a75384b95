// Fuzz target of resource packs: the input is a pack's files, each given as
// "<path>\n<length>\n" and that many bytes (a short last file ends with the
// input). They are written into a folder that is loaded as a pack; then
// every resource of the pack is loaded and checked as the program does with
// its own modules (string tables, menus, accelerators, toolbars with their
// bitmaps, icons, cursors, sounds, the texts in dialogs and menus), and every
// dialog template is parsed.
#include "platform/core/fuzz/FuzzInputFile.h"
#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/ResourceCheck.h"
#include "platform/core/resources/ResourcePack.h"
#include "platform/core/resources/ResourceText.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/dialogs/DialogTemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Most files and folder levels a pack is given.
constexpr int kMaxFiles = 32;
constexpr int kMaxDepth = 4;

// A relative path of plain components inside the pack.
bool IsPackPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    int depth = 0;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == ".." || ++depth > kMaxDepth)
            return false;
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return true;
}

// Writes the files of the input into the folder "pack" of the private folder;
// returns the folder's path.
std::string WritePack(std::string_view input) {
    const std::filesystem::path folder = FuzzFolder().Path("pack");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    for (int files = 0; files < kMaxFiles && !input.empty(); ++files) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos)
            break;
        const std::string_view path = input.substr(0, end);
        input.remove_prefix(end + 1);
        const std::size_t lengthEnd = input.find('\n');
        if (lengthEnd == std::string_view::npos)
            break;
        const std::size_t length =
            std::strtoul(std::string(input.substr(0, lengthEnd)).c_str(), nullptr, 10);
        input.remove_prefix(lengthEnd + 1);
        const std::string_view contents = input.substr(0, length);
        input.remove_prefix(contents.size());
        if (!IsPackPath(path))
            continue;
        const std::string name = "pack/" + std::string(path);
        std::filesystem::create_directories(
            std::filesystem::path(FuzzFolder().Path(name)).parent_path(), ignored);
        WriteFuzzFile(name, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
    }
    return folder.string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder =
        WritePack(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string module = LoadResourcePack(folder, "FuzzPack");
    if (module.empty())
        return 0;
    CheckModuleResources(module);
    CModuleStrings(module).CheckComplete();
    for (const CResourceFile* file : ListModuleResources(module.c_str(), "dialogs/")) {
        std::string_view name = file->path;
        name.remove_prefix(std::string_view("dialogs/").size());
        UINT id = 0;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".dlg" &&
            ParseResourceId(name.substr(0, name.size() - 4), id)) {
            DialogTemplate dialog;
            std::string error;
            LoadDialogTemplate(module.c_str(), id, dialog, error);
        }
    }
    FreeResourcePack(module);
    return 0;
}
