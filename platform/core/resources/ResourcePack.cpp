// Resource packs read from folders into memory and registered as modules.
#include "platform/core/resources/ResourcePack.h"

#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/Resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// The files of one pack; the registry points into them.
struct Pack {
    std::vector<std::string> paths;
    std::vector<std::string> contents; // each followed by std::string's zero byte
    std::vector<CResourceFile> files;
};

struct PackStore {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<Pack>> packs;
    unsigned nextNumber = 0;
};

PackStore& Store() {
    static PackStore store;
    return store;
}

bool ReadFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return !in.bad();
}

// Collects the files under folder/relative into pack; false when a limit is
// passed or a file cannot be read.
bool Collect(const std::string& folder, const std::string& relative, int depth, Pack& pack,
             std::size_t& bytes) {
    if (depth > RESOURCE_PACK_MAX_DEPTH)
        return true; // deeper folders are not part of a module's layout
    const std::string here = relative.empty() ? folder : folder + "/" + relative;
    DIR* dir = opendir(here.c_str());
    if (dir == nullptr)
        return false;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = relative.empty() ? name : relative + "/" + name;
        struct stat info {};
        if (stat((folder + "/" + path).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            if (!Collect(folder, path, depth + 1, pack, bytes))
                return false;
            continue;
        }
        if (!S_ISREG(info.st_mode))
            continue;
        bytes += static_cast<std::size_t>(info.st_size);
        if (pack.paths.size() >= RESOURCE_PACK_MAX_FILES || bytes > RESOURCE_PACK_MAX_BYTES)
            return false;
        std::string contents;
        if (!ReadFile(folder + "/" + path, contents))
            return false;
        pack.paths.push_back(path);
        pack.contents.push_back(std::move(contents));
    }
    return true;
}

} // namespace

std::string LoadResourcePack(const std::string& folder, const std::string& baseName) {
    auto pack = std::make_unique<Pack>();
    std::size_t bytes = 0;
    if (folder.empty() || !Collect(folder, "", 0, *pack, bytes) || pack->paths.empty())
        return {};
    for (std::size_t i = 0; i < pack->paths.size(); ++i) {
        const auto* begin = reinterpret_cast<const BYTE*>(pack->contents[i].data());
        pack->files.push_back({pack->paths[i].c_str(), begin, begin + pack->contents[i].size()});
    }
    PackStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // A fresh name for every pack, so that nothing read of an earlier pack
    // of the same folder is taken for this one's.
    const std::string module = baseName + "#" + std::to_string(++store.nextNumber);
    const CResourceModuleRegistration registration(module.c_str(), pack->files.data(),
                                                   pack->files.size(), false);
    store.packs[module] = std::move(pack);
    return module;
}

void FreeResourcePack(const std::string& module) {
    ForgetResourceModule(module.c_str());
    ForgetModuleStrings(module);
    PackStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    store.packs.erase(module);
}
