/*
 * CheckModuleResources walks every file the registry lists for a module and compares its path with
 * each kind's folder in kKinds. A file named <id><suffix> goes through that kind's loader, and
 * dialog and menu files also have each text line checked by CheckInlineTexts. Icon and cursor
 * loaders record the image paths their descriptions name, while image files lying directly in
 * those folders are gathered separately. Once every file has been seen, each gathered image that
 * no description named is reported. A failing check never stops the walk: every problem becomes
 * one message naming the module and file.
 */
#include "platform/core/resources/ResourceCheck.h"

#include "platform/core/files/WaveFile.h"
#include "platform/core/resources/AcceleratorTable.h"
#include "platform/core/resources/IconResource.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/MenuTemplate.h"
#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/ResourceImage.h"
#include "platform/core/resources/ResourceText.h"
#include "platform/core/resources/ToolBarTemplate.h"
#include "platform/core/strings/TextLines.h"

#include <algorithm>
#include <set>

namespace {

// Loads resource id of a kind; images that it names go into usedImages.
using ResourceLoadCheck = bool (*)(const std::string& module, UINT id, const CResourceFile& file,
                                   std::set<std::string>& usedImages, std::string& error);

// A check that the resource loads with its kind's loader.
template <typename Result, bool (*Load)(LPCSTR, UINT, Result&, std::string&)>
bool Loads(const std::string& module, UINT id, const CResourceFile&, std::set<std::string>&,
           std::string& error) {
    // The loaded value is a local and is dropped; only success and the error text matter here.
    Result result;
    return Load(module.c_str(), id, result, error);
}

// Returns true for every dialog file with a valid id, so a dialog's problems come only from
// CheckInlineTexts through its inlineTexts flag.
bool DialogLoads(const std::string&, UINT, const CResourceFile&, std::set<std::string>&,
                 std::string&) {
    // A dialog's layout is the windowing layer's to read; its texts are checked here.
    return true;
}

bool IconLoads(const std::string& module, UINT id, const CResourceFile&,
               std::set<std::string>& usedImages, std::string& error) {
    IconResource icon;
    const bool loaded = LoadIconResource(module.c_str(), id, icon, error);
    // The images go into usedImages whatever loaded is, so an image already put into icon still
    // counts as named when the load fails.
    for (const ResourceImage& image : icon.images) {
        usedImages.insert(image.path);
    }
    return loaded;
}

bool CursorLoads(const std::string& module, UINT id, const CResourceFile&,
                 std::set<std::string>& usedImages, std::string& error) {
    CursorResource cursor;
    const bool loaded = LoadCursorResource(module.c_str(), id, cursor, error);
    // Inserted whether or not the load succeeded.
    usedImages.insert(cursor.image.path);
    return loaded;
}

bool SoundLoads(const std::string& module, UINT, const CResourceFile& file, std::set<std::string>&,
                std::string& error) {
    WaveLayout layout;
    // A sound is checked from the file's bytes in the registry, not by id; the reason is prefixed
    // with module/path to match the other loaders' messages.
    if (!ReadWaveLayout(file.begin, file.GetSize(), layout, error)) {
        error = module + "/" + file.path + ": " + error;
        return false;
    }
    return true;
}

// A kind of resource kept as <folder>/<id><suffix>.
struct ResourceKind {
    std::string_view folder;
    std::string_view suffix;
    ResourceLoadCheck load;
    bool inlineTexts;     // texts written in the file
    bool describesImages; // image files in the folder belong to its descriptions
};

// No folder here is a prefix of another, so a path matches at most one kind; describesImages is
// set only for icons and cursors.
const ResourceKind kKinds[] = {
    {"dialogs/", ".dlg", DialogLoads, true, false},
    {"menus/", ".menu", Loads<MenuTemplate, LoadMenuTemplate>, true, false},
    {"accelerators/", ".acc", Loads<AcceleratorTable, LoadAcceleratorTable>, false, false},
    {"toolbars/", ".tbr", Loads<ToolBarTemplate, LoadToolBarTemplate>, false, false},
    {"icons/", ".icon", IconLoads, false, true},
    {"cursors/", ".cursor", CursorLoads, false, true},
    {"bitmaps/", ".bmp", Loads<ResourceImage, LoadBitmapResourceImage>, false, false},
    {"sounds/", ".wav", SoundLoads, false, false},
};

// The id of a file name "<id><suffix>", or 0.
UINT IdOfName(std::string_view name, std::string_view suffix) {
    // Example: "12.menu" with ".menu" parses "12" and gives 12; "0.menu" and "70000.menu" fail
    // ParseResourceId, and ".menu" alone fails the size test. 0 can mean "no id" because
    // ParseResourceId never yields 0.
    UINT id = 0;
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix ||
        !ParseResourceId(name.substr(0, name.size() - suffix.size()), id)) {
        return 0;
    }
    return id;
}

