/*
 * Parses a toolbar template text into a ToolBarTemplate and, when loading from a module, checks
 * the template against its bitmap strip. ParseToolBarTemplate hands each tokenised line to a
 * callback through ForEachResourceLine, and the callback fills in the button size, the bitmap id
 * and the command list. LoadToolBarTemplate picks the module and parses the file through
 * LoadModuleResourceText, then loads the bitmap and runs CheckStrip. The strip check needs the
 * parsed template first, because it uses the button size, the bitmap id and the count of
 * non-separator buttons.
 */
#include "platform/core/resources/ToolBarTemplate.h"

#include "platform/core/resources/ResourceImage.h"
#include "platform/core/resources/ResourceText.h"

#include <algorithm>

namespace {

// Accepts exactly "size <w> <h>" with both numbers from 1 to kMaxToolBarButtonExtent;
// short-circuiting means the extents are compared only after both numbers have parsed.
bool ParseButtonSize(const std::vector<std::string>& tokens, ToolBarTemplate& result) {
    return tokens.size() == 3 && ParseResourceNumber(tokens[1], result.buttonWidth) &&
           ParseResourceNumber(tokens[2], result.buttonHeight) && result.buttonWidth > 0 &&
           result.buttonHeight > 0 && result.buttonWidth <= kMaxToolBarButtonExtent &&
           result.buttonHeight <= kMaxToolBarButtonExtent;
}

// Whether the strip fits the buttons; a reason when it does not.
bool CheckStrip(const ToolBarTemplate& toolBar, const ImageInfo& strip, std::string& reason) {
    // buttonWidth is at least 1 here, because parsing required a size line, so the modulo cannot
    // divide by zero. With 16 x 16 buttons, a 112 x 16 strip passes, while 112 x 15 and 100 x 16
    // fail.
    if (strip.height != toolBar.buttonHeight || strip.width % toolBar.buttonWidth != 0) {
        reason = "bitmap " + std::to_string(toolBar.bitmapId) + " is " +
                 std::to_string(strip.width) + " x " + std::to_string(strip.height) +
                 ", not a row of " + std::to_string(toolBar.buttonWidth) + " x " +
                 std::to_string(toolBar.buttonHeight) + " images";
        return false;
    }
    // Example: 112 / 16 = 7 images, so eight non-separator buttons fail here; images beyond those
    // the buttons need are allowed.
    const int images = strip.width / toolBar.buttonWidth;
    if (images < toolBar.GetImageButtonCount()) {
        reason = "bitmap " + std::to_string(toolBar.bitmapId) + " holds " + std::to_string(images) +
                 " images for " + std::to_string(toolBar.GetImageButtonCount()) + " buttons";
        return false;
    }
    return true;
}

} // namespace

int ToolBarTemplate::GetImageButtonCount() const {
    return static_cast<int>(
        std::count_if(commands.begin(), commands.end(), [](UINT command) { return command != 0; }));
}

bool ParseToolBarTemplate(std::string_view text, ToolBarTemplate& result, std::string& error) {
    // Resets a reused result; the duplicate checks below treat a nonzero buttonWidth or bitmapId
    // as an earlier line.
    result = ToolBarTemplate{};
    const bool parsed = ForEachResourceLine(
        text,
        [&result](const std::vector<std::string>& tokens, std::string& reason) {
            const std::string& keyword = tokens[0];
            if (keyword == "size") {
                // A nonzero width means a size line came earlier, so a second one is rejected like
                // a malformed one.
                if (result.buttonWidth != 0 || !ParseButtonSize(tokens, result)) {
                    reason = "not one 'size <width> <height>' from 1 to " +
                             std::to_string(kMaxToolBarButtonExtent);
                    return false;
                }
                return true;
            }
            if (keyword == "bitmap") {
                // A nonzero bitmapId counts as an earlier bitmap line, so a repeated line is
                // rejected along with a wrong token count or an unparsable id.
                if (result.bitmapId != 0 || tokens.size() != 2 ||
                    !ParseResourceId(tokens[1], result.bitmapId)) {
                    reason = "not one 'bitmap <id>' from 1 to 65535";
                    return false;
                }
                return true;
            }
            if (keyword == "separator") {
                // Stored as command 0, which GetImageButtonCount skips, so a separator takes no
                // image from the strip; extra tokens after the keyword fail the line.
                result.commands.push_back(0);
                return tokens.size() == 1;
            }
            UINT command = 0;
            if (keyword == "button") {
                if (tokens.size() != 2 || !ParseResourceId(tokens[1], command)) {
                    reason = "button without a command id from 1 to 65535";
                    return false;
                }
                result.commands.push_back(command);
                return true;
            }
            // An unknown keyword fails the line without setting a reason here.
            return false;
        },
        error);
    if (!parsed) {
        return false;
    }
    // Both lines are required; when both are missing, the missing size line is the one reported.
    if (result.buttonWidth == 0 || result.bitmapId == 0) {
        error = result.buttonWidth == 0 ? "no 'size' line" : "no 'bitmap' line";
        return false;
    }
    return true;
}

bool LoadToolBarTemplate(LPCSTR module, UINT id, ToolBarTemplate& result, std::string& error) {
    // A null module is resolved once to the current resource module, so the template and its
    // bitmap come from the same module.
    const std::string moduleName = module != nullptr ? module : AfxGetResourceModule();
    const std::string path = "toolbars/" + std::to_string(id) + ".tbr";
    if (!LoadModuleResourceText(moduleName.c_str(), path, ParseToolBarTemplate, result, error)) {
        return false;
    }
    ResourceImage strip;
    std::string reason;
    if (!LoadBitmapResourceImage(moduleName.c_str(), result.bitmapId, strip, reason) ||
        !CheckStrip(result, strip.info, reason)) {
        // Bitmap problems are prefixed with the template's location, e.g. "Skavo/toolbars/100.tbr:
        // bitmap 5 holds 7 images for 8 buttons".
        error = moduleName + "/" + path + ": " + reason;
        return false;
    }
    return true;
}
