// Resource files compiled into each module (program or library), found by the
// module's name and the file's path relative to the module's resource folder
// (resources/<module>/ in the source tree). Every module carries its own
// resources; the "current resource module" says whose resources the code
// running now uses, like the resource handle of its model: each library makes
// itself current at its exports with a CResourceModuleScope.
#pragma once

#include "platform/core/Types.h"

#include <cstddef>
#include <string>
#include <vector>

// One embedded file. The bytes are followed by a zero byte (not counted), so
// a text resource can be read as a C string.
struct CResourceFile {
    LPCSTR path;       // relative, with '/' separators
    const BYTE* begin; // first byte
    const BYTE* end;   // one past the last byte
    std::size_t GetSize() const { return static_cast<std::size_t>(end - begin); }
};

// A resource id where a resource name is taken (the id in the name pointer's
// low 16 bits), and whether a name is such an id.
inline LPCSTR MAKEINTRESOURCE(UINT id) {
    return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(id & 0xFFFF));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0;
}

// Registers a module's files; created at static-initialisation time by the
// source that skavo_module_resources generates. bDefaultModule makes the
// module the current resource module of this program or library.
class CResourceModuleRegistration {
public:
    CResourceModuleRegistration(LPCSTR module, const CResourceFile* files, std::size_t count,
                                bool bDefaultModule);
};

// The file of the module at the relative path, or null.
const CResourceFile* FindModuleResource(LPCSTR module, LPCSTR path);
// The file of the current resource module at the relative path, or null.
const CResourceFile* FindResourceFile(LPCSTR path);
// The files of the module whose path starts with the prefix, in path order.
std::vector<const CResourceFile*> ListModuleResources(LPCSTR module, LPCSTR prefix);
// Names of every module with resources in this program or library, sorted.
std::vector<std::string> GetResourceModuleNames();

// The current resource module: the calling thread's CResourceModuleScope when
// one is active, else the module set by AfxSetResourceModule, else the
// default module registered in this program or library ("Skavo" when none).
std::string AfxGetResourceModule();
// Sets the current resource module for every thread without a scope.
void AfxSetResourceModule(LPCSTR module);

// Makes a module current on the calling thread until the scope ends.
class CResourceModuleScope {
public:
    explicit CResourceModuleScope(LPCSTR module);
    ~CResourceModuleScope();
    CResourceModuleScope(const CResourceModuleScope&) = delete;
    CResourceModuleScope& operator=(const CResourceModuleScope&) = delete;

private:
    std::string m_module;
    const std::string* m_pPrevious; // the enclosing scope's module, or null
};