bool IsImageName(std::string_view name) {
    const auto endsWith = [name](std::string_view suffix) {
        // The strict comparison keeps a bare ".png" from counting as an image name.
        return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    return endsWith(".png") || endsWith(".bmp");
}

std::string JoinLanguages(const std::vector<std::string>& languages) {
    std::string joined;
    for (const std::string& language : languages) {
        // Example: {"fr", "de"} gives "fr, de".
        joined += (joined.empty() ? "" : ", ") + language;
    }
    return joined;
}

} // namespace

std::vector<std::string> CheckInlineTexts(const std::string& module, const CResourceFile& file) {
    // Unlike ForEachResourceLine, this keeps going after a bad line, so each faulty line of the
    // file is reported with its own "module/path:line: " prefix.
    std::vector<std::string> problems;
    std::string_view text(reinterpret_cast<const char*>(file.begin), file.GetSize());
    std::vector<std::string> tokens;
    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        const std::string where =
            module + "/" + file.path + ":" + std::to_string(lineNumber) + ": ";
        if (!TokenizeResourceLine(TakeLine(text), tokens)) {
            problems.push_back(where + "unterminated string");
            continue;
        }
        const auto firstText = std::find_if(tokens.begin(), tokens.end(), IsTextToken);
        // Blank lines, comments and lines with no text token are skipped; only the tokens from the
        // first text token to the end of the line are parsed as the text.
        if (tokens.empty() || tokens[0][0] == '#' || firstText == tokens.end()) {
            continue;
        }
        LocalizedText localized;
        std::string error;
        if (!ParseLocalizedText(tokens, static_cast<std::size_t>(firstText - tokens.begin()),
                                localized, error)) {
            problems.push_back(where + error);
            continue;
        }
        // Empty when the text has a "*" entry or a string id.
        const auto missing = localized.GetMissingLanguages();
        if (!missing.empty()) {
            problems.push_back(where + "text missing in " + JoinLanguages(missing));
        }
        std::string found;
        // The id is looked up only in the kFallbackLanguage table.
        if (localized.stringId != 0 &&
            !LookupModuleString(module, kFallbackLanguage, localized.stringId, found)) {
            problems.push_back(where + "string " + std::to_string(localized.stringId) +
                               " not in the string table");
        }
    }
    return problems;
}

std::vector<std::string> CheckModuleResources(const std::string& module) {
    std::vector<std::string> problems;
    std::set<std::string> usedImages;
    std::vector<std::string> folderImages;
    // An empty prefix lists every file of the module.
    for (const CResourceFile* file : ListModuleResources(module.c_str(), "")) {
        const std::string_view path = file->path;
        for (const ResourceKind& kind : kKinds) {
            if (path.substr(0, kind.folder.size()) != kind.folder) {
                continue;
            }
            const std::string_view name = path.substr(kind.folder.size());
            std::string error;
            // Only an image directly in the folder is gathered: "icons/app.png" is kept for the
            // final check, while "icons/sub/app.png" falls through to the id branch and is
            // reported as misnamed.
            if (kind.describesImages && IsImageName(name) &&
                name.find('/') == std::string_view::npos) {
                folderImages.emplace_back(path);
            } else if (const UINT id = IdOfName(name, kind.suffix)) {
                if (!kind.load(module, id, *file, usedImages, error)) {
                    problems.push_back(error);
                }
                if (kind.inlineTexts) {
                    const auto texts = CheckInlineTexts(module, *file);
                    problems.insert(problems.end(), texts.begin(), texts.end());
                }
            } else {
                // Any other file in a kind's folder, such as "menus/main.menu" or "bitmaps/0.bmp",
                // lands here.
                problems.push_back(module + "/" + file->path + ": not named " +
                                   std::string(kind.folder) + "<id>" + std::string(kind.suffix) +
                                   " with an id from 1 to 65535");
            }
        }
    }
    // This runs only after the walk, because a description may sort after the image it names; an
    // image in icons/ that a cursor names counts as used too.
    for (const std::string& image : folderImages) {
        if (usedImages.count(image) == 0) {
            problems.push_back(module + "/" + image + ": named by no icon or cursor");
        }
    }
    return problems;
}
