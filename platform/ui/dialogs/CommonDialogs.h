// File, colour and folder choosers.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <string>

class CWnd;

// File dialog flags.
constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

// Open or save dialog. filter: "Name|*.ext;*.ext2|Other|*.*||".
class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK with a chosen file, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return CString(m_path.c_str()); }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    // Folder the dialog opens in; without one it opens where FileDialogFolders.h says.
    void SetInitialFolder(LPCTSTR folder) { m_initialFolder = folder != nullptr ? folder : ""; }
    // The dialog's caption (empty: the toolkit's own).
    void SetTitle(LPCTSTR title) { m_title = title != nullptr ? title : ""; }

private:
    bool m_bOpen;
    std::string m_defaultExt;
    std::string m_path;
    std::string m_initialFolder;
    std::string m_title;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_pParent;
};

// The Qt name filter list of a "|"-separated filter: one entry per pair, the
// name followed once by the patterns ("Text (*.txt)|*.txt|" and "Text|*.txt|"
// both become "Text (*.txt)"), "*.*" read as "*".
std::string QtFilterOf(const std::string& filter);

// Colour dialog flags.
constexpr DWORD CC_RGBINIT = 0x1;
constexpr DWORD CC_FULLOPEN = 0x2;
constexpr DWORD CC_PREVENTFULLOPEN = 0x4;
constexpr DWORD CC_ANYCOLOR = 0x100;

struct CHOOSECOLOR {
    DWORD Flags;
    COLORREF rgbResult;
    COLORREF* lpCustColors; // 16 colours the dialog shows and may change
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLOR m_cc;

private:
    CWnd* m_pParent;
};

// Asks for a folder; TRUE with folder set when one was chosen.
BOOL BrowseForFolder(CWnd* parent, LPCTSTR title, CString& folder);
