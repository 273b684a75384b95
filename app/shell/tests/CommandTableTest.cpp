// Every enabling rule of the main window's command table, as a table of
// states and answers.
#include "app/shell/CommandTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A state written as letters: D data, O objects, M mesh mode, P a mesh,
// L line scans, S scanning, A scan-area mode, U an undo step, R a redo step,
// T a plane scan-area tool.
CCommandState StateOf(const std::string& letters) {
    CCommandState s;
    for (const char letter : letters) {
        switch (letter) {
        case 'D':
            s.bHasData = TRUE;
            break;
        case 'O':
            s.bHasObjects = TRUE;
            break;
        case 'M':
            s.bPolyMeshMode = TRUE;
            break;
        case 'P':
            s.bHasPolyMesh = TRUE;
            break;
        case 'L':
            s.bHasLineObject = TRUE;
            break;
        case 'S':
            s.bScanning = TRUE;
            break;
        case 'A':
            s.bAreaMode = TRUE;
            break;
        case 'U':
            s.bCanUndo = TRUE;
            break;
        case 'R':
            s.bCanRedo = TRUE;
            break;
        case 'T':
            s.bPlaneAreaTool = TRUE;
            break;
        default:
            ADD_FAILURE() << "unknown letter " << letter;
        }
    }
    return s;
}

struct RuleCase {
    std::vector<UINT> ids;
    std::vector<std::string> enabled;  // states that enable every id
    std::vector<std::string> disabled; // states that disable every id
};

const RuleCase kCases[] = {
    {{57600, 57601, 57603, 32867}, {"", "DOMPLAURT"}, {"S", "DOS"}},
    {{32787, 32785}, {"D", "DM"}, {"", "DS", "OLPU"}},
    {{32786}, {"D", "DOP"}, {"", "DM", "DS"}},
    {{57643}, {"U", "A", "AU", "DOU"}, {"", "R", "US", "AS", "D"}},
    {{57644}, {"R", "DR"}, {"", "A", "U", "RS"}},
    {{32876}, {"O", "OM", "OP"}, {"", "D", "OS"}},
    {{32878}, {"P", "PS", "DMP"}, {"", "DO", "M"}},
    {{32810, 32778}, {"O", "DOP"}, {"", "D", "OM", "OS"}},
    {{32788, 32789}, {"O", "OM", "DOMP"}, {"", "D", "OS"}},
    {{32815, 32816}, {"D", "DS", "DA"}, {"", "DT", "O", "DST"}},
    {{32855, 32790, 32791, 32792}, {"D", "DS", "DT"}, {"", "O", "S"}},
    {{32793, 32781, 32820, 32821, 32822, 32823, 32796, 32797, 32798, 33100, 33101, 33103, 33105,
      33001, 33002, 33003, 33004, 33008},
     {"D", "DM", "DA"},
     {"", "DS", "O"}},
    {{32874}, {"O", "OM", "DOP"}, {"", "D", "OS", "DMP"}},
    {{32875}, {"DP", "DOPM"}, {"", "D", "P", "DPS", "DM"}},
    {{33006, 33005}, {"L", "DL", "DLO"}, {"", "D", "LM", "LS"}},
};

TEST(CommandTableTest, EveryRuleOfTheTable) {
    for (const RuleCase& c : kCases) {
        for (const UINT id : c.ids) {
            EXPECT_TRUE(HasCommandRule(id)) << id;
            for (const std::string& state : c.enabled)
                EXPECT_TRUE(IsCommandEnabled(id, StateOf(state))) << id << " in '" << state << "'";
            for (const std::string& state : c.disabled)
                EXPECT_FALSE(IsCommandEnabled(id, StateOf(state))) << id << " in '" << state << "'";
        }
    }
}

TEST(CommandTableTest, CommandsWithoutARuleAreAlwaysEnabled) {
    // Save As, Preferences, Page Setup, Options, Scan List, exit, help, about,
    // the Scan List's and Preferences' notifications.
    for (const UINT id :
         {57604u, 32777u, 57606u, 32814u, 32782u, 57665u, 57666u, 57664u, 32784u, 32934u, 32799u}) {
        EXPECT_FALSE(HasCommandRule(id)) << id;
        for (const char* state : {"", "S", "DOMPLSAURT"})
            EXPECT_TRUE(IsCommandEnabled(id, StateOf(state))) << id << " in '" << state << "'";
    }
    // Neighbours of the ranges are not caught by them.
    EXPECT_FALSE(HasCommandRule(33000));
    EXPECT_FALSE(HasCommandRule(33106));
    EXPECT_FALSE(HasCommandRule(33007));
}

} // namespace
