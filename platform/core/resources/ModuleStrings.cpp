/*
 * Builds a module's string tables from its strings/<area>.<lang>.txt resources, checks them, and
 * serves text lookups. The CModuleStrings constructor sorts each file into the CStringTable of its
 * language and records naming and read problems. CheckComplete and CheckNamedIds compare the
 * tables with each other and with a generated id list. A mutex-guarded process-wide cache builds
 * one CModuleStrings per module on first use. LookupModuleString falls back from the asked
 * language to English, and then to the framework module.
 */
#include "platform/core/resources/ModuleStrings.h"

#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"

#include <memory>
#include <mutex>
#include <set>

namespace {

constexpr std::string_view kStringsFolder = "strings/";
constexpr std::string_view kStringsSuffix = ".txt";

// The language of a file name "<area>.<lang>.txt", or empty when the name has
// another form.
std::string LanguageOfFileName(std::string_view name) {
    // The name must be longer than ".txt" and end with it.
    if (name.size() <= kStringsSuffix.size() ||
        name.substr(name.size() - kStringsSuffix.size()) != kStringsSuffix) {
        return {};
    }
    name.remove_suffix(kStringsSuffix.size());
    const std::size_t dot = name.rfind('.');
    // "de.txt" has no dot left after the suffix is removed, and ".de.txt" has no area before its
    // dot, so both give empty; "files.de.txt" gives "de".
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return std::string(name.substr(dot + 1));
}

} // namespace

CModuleStrings::CModuleStrings(const std::string& module) : m_module(module) {
    for (const CResourceFile* file :
         ListModuleResources(module.c_str(), std::string(kStringsFolder).c_str())) {
        const std::string path = file->path;
        // The listed path starts with "strings/", so stripping that prefix leaves the file name,
        // or a subfolder path that the '/' test rejects.
        const std::string name = path.substr(kStringsFolder.size());
        const std::string language = LanguageOfFileName(name);
        bool known = false;
        for (LPCSTR code : kResourceLanguages) {
            known = known || language == code;
        }
        if (name.find('/') != std::string::npos || !known) {
            m_problems.push_back(module + ": " + path +
                                 ": not named strings/<area>.<language>.txt with a known language");
            continue;
        }
        // The view covers the resource's bytes in place, so it is valid only while the module's
        // resources are loaded.
        const std::string_view text(reinterpret_cast<const char*>(file->begin), file->GetSize());
        // The first file of a language creates its table, and later files of the same language add
        // to it.
        m_tables[language].AddText(module + ": " + path, text, m_problems);
    }
}

const CStringTable* CModuleStrings::GetTable(const std::string& language) const {
    const auto found = m_tables.find(language);
    return found != m_tables.end() ? &found->second : nullptr;
}

std::vector<std::string> CModuleStrings::CheckComplete() const {
    std::vector<std::string> problems = m_problems;
    // Names belong to the English table, one id each.
    for (const auto& [language, table] : m_tables) {
        std::map<std::string, UINT> ids;
        // GetNames is ordered by id, so in a duplicate the lower id is kept and the higher id's
        // origin is reported.
        for (const auto& [id, name] : table.GetNames()) {
            if (language != kFallbackLanguage) {
                problems.push_back(table.GetOrigin(id) + ": the name " + name +
                                   " belongs to the English table");
            }
            const auto [other, added] = ids.emplace(name, id);
            if (!added) {
                problems.push_back(table.GetOrigin(id) + ": the name " + name +
                                   " already names id " + std::to_string(other->second));
            }
        }
    }
    std::set<UINT> allIds;
    for (const auto& [language, table] : m_tables) {
        for (UINT id : table.GetIds()) {
            allIds.insert(id);
        }
    }
    // A module with no string ids at all needs nothing in any language.
    if (allIds.empty()) {
        return problems;
    }
    for (LPCSTR language : kResourceLanguages) {
        const CStringTable* table = GetTable(language);
        for (UINT id : allIds) {
            // When a language has no table, every id is reported missing in it; ids {1, 2} with no
            // "ja" file give two problems.
            if (table == nullptr || table->Find(id) == nullptr) {
                problems.push_back(m_module + ": id " + std::to_string(id) + " missing in " +
                                   language);
            }
        }
    }
    return problems;
}

std::vector<std::string> CModuleStrings::CheckNamedIds(std::span<const CStringIdName> ids) const {
    std::vector<std::string> problems;
    const CStringTable* english = GetTable(kFallbackLanguage);
    std::set<std::string> listed;
    for (const CStringIdName& entry : ids) {
        listed.insert(entry.name);
        const std::string what =
            m_module + ": " + entry.name + " (" + std::to_string(entry.id) + ")";
        // Without an English table, the iterator is a default one; it is never compared because
        // english == nullptr short-circuits first.
        const auto named = english != nullptr ? english->GetNames().find(entry.id)
                                              : std::map<UINT, std::string>::const_iterator();
        if (english == nullptr || named == english->GetNames().end() ||
            named->second != entry.name) {
            problems.push_back(what + " is not so named in the English table");
        }
        for (LPCSTR language : kResourceLanguages) {
            const CStringTable* table = GetTable(language);
            if (table == nullptr || table->Find(entry.id) == nullptr) {
                problems.push_back(what + " missing in " + language);
            }
        }
    }
    if (english != nullptr) {
        // This is the reverse check: English names that the generated list lacks, matched by name.
        for (const auto& [id, name] : english->GetNames()) {
            if (listed.count(name) == 0) {
                problems.push_back(m_module + ": " + name + " (" + std::to_string(id) +
                                   ") of the English table is not in the list");
            }
        }
    }
    return problems;
}

namespace {

// The strings read so far, by module name.
struct StringsCache {
    std::mutex lock;
    // Entries are held through unique_ptr, so the reference GetModuleStrings returns stays valid
    // while other modules are added.
    std::map<std::string, std::unique_ptr<CModuleStrings>> modules;
};

StringsCache& Cache() {
    static StringsCache cache;
    return cache;
}

} // namespace

const CModuleStrings& GetModuleStrings(const std::string& module) {
    StringsCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    auto& entry = cache.modules[module];
    // The files are read under the lock, so concurrent first calls for a module build it only
    // once.
    if (!entry) {
        entry = std::make_unique<CModuleStrings>(module);
    }
    return *entry;
}

void ForgetModuleStrings(const std::string& module) {
    StringsCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    // Erasing destroys the CModuleStrings, invalidating any reference given out for this module.
    cache.modules.erase(module);
}

static bool LookupInModule(const std::string& module, const std::string& language, UINT id,
                           std::string& text) {
    const CModuleStrings& strings = GetModuleStrings(module);
    for (const std::string& code : {language, std::string(kFallbackLanguage)}) {
        if (const CStringTable* table = strings.GetTable(code)) {
            if (const std::string* found = table->Find(id)) {
                text = *found;
                return true;
            }
        }
    }
    return false;
}

bool LookupModuleString(const std::string& module, const std::string& language, UINT id,
                        std::string& text) {
    return LookupInModule(module, language, id, text) ||
           (module != kFrameworkResourceModule &&
            LookupInModule(kFrameworkResourceModule, language, id, text));
}
