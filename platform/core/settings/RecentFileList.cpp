/*
 * Keeps a bounded, newest-first list of full paths without duplicates. It is loaded from and saved
 * to one profile section, whose entry names come from formatting each 1-based position with
 * entryFormat. Add and Remove change the list, ReadList and WriteList move it to and from the
 * profile, and GetMenuText turns one entry into the text of a menu item.
 */
#include "platform/core/settings/RecentFileList.h"

#include "platform/core/files/File.h"

#include <algorithm>
#include <string>

namespace {

// Paths longer than this are cut in their middle for the menu.
constexpr int kMaxShownLength = 60;

} // namespace

// A negative size is clamped to 0, which turns Add into a no-op and makes ReadList read nothing.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR section, LPCTSTR entryFormat, int nSize)
    : m_nStart(nStart), m_strSection(section), m_strEntryFormat(entryFormat),
      m_nSize(std::max(0, nSize)) {}

void CRecentFileList::Add(LPCTSTR path) {
    if (path == nullptr || *path == '\0' || m_nSize == 0) {
        return;
    }
    const CString entry = FullPathName(path);
    // Removing an equal entry before inserting moves a path that is already listed to the front
    // instead of listing it twice.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), entry), m_files.end());
    m_files.insert(m_files.begin(), entry);
    if (GetCount() > m_nSize) {
        m_files.resize(static_cast<std::size_t>(m_nSize));
    }
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < GetCount()) {
        m_files.erase(m_files.begin() + nIndex);
    }
}

// Reads up to m_nSize entries and skips empty or repeated paths, so the list can come out shorter
// and is renumbered on the next WriteList.
void CRecentFileList::ReadList(const CProfileStore& profile) {
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        const CString path = profile.GetProfileString(m_strSection, entry);
        if (!path.IsEmpty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end()) {
            m_files.push_back(path);
        }
    }
}

void CRecentFileList::WriteList(CProfileStore& profile) const {
    // Clearing the section first drops stale entries, e.g. File5 after the list has shrunk from
    // five paths to four.
    profile.WriteProfileString(m_strSection, nullptr, nullptr); // the old entries go
    for (int i = 0; i < GetCount(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        profile.WriteProfileString(m_strSection, entry, m_files[i]);
    }
}

CString CRecentFileList::GetMenuText(int nIndex) const {
    std::string path(static_cast<LPCTSTR>(m_files[nIndex]));
    if (static_cast<int>(path.size()) > kMaxShownLength) {
        // Cut at character boundaries: never inside a UTF-8 sequence.
        auto isContinuation = [&](std::size_t i) { return (path[i] & 0xC0) == 0x80; };
        // head keeps 28 bytes (60 / 2 - 2) and tail the last 28, giving at most 59 bytes with
        // "..."; moving either cut to a UTF-8 boundary only shortens the text.
        std::size_t head = kMaxShownLength / 2 - 2;
        while (head > 0 && isContinuation(head)) {
            --head;
        }
        std::size_t tail = path.size() - (kMaxShownLength / 2 - 2);
        while (tail < path.size() && isContinuation(tail)) {
            ++tail;
        }
        path = path.substr(0, head) + "..." + path.substr(tail);
    }
    std::string shown;
    // '&' is doubled so the menu shows it as a literal character instead of a mnemonic marker.
    for (char c : path) {
        shown += c;
        if (c == '&') {
            shown += '&';
        }
    }
    CString text;
    text.Format("&%d %s", nIndex + 1, shown.c_str());
    return text;
}
