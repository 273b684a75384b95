/*
 * Checks a registry-style reading API (RegOpenKeyEx, RegQueryValueEx, RegCloseKey) that answers
 * from profile files under the folder named by SKAVO_CONFIG_HOME, not from a system registry. The
 * fixture first writes user values through CProfileStore and a machine file under
 * HKLM/<company>/<application>.ini. The tests then read the same values back through registry
 * calls under "Software\<company>\<application>\<section>". Along the way they check which root
 * each key comes from, case-insensitive names, value types and sizes, and that keys open only for
 * reading within the store.
 */
#include "platform/core/settings/Registry.h"
#include "platform/core/files/AtomicFile.h"
#include "platform/core/settings/ProfileStore.h"
#include "platform/core/system/Module.h"

#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // m_folder is declared before m_env, so it is built first and its Root() is valid here; the
    // body runs after the variable is set, so CProfileStore writes into the temporary folder.
    RegistryTest() : m_env({{"SKAVO_CONFIG_HOME", m_folder.Root().c_str()}}) {
        CProfileStore user("Mesh Tailor");
        user.SetRegistryKey("Mestiv VZ Corporation");
        user.WriteProfileString("Folder", "Path", "/home/user/MeshTailor");
        user.WriteProfileInt("Folder", "Build", 12);
        // The machine folder is written by the installer, never by the program.
        CreateFolders(m_folder.Root() + "/HKLM/Mestiv VZ Corporation");
        // The "sz:" prefix marks the value as a string: the tests read it back as REG_SZ
        // "/opt/fraven", without the prefix.
        WriteFileAtomically(m_folder.Root() + "/HKLM/Mestiv VZ Corporation/FRAVEN Player.ini",
                            "[Folder]\nPath=sz:/opt/fraven\n");
    }

    // Turns each outcome into one comparable string: "<no key>" when the key fails to open, "<no
    // value>" when the value is missing or not REG_SZ, and otherwise the text.
    static std::string QueryString(HKEY root, const char* key, const char* value) {
        HKEY opened = nullptr;
        if (RegOpenKeyEx(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
            return "<no key>";
        }
        char buffer[260];
        DWORD size = sizeof buffer;
        DWORD type = 0;
        const LONG result =
            RegQueryValueEx(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(opened);
        if (result != ERROR_SUCCESS || type != REG_SZ) {
            return "<no value>";
        }
        // The reported size counts the terminating null: for "/home/user/MeshTailor" size is 22,
        // and 21 characters are kept.
        return std::string(buffer, size - 1);
    }

    TempFolder m_folder;
    ScopedEnv m_env;
};

TEST_F(RegistryTest, MachineAndUserKeysComeFromTheirOwnRoots) {
    const char* fraven = "Software\\Mestiv VZ Corporation\\FRAVEN Player\\Folder";
    const char* tailor = "Software\\Mestiv VZ Corporation\\Mesh Tailor\\Folder";
    EXPECT_EQ(QueryString(HKEY_LOCAL_MACHINE, fraven, "Path"), "/opt/fraven");
    // Each key is found only under its own root: the machine file never shows under
    // HKEY_CURRENT_USER, and the user profile never shows under HKEY_LOCAL_MACHINE.
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, fraven, "Path"), "<no key>");
    EXPECT_EQ(QueryString(HKEY_LOCAL_MACHINE, tailor, "Path"), "<no key>");
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, tailor, "Path"), "/home/user/MeshTailor");
    // Key and value names match whatever their case.
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, "software\\mestiv vz corporation\\Mesh Tailor\\FOLDER",
                          "path"),
              "/home/user/MeshTailor");
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, tailor, "Missing"), "<no value>");
    // Keys the store holds no file for report no key, even names a system registry would normally
    // have.
    EXPECT_EQ(QueryString(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", ""), "<no key>");
    EXPECT_EQ(QueryString(HKEY_CLASSES_ROOT, ".vkj", ""), "<no key>");
}

TEST_F(RegistryTest, SubkeysOpenRelativeToAnOpenKeyAndSizesAreReported) {
    HKEY company = nullptr;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Mestiv VZ Corporation", 0, KEY_READ, &company),
        ERROR_SUCCESS);
    HKEY folder = nullptr;
    // The subkey path is taken relative to the open handle; closing the parent first shows the
    // child handle stays usable on its own.
    ASSERT_EQ(RegOpenKeyEx(company, "Mesh Tailor\\Folder", 0, KEY_READ, &folder), ERROR_SUCCESS);
    RegCloseKey(company);

    DWORD type = 0;
    DWORD size = 0;
    // A null data pointer asks only for the type and the size the value needs.
    ASSERT_EQ(RegQueryValueEx(folder, "Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, std::string("/home/user/MeshTailor").size() + 1);
    char small[4];
    size = sizeof small;
    // A 4-byte buffer is too small: the call fails with ERROR_MORE_DATA and still sets size to the
    // 22 bytes needed.
    EXPECT_EQ(
        RegQueryValueEx(folder, "Path", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, std::string("/home/user/MeshTailor").size() + 1);

    DWORD build = 0;
    size = sizeof build;
    ASSERT_EQ(
        RegQueryValueEx(folder, "Build", nullptr, &type, reinterpret_cast<BYTE*>(&build), &size),
        ERROR_SUCCESS);
    // A value written with WriteProfileInt reads back as a REG_DWORD holding 12.
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(build, 12u);
    RegCloseKey(folder);
}

TEST_F(RegistryTest, KeysOpenOnlyForReadingAndNeverOutsideTheStore) {
    HKEY key = nullptr;
    // Asking for write access is refused with ERROR_ACCESS_DENIED, and the output handle stays
    // null.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Mestiv VZ Corporation\\Mesh Tailor", 0,
                           KEY_ALL_ACCESS, &key),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(key, nullptr);
    // A file planted one level above the store is not reachable through "..".
    WriteFileAtomically(m_folder.Root() + "/../outside.ini", "[S]\nV=sz:secret\n");
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, "Software\\..\\..\\outside\\S", "V"), "<no key>");
    std::remove((m_folder.Root() + "/../outside.ini").c_str());
    // A predefined root handle cannot be closed.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_INVALID_HANDLE);
}

} // namespace
