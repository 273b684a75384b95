// The export commands' option dialogs: what each starts with, and what is
// kept in the preferences after OK and after Cancel. The user's answer is
// given in place of the dialog.
#include "app/dialogs/ExportOptions.h"
#include "app/dialogs/PGOptionDlg.h"
#include "app/dialogs/StlOptionDlg.h"
#include "app/dialogs/XVLOptDlg.h"
#include "document/export/ExportXVL.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An application whose XVL converter is installed.
class CConverterHost : public CTestDocumentHost {
public:
    // GetXvlConverter hands back the address of the converter member, which is never null.
    // AskExportOptions therefore finds a converter and opens the XVL dialog. With the plain
    // CTestDocumentHost in the test further down, it reports the converter as missing instead.
    const void* GetXvlConverter() const override { return &converter; }
    // Stub conversion that ignores its arguments and returns 1. None of these tests start a
    // conversion; it only gives the converter's function pointer a target.
    static int Convert(const char*, const char*, const tagXVL_OPTION*) { return 1; }
    // Value-initialises the first member and points the second at Convert, so GetXvlConverter
    // always returns a filled-in converter.
    tagXVL_CONVERTER converter{{}, &CConverterHost::Convert};
};

// Each callback takes the place of the modal run. It sees the dialog as AskExportOptions prepared
// it, may change its fields, and its return value is treated as the button the user pressed.
TEST(ExportOptions, FormatIsStoredOnlyAfterOKAndTheNextExportStartsWithIt) {
    CTestDocumentHost host;
    CPreference& pref = host.m_pref;
    // Both formats start at 0 so that the STL choice and the scan-data choice can be told apart at
    // the end.
    pref.m_nSTLType = 0;
    pref.m_bBinaryFormat = 0;
    // The format each dialog opened with, in order. It shows what the previous answer left in the
    // preferences.
    std::vector<int> shown;
    tagEXPORT_OPTIONS options;
    // Binary chosen, then Cancel: nothing stored.
    EXPECT_FALSE(AskExportOptions(nullptr, ID_EXPORT_STL, pref, options, [&](CDialog& d) {
        auto& dialog = dynamic_cast<CStlOptionDlg&>(d);
        shown.push_back(dialog.m_nFormat);
        dialog.m_nFormat = 1;
        // Cancel makes AskExportOptions return false even though the format was set to 1, so that
        // 1 must not reach m_nSTLType.
        return INT_PTR(IDCANCEL);
    }));
    EXPECT_EQ(pref.m_nSTLType, 0);
    // Binary chosen, then OK: stored, and the next STL export starts with it.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(AskExportOptions(nullptr, ID_EXPORT_STL, pref, options, [&](CDialog& d) {
            auto& dialog = dynamic_cast<CStlOptionDlg&>(d);
            shown.push_back(dialog.m_nFormat);
            dialog.m_nFormat = 1;
            return INT_PTR(IDOK);
        }));
    }
    // The trace: 0 from the cancelled run, 0 from the first OK run, then 1 from the second OK run.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(pref.m_nSTLType, 1);
    // The answer is also copied into the options the export uses, not only into the preferences.
    EXPECT_TRUE(options.bBinaryStl);
    // The scan-data export keeps its own choice.
    EXPECT_EQ(pref.m_bBinaryFormat, 0);
    // The scan-data export uses the same CStlOptionDlg but reads and writes m_bBinaryFormat and
    // bBinaryVek instead.
    EXPECT_TRUE(AskExportOptions(nullptr, ID_EXPORT_VEK, pref, options, [&](CDialog& d) {
        dynamic_cast<CStlOptionDlg&>(d).m_nFormat = 1;
        return INT_PTR(IDOK);
    }));
    EXPECT_EQ(pref.m_bBinaryFormat, 1);
    EXPECT_TRUE(options.bBinaryVek);
}

TEST(ExportOptions, SeparatorIsStoredUnlessCancelled) {
    CTestDocumentHost host;
    CPreference& pref = host.m_pref;
    pref.m_nPGDelimiter = 0;
    tagEXPORT_OPTIONS options;
    // Builds a callback that sets the dialog's delimiter and then returns the given button. This
    // keeps the Cancel and OK runs identical apart from that button.
    const auto answer = [](int delimiter, INT_PTR result) {
        return [=](CDialog& d) {
            dynamic_cast<CPGOptionDlg&>(d).delimiter = delimiter;
            return result;
        };
    };
    EXPECT_FALSE(
        AskExportOptions(nullptr, ID_EXPORT_POINT_CLOUD, pref, options, answer(2, IDCANCEL)));
    // Cancel with 2 chosen leaves the stored 0.
    EXPECT_EQ(pref.m_nPGDelimiter, 0);
    EXPECT_TRUE(AskExportOptions(nullptr, ID_EXPORT_POINT_CLOUD, pref, options, answer(2, IDOK)));
    EXPECT_EQ(pref.m_nPGDelimiter, 2);
    // After OK, the chosen separator is both stored in the preferences and passed in the options.
    EXPECT_EQ(options.nDelimiter, 2);
}

// The first run answers reduce on at 20%. The second run still opens with 50 and reduce off, so
// the XVL dialog never starts from an earlier answer. The options still carry the last answer.
TEST(ExportOptions, XvlStartsAtFiftyPercentEveryTime) {
    CConverterHost host;
    tagEXPORT_OPTIONS options;
    std::vector<int> percents;
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(AskExportOptions(nullptr, ID_EXPORT_XVL, host.m_pref, options, [&](CDialog& d) {
            auto& dialog = dynamic_cast<CXVLOptDlg&>(d);
            percents.push_back(dialog.m_nPercent);
            EXPECT_EQ(dialog.m_bReduce, 0);
            dialog.m_bReduce = 1;
            dialog.m_nPercent = 20;
            return INT_PTR(IDOK);
        }));
    }
    EXPECT_EQ(percents, (std::vector<int>{50, 50}));
    EXPECT_EQ(options.bReduce, 1);
    EXPECT_EQ(options.nPercent, 20);
}

TEST(ExportOptions, XvlWithoutConverterSaysSoBeforeAnyDialog) {
    CTestDocumentHost host;
    // Records the message boxes shown while it exists; LastText gives the text of the latest one.
    ScriptedMessageBox boxes;
    tagEXPORT_OPTIONS options;
    bool asked = false;
    EXPECT_FALSE(AskExportOptions(nullptr, ID_EXPORT_XVL, host.m_pref, options, [&](CDialog&) {
        asked = true;
        return INT_PTR(IDOK);
    }));
    // The converter check runs before the dialog, so the callback is never reached.
    EXPECT_FALSE(asked);
    EXPECT_EQ(boxes.LastText(), LoadStringResource(IDS_XVL_CONVERTER_MISSING));
}

// These commands return true without calling the callback. ADD_FAILURE flags any call, and the
// IDCANCEL return only satisfies the callback's type.
TEST(ExportOptions, CommandsWithoutOptionsGoOnWithoutADialog) {
    CTestDocumentHost host;
    tagEXPORT_OPTIONS options;
    for (UINT id : {UINT(ID_EXPORT_DXF), UINT(ID_EXPORT_IGES_CURVES), UINT(ID_EXPORT_DXF_POLYLINE)})
        EXPECT_TRUE(AskExportOptions(nullptr, id, host.m_pref, options, [](CDialog&) {
            ADD_FAILURE() << "no dialog expected";
            return INT_PTR(IDCANCEL);
        }));
}

} // namespace
