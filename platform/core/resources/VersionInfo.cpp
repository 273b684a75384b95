/*
 * Finds and parses version records: a marker line followed by name=value lines, in which
 * FileVersion and ProductVersion are read as four 16-bit numbers packed into two DWORDs.
 * GetModuleVersionInfo parses the module's embedded versioninfo.txt resource. ReadFileVersionInfo
 * instead scans the bytes of a program or library file for each occurrence of the marker and keeps
 * the first one that parses. Both go through ParseVersionRecord, which writes its output only on
 * success.
 */
#include "platform/core/resources/VersionInfo.h"

#include "platform/core/strings/TextLines.h"

#include "platform/core/files/AtomicFile.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/CLocale.h"

#include <algorithm>
#include <cstring>

namespace {

// Caps how many bytes after a marker go to the parser when no zero byte ends the record sooner.
constexpr std::size_t kMaxRecordSize = 4096;

// The marker line. It is kept reversed here, so that the reader's own file
// does not hold the marker unless the module also carries a record.
std::string Marker() {
    std::string marker = "DROCER-NOISREV-OVAKS#";
    std::reverse(marker.begin(), marker.end());
    return marker;
}

bool ParseFourNumbers(const std::string& text, DWORD& ms, DWORD& ls) {
    unsigned numbers[4] = {};
    char rest = 0;
    // The trailing %c catches anything after the fourth number, so "1, 0, 8, 0x" scans 5 items and
    // fails; the spaces in the format allow whitespace around the commas.
    if (ScanTextCLocale(text.c_str(), "%u , %u , %u , %u %c", &numbers[0], &numbers[1], &numbers[2],
                        &numbers[3], &rest) != 4 ||
        std::any_of(std::begin(numbers), std::end(numbers),
                    [](unsigned n) { return n > 0xFFFF; })) {
        return false;
    }
    // Example: "1, 0, 8, 0" gives ms 0x00010000 and ls 0x00080000.
    ms = (numbers[0] << 16) | numbers[1];
    ls = (numbers[2] << 16) | numbers[3];
    return true;
}

} // namespace

std::string CFileVersionInfo::GetString(const std::string& name) const {
    const auto found = strings.find(name);
    return found != strings.end() ? found->second : std::string();
}

bool ParseVersionRecord(std::string_view text, CFileVersionInfo& info) {
    const std::string marker = Marker();
    // The record must start exactly with the marker; nothing may come before it.
    if (text.substr(0, marker.size()) != marker) {
        return false;
    }
    text.remove_prefix(marker.size());
    // The marker is a line of its own.
    if (text.substr(0, 1) == "\r") {
        text.remove_prefix(1);
    }
    if (text.substr(0, 1) != "\n") {
        return false;
    }
    CFileVersionInfo parsed;
    // Blank lines, '#' comments and lines without '=' are skipped; a repeated name keeps its last
    // value, and the text after '=' is kept as is, spaces included.
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        parsed.strings[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    if (!ParseFourNumbers(parsed.GetString("FileVersion"), parsed.dwFileVersionMS,
                          parsed.dwFileVersionLS)) {
        return false;
    }
    // A missing or malformed ProductVersion falls back to the file version instead of failing the
    // record.
    if (!ParseFourNumbers(parsed.GetString("ProductVersion"), parsed.dwProductVersionMS,
                          parsed.dwProductVersionLS)) {
        parsed.dwProductVersionMS = parsed.dwFileVersionMS;
        parsed.dwProductVersionLS = parsed.dwFileVersionLS;
    }
    // info is written only here, so a failed parse leaves the caller's values untouched.
    info = std::move(parsed);
    return true;
}

BOOL GetModuleVersionInfo(LPCSTR module, CFileVersionInfo& info) {
    const CResourceFile* file = FindModuleResource(module, "versioninfo.txt");
    if (file == nullptr) {
        return FALSE;
    }
    // The view uses GetSize, so the zero byte that follows the resource is not part of the text.
    return ParseVersionRecord({reinterpret_cast<const char*>(file->begin), file->GetSize()}, info)
               ? TRUE
               : FALSE;
}

BOOL ReadFileVersionInfo(LPCTSTR path, CFileVersionInfo& info) {
    if (path == nullptr) {
        return FALSE;
    }
    const auto contents = ReadWholeFile(path);
    if (!contents) {
        return FALSE;
    }
    const std::string marker = Marker();
    // The search restarts one byte past each hit, so a marker that does not begin a valid record
    // does not end the scan.
    for (std::size_t at = contents->find(marker); at != std::string::npos;
         at = contents->find(marker, at + 1)) {
        // An embedded record ends at the zero byte that follows it.
        const std::size_t end = contents->find('\0', at);
        // Example: a marker at 1000 with a zero byte at 1300 gives a length of 300; with no zero
        // byte in a 10000-byte file, the length is min(9000, 4096) = 4096.
        const std::size_t length =
            std::min(end == std::string::npos ? contents->size() - at : end - at, kMaxRecordSize);
        if (ParseVersionRecord(std::string_view(*contents).substr(at, length), info)) {
            return TRUE;
        }
    }
    return FALSE;
}
