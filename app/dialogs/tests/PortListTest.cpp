// The entries of the Preferences dialog's port list and the selection rule.
#include "app/dialogs/PortList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Names as GetIOPortName gives them: each followed by its NUL.
std::string Names(std::initializer_list<const char*> names) {
    // Each name keeps its NUL, so the block's size counts the terminators; "/dev/ttyS0" takes 11
    // bytes.
    std::string block;
    for (const char* name : names)
        block += std::string(name) + '\0';
    return block;
}

// Only an adapter entry whose name equals the port exactly and whose product text is not empty
// adds a description. When two entries match, the first one wins. strText gets the description in
// parentheses, while strName keeps the bare port name.
TEST(PortList, AdapterDescriptionsFollowTheirExactPortName) {
    const std::string names = Names({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1", "USB001"});
    const std::vector<SERIAL_PORT_INFO> adapters = {
        {"/dev/ttyUSB1", "FT232R USB UART"},
        {"/dev/ttyUSB0", ""}, // no product text: no description
        {"/dev/ttyUSB1", "second entry of the same port"},
        {"/dev/ttyUSB", "a prefix is no match"},
    };
    // Arguments are the name block, its length in bytes, and the number of names the driver
    // reported.
    const auto items = BuildPortList(names.data(), static_cast<int>(names.size()), 4, adapters);
    ASSERT_EQ(items.size(), 4u);
    const char* shown[] = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1 (FT232R USB UART)",
                           "USB001"};
    const char* bare[] = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1", "USB001"};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].strText, shown[i]);
        EXPECT_EQ(items[i].strName, bare[i]);
    }
}

// Whichever bound is reached first stops the list. A count of 1 keeps only the first name. A
// length one byte short cuts off the second name's NUL, so that name is dropped. A zero length
// gives no items.
TEST(PortList, CountAndBufferBoundTheNames) {
    const std::string names = Names({"/dev/ttyS0", "/dev/ttyS1"});
    EXPECT_EQ(BuildPortList(names.data(), static_cast<int>(names.size()), 1, {}).size(), 1u);
    // A last name without its NUL inside the buffer is left out.
    EXPECT_EQ(BuildPortList(names.data(), static_cast<int>(names.size()) - 1, 2, {}).size(), 1u);
    EXPECT_TRUE(BuildPortList(names.data(), 0, 2, {}).empty());
}

// FindPortItem matches the bare name exactly and case-sensitively, never the shown text with its
// description. It returns -1 when no item matches, including for an empty port.
TEST(PortList, SelectionIsTheItemOfExactlyTheCurrentPort) {
    const std::string names = Names({"/dev/ttyS0", "/dev/ttyUSB0"});
    const auto items = BuildPortList(names.data(), static_cast<int>(names.size()), 2,
                                     {{"/dev/ttyUSB0", "Adapter"}});
    const struct {
        const char* port;
        int index;
    } cases[] = {{"/dev/ttyUSB0", 1},
                 {"/dev/ttyS0", 0},
                 {"/dev/TTYS0", -1},
                 {"/dev/ttyUSB0 (Adapter)", -1},
                 {"", -1},
                 {"/dev/pts/3", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindPortItem(items, c.port), c.index) << c.port;
}

} // namespace
