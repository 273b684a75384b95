// Sets (or with nullptr unsets) environment variables for one test and puts
// the previous values back afterwards.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedEnv {
public:
    // Each old value is saved before the new one is set; std::optional tells an unset variable
    // apart from one set to an empty string.
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~ScopedEnv() {
        // Restoring in reverse order means a name given twice ends with the value it had before
        // the scope.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            Set(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // A nullptr value unsets the variable; otherwise the third argument 1 overwrites any existing
    // value.
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
