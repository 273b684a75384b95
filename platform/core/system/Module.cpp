/*
 * Wraps dlopen, dlsym and dlclose behind calls shaped like LoadLibrary. Module paths come from
 * /proc/self/exe, the dynamic linker's link map, and its list of loaded objects. Loads and unloads
 * go through RunOnGuiThread: when a message pump exists and the caller is not on its thread, the
 * pump thread runs them while the caller waits. The remaining helpers split a path into its folder
 * and a module title.
 */
#include "platform/core/system/Module.h"

#include "platform/core/threads/Wait.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <link.h>
#include <string_view>
#include <unistd.h>

namespace {

void* AsDl(HMODULE hModule) {
    return reinterpret_cast<void*>(hModule);
}

// readlink does not terminate the text. A result that fills the whole buffer may have been cut, so
// it is treated as failure.
std::string ReadProgramLink() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {};
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// An empty link map name, which the main program has, counts as failure.
std::string PathOfLoadedLibrary(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr ||
        map->l_name[0] == '\0') {
        return {};
    }
    return map->l_name;
}

struct AddressSearch {
    std::uintptr_t address = 0;
    bool found = false;
    std::string path;
};

// Callback for dl_iterate_phdr. Each loadable segment is shifted by the object's load address and
// tested against the address; returning 1 stops the walk at the first object that holds it.
int FindObjectHolding(dl_phdr_info* info, std::size_t /*size*/, void* data) {
    auto* search = static_cast<AddressSearch*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) {
            continue;
        }
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (search->address >= start && search->address < start + segment.p_memsz) {
            search->found = true;
            // The program itself is listed without a name.
            search->path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            return 1;
        }
    }
    return 0;
}

// A library's static objects include its copy of the windowing layer, which
// attaches Qt objects to the application as the library loads and takes
// them back as it unloads; only the GUI thread may do either. Another thread
// has the GUI thread run the load or unload and waits for it, as for a
// message it sends (the GUI thread's waits serve it).
void RunOnGuiThread(const std::function<void()>& task) {
    if (IMessagePump* pump = GetMessagePump(); pump != nullptr && !pump->IsPumpThread()) {
        pump->RunOnPumpThread(task);
    } else {
        task();
    }
}

} // namespace

HMODULE LoadLibrary(LPCTSTR lpLibFileName) {
    // Only absolute paths are loaded; a bare "libX.so" or a relative path gives null without any
    // search.
    if (lpLibFileName == nullptr || lpLibFileName[0] != '/') {
        return nullptr;
    }
    void* handle = nullptr;
    // RTLD_NOW reports unresolved symbols here rather than at their first call. The lambda writes
    // handle by reference, which relies on RunOnGuiThread waiting for the task.
    RunOnGuiThread([&] { handle = dlopen(lpLibFileName, RTLD_NOW | RTLD_LOCAL); });
    return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    if (hModule == nullptr || lpProcName == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(dlsym(AsDl(hModule), lpProcName));
}

BOOL FreeLibrary(HMODULE hLibModule) {
    if (hLibModule == nullptr) {
        return FALSE;
    }
    int result = -1;
    RunOnGuiThread([&] { result = dlclose(AsDl(hLibModule)); });
    return result == 0 ? TRUE : FALSE;
}

DWORD GetModuleFileName(HMODULE hModule, LPTSTR lpFilename, DWORD nSize) {
    if (lpFilename == nullptr || nSize == 0) {
        return 0;
    }
    const std::string path =
        hModule == nullptr ? GetProgramFilePath() : PathOfLoadedLibrary(AsDl(hModule));
    if (path.empty()) {
        lpFilename[0] = '\0';
        return 0;
    }
    // With nSize 5, the path "/opt/a/b" (8 characters) is cut to "/opt" plus the zero, and the
    // call returns 5, equal to nSize, to signal the cut. With nSize 9 all 8 characters are copied
    // and 8 is returned.
    const std::size_t copied = std::min<std::size_t>(path.size(), nSize - 1);
    std::memcpy(lpFilename, path.data(), copied);
    lpFilename[copied] = '\0';
    return path.size() < nSize ? static_cast<DWORD>(copied) : nSize;
}

std::string GetProgramFilePath() {
    return ReadProgramLink();
}

std::string GetModuleFilePathOf(const void* address) {
    AddressSearch search;
    search.address = reinterpret_cast<std::uintptr_t>(address);
    dl_iterate_phdr(FindObjectHolding, &search);
    if (!search.found) {
        return {};
    }
    // The main program is listed with an empty name, so its path comes from /proc/self/exe.
    return search.path.empty() ? GetProgramFilePath() : search.path;
}

std::string GetCurrentModuleFilePath() {
    // A static inside this layer; each module links its own copy, so the search finds the module
    // that holds this copy.
    static const char marker = 0;
    return GetModuleFilePathOf(&marker);
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {};
    }
    // "/usr/lib/x.so" gives "/usr/lib", "/x" gives "/", and a bare name gives "".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ModuleTitleOfPath(const std::string& path) {
    // With no slash, npos + 1 wraps to 0 and the whole name is kept. Everything from the first dot
    // is then dropped: "libVEKDrv.so.1.2" becomes "libVEKDrv".
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    constexpr std::string_view kLibraryPrefix = "lib";
    // The name must be strictly longer than the prefix, so "lib.so" stays "lib" rather than
    // becoming empty.
    if (name.size() > kLibraryPrefix.size() &&
        name.compare(0, kLibraryPrefix.size(), kLibraryPrefix) == 0) {
        name.erase(0, kLibraryPrefix.size());
    }
    return name;
}
