#include "platform/core/resources/Resources.h"
#include "platform/core/resources/ResourcePack.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, std::vector<const CResourceFile*>> modules;
    std::string defaultModule = "Skavo";
    std::optional<std::string> processModule;
};

// Constructed on first use, so that registrations made during static
// initialisation of other files always find it.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The module of the innermost scope on this thread, held by the scope itself.
// A plain pointer: a thread-local object with a destructor would tie the
// module to every thread that touched it, and a library could not be unloaded
// while such a thread lives.
thread_local const std::string* t_scopeModule = nullptr;

} // namespace

CResourceModuleRegistration::CResourceModuleRegistration(LPCSTR module, const CResourceFile* files,
                                                         std::size_t count, bool bDefaultModule) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto& list = registry.modules[module];
    for (std::size_t i = 0; i < count; ++i) {
        // A module embedded twice into one program keeps one copy of each file.
        const bool known = std::any_of(list.begin(), list.end(), [&](const CResourceFile* file) {
            return std::strcmp(file->path, files[i].path) == 0;
        });
        if (!known) {
            list.push_back(&files[i]);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const CResourceFile* a, const CResourceFile* b) {
        return std::strcmp(a->path, b->path) < 0;
    });
    if (bDefaultModule) {
        registry.defaultModule = module;
    }
}

void ForgetResourceModule(const char* module) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.modules.erase(module);
}

const CResourceFile* FindModuleResource(LPCSTR module, LPCSTR path) {
    if (path == nullptr) {
        return nullptr;
    }
    for (const CResourceFile* file : ListModuleResources(module, path)) {
        if (std::strcmp(file->path, path) == 0) {
            return file;
        }
    }
    return nullptr;
}

const CResourceFile* FindResourceFile(LPCSTR path) {
    return FindModuleResource(AfxGetResourceModule().c_str(), path);
}

std::vector<const CResourceFile*> ListModuleResources(LPCSTR module, LPCSTR prefix) {
    std::vector<const CResourceFile*> result;
    if (module == nullptr) {
        return result;
    }
    const std::size_t prefixLength = prefix != nullptr ? std::strlen(prefix) : 0;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.modules.find(module);
    if (found == registry.modules.end()) {
        return result;
    }
    for (const CResourceFile* file : found->second) {
        if (prefixLength == 0 || std::strncmp(file->path, prefix, prefixLength) == 0) {
            result.push_back(file);
        }
    }
    return result;
}

std::vector<std::string> GetResourceModuleNames() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::vector<std::string> names;
    for (const auto& entry : registry.modules) {
        names.push_back(entry.first);
    }
    return names;
}

std::string AfxGetResourceModule() {
    if (t_scopeModule != nullptr) {
        return *t_scopeModule;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.processModule.value_or(registry.defaultModule);
}

void AfxSetResourceModule(LPCSTR module) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (module == nullptr) {
        registry.processModule.reset();
    } else {
        registry.processModule = module;
    }
}

CResourceModuleScope::CResourceModuleScope(LPCSTR module)
    : m_module(module != nullptr ? module : ""), m_pPrevious(t_scopeModule) {
    t_scopeModule = &m_module;
}

CResourceModuleScope::~CResourceModuleScope() {
    t_scopeModule = m_pPrevious;
}
