// Sibling programs: found through their folder keys, with their version gates.
#include "app/shell/LinkAppInfo.h"
#include "platform/core/files/AtomicFile.h"
#include "platform/core/settings/ProfileStore.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets its own temporary folder, and the key names are stored under a config subfolder
// of it through the environment variable that the fixture holds for its whole lifetime.
class LinkAppInfoTest : public ::testing::Test {
protected:
    // Installs the program under its key name (current user) as a file with
    // the given version record line ("" for a file without a record).
    std::string Install(const char* keyName, const char* fileVersion) {
        // The file is named after the key. The returned path is what Lookup must report for that
        // program.
        const std::string path = m_dir.Path(std::string(keyName) + ".bin");
        std::string contents = "\x7f"
                               "ELF...";
        // An empty version string leaves the record out. The cases expect such a file to keep the
        // gate open (1).
        if (*fileVersion != '\0')
            contents += std::string("#SKAVO-VERSION-RECORD\nFileVersion=") + fileVersion + "\n";
        EXPECT_TRUE(WriteFileAtomically(path, contents));
        // The key name picks the profile store, and "Folder"/"Path" holds the program's path,
        // which Lookup reads back.
        CProfileStore store(keyName);
        store.SetRegistryKey("Mestiv VZ Corporation");
        EXPECT_TRUE(store.WriteProfileString("Folder", "Path", path.c_str()));
        return path;
    }

    TempFolder m_dir;
    // This member is declared after m_dir, so m_dir is already built when its Path call runs.
    ScopedEnv m_env{{"SKAVO_CONFIG_HOME", m_dir.Path("config").c_str()}};
};

// With no key written, every slot keeps an empty path and gate 1.
TEST_F(LinkAppInfoTest, NothingInstalledKeepsEmptyPathsAndOpenGates) {
    CLinkAppInfo info;
    info.Lookup();
    for (int app = 0; app < LINK_APP_COUNT; ++app) {
        EXPECT_EQ(info.m_strPath[app], "");
        EXPECT_EQ(info.m_bVersionOK[app], 1);
    }
}

TEST_F(LinkAppInfoTest, VersionGatesOfEachProgram) {
    const struct {
        const char* keyName;
        int app;
        const char* version;
        int ok;
    } cases[] = {
        {"Mesh Tailor", LINK_APP_MESH_TAILOR, "1, 9, 0, 0", 0}, // its message asks for 2.0
        {"Mesh Tailor", LINK_APP_MESH_TAILOR, "2, 0, 0, 0", 1},
        {"Mesh Tailor", LINK_APP_MESH_TAILOR, "", 1},
        {"Relief Carver", LINK_APP_RELIEF_CARVER, "1, 6, 9, 9", 0},
        {"Relief Carver", LINK_APP_RELIEF_CARVER, "1, 7, 0, 0", 1},
        {"ReliefCarver", LINK_APP_RELIEF_CARVER, "1, 6, 0, 0", 0},
        {"FRAVEN Player 4", LINK_APP_FRAVEN_PLAYER, "1, 1, 0, 0", 0},
        {"FRAVEN Player 4", LINK_APP_FRAVEN_PLAYER, "1, 2, 0, 0", 1},
        {"FRAVEN Player", LINK_APP_FRAVEN_PLAYER, "0, 5, 0, 0", 1},
    };
    for (const auto& c : cases) {
        TempFolder config;
        // A fresh config folder per case, overriding the fixture's variable for this pass, keeps
        // an earlier case's key from being found. For example, Mesh Tailor at "1, 9, 0, 0" closes
        // the gate and "2, 0, 0, 0" opens it.
        ScopedEnv env{{"SKAVO_CONFIG_HOME", config.Path("").c_str()}};
        const std::string path = Install(c.keyName, c.version);
        CLinkAppInfo info;
        info.Lookup();
        EXPECT_EQ(info.m_strPath[c.app], path.c_str()) << c.keyName;
        EXPECT_EQ(info.m_bVersionOK[c.app], c.ok) << c.keyName << " " << c.version;
    }
}

// Both player keys are installed. The newer key is reported even though its 1.0 closes the gate,
// while the older key's 3.0 would have opened it.
TEST_F(LinkAppInfoTest, TheNewerPlayerKeyIsTriedFirst) {
    Install("FRAVEN Player", "3, 0, 0, 0");
    const std::string newer = Install("FRAVEN Player 4", "1, 0, 0, 0");
    CLinkAppInfo info;
    info.Lookup();
    EXPECT_EQ(info.m_strPath[LINK_APP_FRAVEN_PLAYER], newer.c_str());
    EXPECT_EQ(info.m_bVersionOK[LINK_APP_FRAVEN_PLAYER], 0);
}

} // namespace
