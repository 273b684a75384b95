// Resource packs: a folder laid out as a module's resource folder (strings/,
// dialogs/, menus/, bitmaps/, ...) loaded at run time as a resource module of
// its own, the data-only form of a satellite resource library. The caller
// decides whether to use it (by comparing a signature text, say) and makes it
// the current resource module if so.
#pragma once

#include <string>

// Reads every regular file under the folder (names starting with '.' and
// anything deeper than a few levels left out; a pack larger than the limits
// below is refused) and registers the files as a new resource module whose
// name starts with baseName. Returns that module's name, or empty when the
// folder is missing, empty, unreadable or too large.
std::string LoadResourcePack(const std::string& folder, const std::string& baseName);
// Unregisters a pack's module, frees its files and drops the strings read of
// it; the module must not be the current resource module any more.
void FreeResourcePack(const std::string& module);

// Removes a module's files from the resource registry (Resources.cpp); the
// registry side of freeing a pack.
void ForgetResourceModule(const char* module);

// Limits of a pack.
constexpr std::size_t RESOURCE_PACK_MAX_FILES = 4096;
constexpr std::size_t RESOURCE_PACK_MAX_BYTES = 64u << 20;
constexpr int RESOURCE_PACK_MAX_DEPTH = 4;
