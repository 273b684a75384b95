// The string tables of one module, one per language. A module's table of a
// language is the union of all its files strings/<area>.<lang>.txt, so that
// each area of the code keeps its texts in files of its own; an id defined
// twice in one language is a problem the checks report.
#pragma once

#include "platform/core/resources/StringIdName.h"
#include "platform/core/strings/StringTable.h"

#include <map>
#include <span>
#include <string>
#include <vector>

// Name of the module whose strings every module shares (the framework's own
// texts such as the file-error messages).
inline constexpr LPCSTR kFrameworkResourceModule = "Framework";

class CModuleStrings {
public:
    // Reads every string file of the module's resources.
    explicit CModuleStrings(const std::string& module);

    // The table of the language, or null when the module has no file of it.
    const CStringTable* GetTable(const std::string& language) const;
    // Malformed lines and duplicate ids found while reading.
    const std::vector<std::string>& GetReadProblems() const { return m_problems; }

    // Everything a complete module must satisfy: no read problems, every id
    // of any language present in all six languages, and names given only in
    // the English table, each to one id.
    std::vector<std::string> CheckComplete() const;
    // The ids the module's code knows by name (its generated list) against
    // its tables: each id in all six languages under the name the English
    // table gives it, and every name of the English table in the list.
    std::vector<std::string> CheckNamedIds(std::span<const CStringIdName> ids) const;

private:
    std::string m_module;
    std::map<std::string, CStringTable> m_tables;
    std::vector<std::string> m_problems;
};

// The module's strings, read once and kept until the module is forgotten
// (for the life of the process, unless it is a resource pack that is freed).
const CModuleStrings& GetModuleStrings(const std::string& module);
// Drops the module's strings read so far, for a module whose resources are
// gone; a reference GetModuleStrings gave for it must not be used after.
void ForgetModuleStrings(const std::string& module);

// The text of the id in the module: its table of the language, else its
// English table, else the same in the framework module. False when none has it.
bool LookupModuleString(const std::string& module, const std::string& language, UINT id,
                        std::string& text);
