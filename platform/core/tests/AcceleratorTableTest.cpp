/*
 * Tests accelerator tables: loading module "test" table 128 in file order, FindCommand's exact
 * match of modifiers, parsing of key names, and refusal of malformed tables with the line at
 * fault.
 */
#include "platform/core/resources/AcceleratorTable.h"
#include "platform/core/system/KeyState.h"

#include "MalformedCases.h"

#include <gtest/gtest.h>

namespace {

// VK_F1 + 5 is F6.
constexpr WORD kF6 = VK_F1 + 5;

TEST(AcceleratorTable, LoadsKeysWithModifiersInFileOrder) {
    AcceleratorTable table;
    std::string error;
    ASSERT_TRUE(LoadAcceleratorTable("test", 128, table, error)) << error;
    ASSERT_EQ(table.entries.size(), 6u);
    EXPECT_EQ(table.entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(table.entries[0].key, 'N');
    EXPECT_EQ(table.entries[0].cmd, 57600);
    EXPECT_EQ(table.entries[3].fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    EXPECT_EQ(table.entries[3].key, kF6);

    // A key's command needs exactly its modifiers.
    EXPECT_EQ(table.FindCommand(VK_DELETE, FSHIFT), 57635);
    // Delete without Shift has no entry, so 0 is returned.
    EXPECT_EQ(table.FindCommand(VK_DELETE, 0), 0);
    EXPECT_EQ(table.FindCommand(VK_BACK, FALT), 57643);
    EXPECT_EQ(table.FindCommand(kF6, 0), 57680);
    EXPECT_EQ(table.FindCommand(kF6, FSHIFT | FCONTROL), 57681);
    // Shift alone does not match the Shift+Ctrl entry.
    EXPECT_EQ(table.FindCommand(kF6, FSHIFT), 0);
    EXPECT_EQ(table.FindCommand('E', 0), 32781);
    // 'E' is bound without modifiers only, so adding Ctrl finds nothing.
    EXPECT_EQ(table.FindCommand('E', FCONTROL), 0);
}

TEST(AcceleratorTable, KeyNames) {
    const struct {
        const char* keys;
        bool ok;
        BYTE fVirt;
        WORD key;
    } cases[] = {
        {"Ctrl+Ins", true, FVIRTKEY | FCONTROL, VK_INSERT},
        {"shift+alt+x", true, FVIRTKEY | FSHIFT | FALT, 'X'},
        {"Control+7", true, FVIRTKEY | FCONTROL, '7'},
        {"Enter", true, FVIRTKEY, VK_RETURN},
        {"Ctrl+Ctrl+N", false, 0, 0},
        {"Ctrl+", false, 0, 0},
        {"+N", false, 0, 0},
        {"Ctrl", false, 0, 0},
        {"Ctrl+Shift", false, 0, 0},
        {"N+Ctrl", false, 0, 0},
        {"Hyper+N", false, 0, 0},
        {"F13", false, 0, 0},
    };
    // The fields are compared only for names that are accepted.
    for (const auto& c : cases) {
        ACCEL accel;
        EXPECT_EQ(ParseAcceleratorKeys(c.keys, accel), c.ok) << c.keys;
        if (c.ok) {
            EXPECT_EQ(accel.fVirt, c.fVirt) << c.keys;
            EXPECT_EQ(accel.key, c.key) << c.keys;
        }
    }
}

TEST(AcceleratorTable, MalformedTablesAreRefusedWithTheirLine) {
    ExpectEachRefused(
        ParseAcceleratorTable,
        {
            {"Ctrl+N 57600\nctrl+n 57601\n", "line 2: ctrl+n already gives command 57600"},
            {"Ctrl+N\n", "line 1: not '<keys> <command id>'"},
            {"Ctrl+N 1 2\n", "line 1: not '<keys> <command id>'"},
            {"Ctrl+Q 0\n", "line 1: command id out of range"},
            {"Ctrl+Q 70000\n", "line 1: command id out of range"},
            {"Meta+Q 5\n", "line 1: not '<keys> <command id>' with known keys"},
        });
    AcceleratorTable table;
    std::string error;
    // Table 5 has no file; the error names the module and the path that was looked for.
    EXPECT_FALSE(LoadAcceleratorTable("test", 5, table, error));
    EXPECT_EQ(error, "test: no accelerators/5.acc");
}

} // namespace
