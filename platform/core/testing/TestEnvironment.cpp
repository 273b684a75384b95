#include "platform/core/testing/TestEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Set in the environment of the test program that made its temporary
// folder, so that processes it starts (death tests, the program under test)
// keep that folder instead of making their own.
constexpr const char* kOwnTempFolder = "SKAVO_TEST_TEMP_FOLDER";

// Removes the folder when the process that made it ends.
class CTempFolderRemoval {
public:
    CTempFolderRemoval(std::string folder, pid_t owner)
        : m_folder(std::move(folder)), m_owner(owner) {}
    ~CTempFolderRemoval() {
        if (getpid() == m_owner) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    CTempFolderRemoval(const CTempFolderRemoval&) = delete;
    CTempFolderRemoval& operator=(const CTempFolderRemoval&) = delete;

private:
    std::string m_folder;
    pid_t m_owner;
};

void UseOwnTempFolder() {
    const char* inherited = std::getenv(kOwnTempFolder);
    if (inherited != nullptr && inherited[0] == '/') {
        setenv("TMPDIR", inherited, /*overwrite=*/1);
        return;
    }
    const char* base = std::getenv("TMPDIR");
    std::string pattern = base != nullptr && base[0] == '/' ? base : "/tmp";
    pattern += "/skavo-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return; // the tests use the usual folder
    }
    setenv(kOwnTempFolder, pattern.c_str(), /*overwrite=*/1);
    setenv("TMPDIR", pattern.c_str(), /*overwrite=*/1);
    static const CTempFolderRemoval removal(pattern, getpid());
}

} // namespace

CTestEnvironmentDefaults::CTestEnvironmentDefaults(std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
        const char* equals = std::strchr(entry, '=');
        if (equals == nullptr || equals == entry) {
            continue;
        }
        const std::string name(entry, equals);
        setenv(name.c_str(), equals + 1, /*overwrite=*/0);
    }
    UseOwnTempFolder();
}
