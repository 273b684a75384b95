/*
 * Finds pop-up help: a control's topic number in a help-id table, and that topic's text in a topic
 * file taken from a module's resources. LoadPopupHelpText turns a help path into a module name and
 * resource names. It then hands the resource's bytes to FindPopupTopicText, which scans the lines
 * for the first section whose .topic line names the number.
 */
#include "platform/core/resources/HelpPopups.h"

#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/TextLines.h"

#include <cstdlib>

namespace {

constexpr std::string_view kTopicMark = ".topic";
constexpr std::string_view kArchiveSeparator = "::/";
constexpr std::string_view kArchiveExtension = ".chm";

// Whether the line starts a section (".topic ..."); valid is set when it
// names a topic number, which goes into topic.
bool IsTopicLine(std::string_view line, bool& valid, DWORD& topic) {
    // Any line that begins with .topic starts a section, even with no space after the mark;
    // strtoul skips leading blanks, so ".topic 42" gives 42, while ".topic" or ".topic x" consumes
    // no digit and leaves valid false.
    if (line.substr(0, kTopicMark.size()) != kTopicMark) {
        return false;
    }
    const std::string rest(line.substr(kTopicMark.size()));
    char* end = nullptr;
    const unsigned long value = std::strtoul(rest.c_str(), &end, 10);
    // The bound keeps the number within a DWORD where unsigned long is wider.
    valid = end != rest.c_str() && value <= 0xFFFFFFFFul;
    topic = static_cast<DWORD>(value);
    return true;
}

std::string_view TrimBlankLines(std::string_view text) {
    // Only line breaks are removed at the start, so the first text line keeps its indentation; at
    // the end, trailing spaces go as well.
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

bool FindHelpTopic(const DWORD* table, int controlId, DWORD& topic) {
    if (table == nullptr) {
        return false;
    }
    // The walk stops only at a (0, 0) pair, so a pair with control 0 and a nonzero topic is passed
    // over.
    for (const DWORD* pair = table; pair[0] != 0 || pair[1] != 0; pair += 2) {
        if (pair[0] == static_cast<DWORD>(controlId)) {
            // The first pair for the control decides the result: a topic of -1 returns false
            // without searching further.
            if (pair[1] == static_cast<DWORD>(-1)) {
                return false;
            }
            topic = pair[1];
            return true;
        }
    }
    return false;
}

bool FindPopupTopicText(std::string_view file, DWORD topic, std::string& text) {
    bool inTopic = false;
    std::string collected;
    while (!file.empty()) {
        const std::string_view line = TakeLine(file);
        DWORD number = 0;
        bool valid = false;
        if (IsTopicLine(line, valid, number)) {
            // Any further .topic line ends the matched section, so the first section with the
            // number wins and a later one with the same number is never read.
            if (inTopic) {
                break;
            }
            inTopic = valid && number == topic;
            continue;
        }
        if (inTopic) {
            collected.append(line).append("\n");
        }
    }
    const std::string_view trimmed = TrimBlankLines(collected);
    // inTopic is still true only when a matched section was collected. A section of "\n  Hi\n\n"
    // trims to "  Hi", while one holding only blank lines gives false.
    if (!inTopic || trimmed.empty()) {
        return false;
    }
    text.assign(trimmed);
    return true;
}

bool LoadPopupHelpText(const std::string& helpPath, DWORD topic, std::string& text) {
    // "/x/Editor.chm::/tips.txt" gives module "Editor" and member "tips.txt", so
    // "help/tips.<lang>.txt" is tried first and then "help/tips.txt".
    const size_t separator = helpPath.find(kArchiveSeparator);
    if (separator == std::string::npos) {
        return false;
    }
    const std::string archive = helpPath.substr(0, separator);
    const std::string member = helpPath.substr(separator + kArchiveSeparator.size());
    const size_t slash = archive.find_last_of("/\\");
    std::string module = archive.substr(slash == std::string::npos ? 0 : slash + 1);
    if (module.size() <= kArchiveExtension.size() ||
        module.compare(module.size() - kArchiveExtension.size(), kArchiveExtension.size(),
                       kArchiveExtension) != 0 ||
        member.empty() || member.find('/') != std::string::npos || member[0] == '.') {
        return false;
    }
    module.resize(module.size() - kArchiveExtension.size());
    // A member without a dot gives npos here, so the whole member becomes the stem.
    const size_t dot = member.rfind('.');
    const std::string stem = member.substr(0, dot);
    const std::string localized = "help/" + stem + "." + GetResourceLanguage() + ".txt";
    const CResourceFile* file = FindModuleResource(module.c_str(), localized.c_str());
    if (file == nullptr) {
        file = FindModuleResource(module.c_str(), ("help/" + member).c_str());
    }
    if (file == nullptr) {
        return false;
    }
    return FindPopupTopicText(
        std::string_view(reinterpret_cast<const char*>(file->begin), file->GetSize()), topic, text);
}
