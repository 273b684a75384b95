// The check of the connected scanner's model before a rescan.
#include "app/rescan/RescanScannerCheck.h"
#include "RescanFixtures.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A driver answering with a firmware text, or not at all (empty).
class FirmwareDriver : public CFakeScanDriver {
public:
    // An empty text makes the driver give no answer.
    explicit FirmwareDriver(std::string text) : m_text(std::move(text)) {}
    // Returns the text's length including its terminator, or 0 for no answer. A null buffer only
    // asks for the size; otherwise at most length bytes are copied.
    int GetFirmVersion(char* pBuffer, int length, int) override {
        if (m_text.empty()) {
            return 0;
        }
        const int size = static_cast<int>(m_text.size()) + 1;
        if (pBuffer != nullptr) {
            std::memcpy(pBuffer, m_text.c_str(), static_cast<size_t>(std::min(size, length)));
        }
        return size;
    }

private:
    std::string m_text;
};

// The model is the text after the first blank, compared exactly with the data's machine, so a
// differing case or trailing text such as " B" means another model. No blank or no answer is
// reported as a failure to communicate.
TEST(RescanScannerCheck, TheModelAfterTheFirstBlankMustBeTheDataMachine) {
    struct Case {
        const char* firmware;
        const char* machine;
        UINT problem;
    } cases[] = {
        {"V100 VEK-0", "VEK-0", 0},
        {"V100 VEK-0", "VEK-9", IDS_OTHER_SCANNER_MODEL},
        {"V100 VEK-0", "vek-0", IDS_OTHER_SCANNER_MODEL}, // case-sensitive
        {"V100 VEK-0 B", "VEK-0", IDS_OTHER_SCANNER_MODEL},
        {"V100", "V100", IDS_CANNOT_COMMUNICATE}, // no blank: no model
        {"", "VEK-0", IDS_CANNOT_COMMUNICATE},    // no answer
    };
    for (const Case& c : cases) {
        FirmwareDriver driver(c.firmware);
        EXPECT_EQ(RescanScannerProblem(driver, c.machine), c.problem)
            << c.firmware << " / " << c.machine;
    }
}

// Only the two failing checks show a box, in their order. The mask 0xF0 keeps the icon bits of the
// box type: a stop icon for no communication, an exclamation for another scanner. The matching
// scanner shows nothing.
TEST(RescanScannerCheck, EachProblemIsShownWithItsIcon) {
    ScriptedMessageBox boxes;
    FirmwareDriver silent("");
    EXPECT_FALSE(CheckRescanScanner(silent, "VEK-0"));
    FirmwareDriver other("V100 VEK-1");
    EXPECT_FALSE(CheckRescanScanner(other, "VEK-0"));
    FirmwareDriver same("V100 VEK-0");
    EXPECT_TRUE(CheckRescanScanner(same, "VEK-0"));
    const std::vector<ScriptedMessageBox::Call> calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(static_cast<LPCTSTR>(calls[0].text), "Cannot communicate with present scanner.");
    EXPECT_EQ(calls[0].type & 0xF0, MB_ICONSTOP);
    EXPECT_STREQ(static_cast<LPCTSTR>(calls[1].text),
                 "Original data scanned by different 3D scanner -- cannot rescan.");
    EXPECT_EQ(calls[1].type & 0xF0, MB_ICONEXCLAMATION);
}

} // namespace
