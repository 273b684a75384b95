/*
 * Loads menu templates of the "test" module and parses menu texts, checking the tree of pop-ups,
 * items and separators, their ids, flags and texts in several languages. FindCommand searches that
 * tree by command id. ParseMenuTemplate limits nesting to kMaxMenuDepth and refuses malformed
 * lines with the line number. LoadMenuTemplate names the module and file it could not find, using
 * the current resource module when no module name is given.
 */
#include "platform/core/resources/MenuTemplate.h"
#include "platform/core/resources/Resources.h"

#include "MalformedCases.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTemplate, LoadsPopupsItemsSeparatorsFlagsAndTexts) {
    MenuTemplate menu;
    std::string error;
    ASSERT_TRUE(LoadMenuTemplate("test", 128, menu, error)) << error;
    ASSERT_EQ(menu.items.size(), 2u);
    const MenuItemTemplate& file = menu.items[0];
    EXPECT_TRUE(file.IsPopup());
    // A pop-up carries id 0, and so does a separator below.
    EXPECT_EQ(file.id, 0u);
    EXPECT_EQ(file.text.Resolve("de"), "&Datei");
    EXPECT_EQ(file.text.Resolve("ja"), "ファイル(&F)");
    ASSERT_EQ(file.items.size(), 5u);

    const MenuItemTemplate& fresh = file.items[0];
    EXPECT_EQ(fresh.id, 57600u);
    EXPECT_EQ(fresh.flags, 0u);
    EXPECT_EQ(fresh.text.Resolve("de"), "&Neu\tStrg+N");
    EXPECT_EQ(file.items[1].flags, MF_GRAYED);
    EXPECT_TRUE(file.items[2].IsSeparator());
    EXPECT_EQ(file.items[2].id, 0u);

    const MenuItemTemplate& exports = file.items[3];
    ASSERT_TRUE(exports.IsPopup());
    ASSERT_EQ(exports.items.size(), 2u);
    EXPECT_EQ(exports.items[0].text.Resolve("fr"), "&VEK...");
    EXPECT_EQ(exports.items[1].id, 33002u);
    EXPECT_EQ(exports.items[1].flags, MF_CHECKED | MF_OWNERDRAW);
    // This item's text is given by string id 1 rather than by literal texts.
    EXPECT_EQ(file.items[4].text.stringId, 1u);

    // Found by command id at any depth; pop-ups and separators are no commands.
    ASSERT_NE(menu.FindCommand(33002), nullptr);
    EXPECT_EQ(menu.FindCommand(33002), &exports.items[1]);
    EXPECT_EQ(menu.FindCommand(57664)->text.Resolve("it"), "&Informazioni");
    // Pop-ups and separators have id 0, so id 0 finds nothing.
    EXPECT_EQ(menu.FindCommand(0), nullptr);
    EXPECT_EQ(menu.FindCommand(12345), nullptr);
}

TEST(MenuTemplate, NestingDepthIsLimited) {
    std::string text;
    // kMaxMenuDepth nested pop-ups, with the item in the innermost one, is still accepted.
    for (int depth = 0; depth < kMaxMenuDepth; ++depth) {
        text += "popup \"p\"\n";
    }
    std::string closing;
    for (int depth = 0; depth < kMaxMenuDepth; ++depth) {
        closing += "end\n";
    }
    MenuTemplate menu;
    std::string error;
    ASSERT_TRUE(ParseMenuTemplate(text + "item 1 \"deep\"\n" + closing, menu, error)) << error;
    const MenuItemTemplate* item = &menu.items[0];
    // Walks down kMaxMenuDepth - 1 levels from the top pop-up to the innermost one, whose first
    // item is the deep item.
    for (int depth = 1; depth < kMaxMenuDepth; ++depth) {
        item = &item->items.at(0);
    }
    EXPECT_EQ(item->items.at(0).id, 1u);
    // One more pop-up inside the deepest one exceeds the limit.
    EXPECT_FALSE(ParseMenuTemplate(text + "popup \"too deep\"\nend\n" + closing, menu, error));
    EXPECT_NE(error.find("nested deeper than 8"), std::string::npos) << error;
}

TEST(MenuTemplate, MalformedMenusAreRefusedWithTheirLine) {
    // A command id must be 1 to 65535, so 0 and 65536 fail. Flags come before the text, and a flag
    // after it is taken as a text and refused. A pop-up still open at the end is counted, without
    // a line number.
    ExpectEachRefused(ParseMenuTemplate,
                      {
                          {"popup \"a\"\nitem 1 \"x\"\n", "1 pop-up(s) without 'end'"},
                          {"item 1 \"x\"\nend\n", "line 2: 'end' without a pop-up"},
                          {"popup \"a\"\nend now\n", "line 2: text after 'end'"},
                          {"item 0 \"x\"\n", "line 1: item without a command id"},
                          {"item 65536 \"x\"\n", "line 1: item without a command id"},
                          {"item \"x\"\n", "line 1: item without a command id"},
                          {"item 5\n", "line 1: 'item' without a text"},
                          {"popup grayed\nend\n", "line 1: 'popup' without a text"},
                          {"item 5 bold \"x\"\n", "line 1: unknown flag 'bold'"},
                          {"item 5 \"x\" grayed\n", "line 1: 'grayed' is not a text"},
                          {"item 5 en=\"x\" xx=\"y\"\n", "line 1: unknown language 'xx'"},
                          {"separator \"x\"\n", "line 1: malformed 'separator'"},
                          {"menuitem 5 \"x\"\n", "line 1: malformed 'menuitem'"},
                          {"item 5 \"open\n", "line 1: unterminated string"},
                      });
}

TEST(MenuTemplate, LoaderNamesTheModuleAndFile) {
    MenuTemplate menu;
    std::string error;
    EXPECT_FALSE(LoadMenuTemplate("test", 999, menu, error));
    EXPECT_EQ(error, "test: no menus/999.menu");
    // The current resource module is used without a module name.
    CResourceModuleScope scope("Framework");
    // With no module name, the module of the enclosing CResourceModuleScope is used and named in
    // the error.
    EXPECT_FALSE(LoadMenuTemplate(nullptr, 128, menu, error));
    EXPECT_EQ(error, "Framework: no menus/128.menu");
}

} // namespace
