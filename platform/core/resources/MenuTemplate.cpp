/*
 * Parses menu template text into a tree of MenuItemTemplate and finds commands in that tree.
 * ParseMenuTemplate sends each line to a handler that appends to the innermost open pop-up, kept
 * as a stack of item-list pointers. ParseFlagsAndText reads the optional state words and the
 * localized text shared by item and popup lines. FindCommand searches the finished tree depth
 * first.
 */
#include "platform/core/resources/MenuTemplate.h"

namespace {

// A 0 result stands for "not a flag word"; none of the four flag values is 0.
UINT FlagOfWord(std::string_view word) {
    if (word == "grayed") {
        return MF_GRAYED;
    }
    if (word == "disabled") {
        return MF_DISABLED;
    }
    if (word == "checked") {
        return MF_CHECKED;
    }
    if (word == "ownerdraw") {
        return MF_OWNERDRAW;
    }
    return 0;
}

// Reads the flag words from first up to the first text token, then the text,
// which must be there.
bool ParseFlagsAndText(const std::vector<std::string>& tokens, std::size_t first,
                       MenuItemTemplate& item, std::string& error) {
    std::size_t i = first;
    // Words are read as flags until the first token IsTextToken accepts. So a misspelled flag is
    // reported as unknown rather than taken for text.
    for (; i < tokens.size() && !IsTextToken(tokens[i]); ++i) {
        const UINT flag = FlagOfWord(tokens[i]);
        if (flag == 0) {
            error = "unknown flag '" + tokens[i] + "'";
            return false;
        }
        item.flags |= flag;
    }
    if (i == tokens.size()) {
        // tokens[0] is the line's keyword, so the message says "'item' without a text" or "'popup'
        // without a text".
        error = "'" + tokens[0] + "' without a text";
        return false;
    }
    return ParseLocalizedText(tokens, i, item.text, error);
}

const MenuItemTemplate* FindIn(const std::vector<MenuItemTemplate>& items, UINT id) {
    for (const MenuItemTemplate& item : items) {
        // A pop-up's own id is never compared; only its children are searched, before the items
        // that follow it.
        if (item.IsPopup()) {
            if (const MenuItemTemplate* found = FindIn(item.items, id)) {
                return found;
            }
        } else if (!item.IsSeparator() && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

const MenuItemTemplate* MenuTemplate::FindCommand(UINT id) const {
    return FindIn(items, id);
}

bool ParseMenuTemplate(std::string_view text, MenuTemplate& result, std::string& error) {
    result = MenuTemplate{};
    // The item lists of the open pop-ups, outermost first. The pointers stay
    // valid: a list only grows while it is the innermost one.
    std::vector<std::vector<MenuItemTemplate>*> open = {&result.items};
    const bool parsed = ForEachResourceLine(
        text,
        [&open](const std::vector<std::string>& tokens, std::string& reason) {
            const std::string& keyword = tokens[0];
            // This is taken before the keyword is known, so every item and pop-up is appended to
            // the innermost open list.
            std::vector<MenuItemTemplate>& items = *open.back();
            if (keyword == "end") {
                // At open.size() 1 only the top level is open, so an 'end' there has no pop-up to
                // close.
                if (tokens.size() != 1 || open.size() == 1) {
                    reason = tokens.size() != 1 ? "text after 'end'" : "'end' without a pop-up";
                    return false;
                }
                open.pop_back();
                return true;
            }
            MenuItemTemplate item;
            if (keyword == "separator") {
                item.flags = MF_SEPARATOR;
                items.push_back(std::move(item));
                return tokens.size() == 1;
            }
            if (keyword == "item") {
                if (tokens.size() < 2 || !ParseResourceId(tokens[1], item.id)) {
                    reason = "item without a command id from 1 to 65535";
                    return false;
                }
                if (!ParseFlagsAndText(tokens, 2, item, reason)) {
                    return false;
                }
                items.push_back(std::move(item));
                return true;
            }
            if (keyword == "popup") {
                // open.size() is one more than the number of open pop-ups. With 8 pop-ups open,
                // the size is 9 and exceeds kMaxMenuDepth, so a ninth level is refused.
                if (static_cast<int>(open.size()) > kMaxMenuDepth) {
                    reason = "pop-ups nested deeper than " + std::to_string(kMaxMenuDepth);
                    return false;
                }
                item.flags = MF_POPUP;
                if (!ParseFlagsAndText(tokens, 1, item, reason)) {
                    return false;
                }
                items.push_back(std::move(item));
                // The new pop-up's list becomes the innermost one, so the lines that follow fill
                // it until its 'end'.
                open.push_back(&items.back().items);
                return true;
            }
            return false;
        },
        error);
    // Text that ends with pop-ups still open fails, e.g. two popups and one 'end' give "1
    // pop-up(s) without 'end'".
    if (parsed && open.size() > 1) {
        error = std::to_string(open.size() - 1) + " pop-up(s) without 'end'";
        return false;
    }
    return parsed;
}

bool LoadMenuTemplate(LPCSTR module, UINT id, MenuTemplate& result, std::string& error) {
    return LoadModuleResourceText(module, "menus/" + std::to_string(id) + ".menu",
                                  ParseMenuTemplate, result, error);
}
