// The files behind the registry stand-in. Settings of the key
// "Software\<company>\<application>\<section>" live in the section <section>
// of the file <root>/<company>/<application>.ini, where the root is
//   - for the current user: $SKAVO_CONFIG_HOME, else $XDG_CONFIG_HOME, else
//     ~/.config;
//   - for the machine (read only): $SKAVO_CONFIG_HOME/HKLM, else /etc/xdg.
// Company and application names become single file-name components: they can
// never lead outside the root.
#pragma once

#include "platform/core/files/IniFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class SettingsRoot { CurrentUser, LocalMachine };

std::string GetSettingsRootFolder(SettingsRoot root);
// The user's data folder of the desktop (desktop entries, MIME types, icons):
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string GetUserDataFolder();

// A name usable as one path component: separators and NUL become '_', and a
// name that is empty or starts with '.' gets a leading '_'.
std::string SanitizePathComponent(std::string_view name);

// The settings file of the company's application.
std::string GetSettingsFilePath(SettingsRoot root, std::string_view company,
                                std::string_view application);

// Reads the file (empty when it does not exist or cannot be read).
CIniFile ReadSettingsFile(const std::string& path);
bool SettingsFileExists(const std::string& path);

// Reads, edits and atomically rewrites the file; edits in this process are
// serialised. The edit returns false to leave the file alone. False when the
// file cannot be written (the old contents then stay).
bool EditSettingsFile(const std::string& path, const std::function<bool(CIniFile&)>& edit);
