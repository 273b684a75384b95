// Scanning into the document: the scan's start (firmware, new document, scan
// objects, memory check, scan log, title), each scan line, and its end (log
// closed, undo step or merge of a rescan under its source surfaces, scan
// areas back to the driver).
#include "document/SkavoDoc.h"

#include "document/CheckedMessageBox.h"
#include "document/DocumentHost.h"
#include "document/DrvIfScanDriver.h"
#include "document/Preference.h"
#include "document/ScanAreaParamArray.h"
#include "document/stream/VekFileIO.h"
#include "document/stream/VekLogFileIO.h"
#include "document/undo/UndoParam.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/MemoryStatus.h"
#include "platform/core/threads/Wait.h"
#include "stringids/SkavoStringIds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Longest firmware text read from a driver, terminator included.
constexpr int FIRMWARE_TEXT_LIMIT = 1024;
// Longest port name taken into the scan log's file name.
constexpr int LOG_PORT_NAME_LIMIT = 64;
constexpr int FIRMWARE_TIMEOUT_MS = 2000;

// The firmware text "<version> <machine>": split at its first blank, a
// leading "V" dropped from the version. Without a blank both are empty.
void SplitFirmwareText(const char* text, CString* pVersion, CString* pMachine) {
    const std::string firmware(text);
    const size_t blank = firmware.find(' ');
    if (blank == std::string::npos) {
        *pVersion = "";
        *pMachine = "";
        return;
    }
    std::string version = firmware.substr(0, blank);
    if (!version.empty() && version[0] == 'V')
        version.erase(0, 1);
    *pVersion = version.c_str();
    *pMachine = firmware.substr(blank + 1).c_str();
}

// The version text as a number times 100, truncated ("1.15" gives 114: the
// product lies just below 115 in double precision).
int32_t FirmwareVersionNumber(const CString& version) {
    double number = 0.0;
    ScanTextCLocale(version, "%lf", &number);
    const double value = number * 100.0;
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return static_cast<int32_t>(value);
}

// The port name as a piece of a file name: path separators and every other
// character that is not a letter, digit, '.', '-' or '_' become '_' (a port
// such as "/dev/ttyUSB0" must not steer the log into another folder), and the
// length is bounded.
std::string SafeFileNamePart(const char* name) {
    std::string safe;
    for (const char* p = name; *p != '\0' && safe.size() < LOG_PORT_NAME_LIMIT; ++p) {
        const char c = *p;
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe;
}

} // namespace

void CSkavoDrvIfException::ReportError() const {
    CString text;
    switch (m_nCode) {
    case CSkavoDrvIfException::PORT_NOT_READY:
        text = LoadStringResource(IDS_PORT_NOT_READY);
        break;
    case CSkavoDrvIfException::NO_COMMUNICATION:
        text = LoadStringResource(IDS_CANNOT_COMMUNICATE);
        break;
    case CSkavoDrvIfException::NO_PORT:
        text = LoadStringResource(IDS_NO_PORT);
        break;
    default:
        text = LoadStringResource(IDS_FILE_REQUIRED_NOT_FOUND);
        text.Replace("%1", AfxGetAppName());
        break;
    }
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

BOOL CSkavoDoc::BeginScan(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam) {
    CSkavoBaseDrvIf* drvIf = ObtainDrvIf();
    if (drvIf == nullptr)
        return FALSE;
    bool objectsMade = false;
    try {
        CString version, machine;
        if (!ReadFirmwareText(drvIf, &version, &machine))
            return FALSE;
        if (m_bNewDocOnScan) {
            if (!SaveModified())
                return FALSE;
            IDocumentView* view = GetFirstView();
            if (view != nullptr)
                view->SetReady(TRUE);
            DeleteContents();
            SetTitle(LoadStringResource(AFX_IDS_UNTITLED));
            UpdateAllViews(nullptr, HINT_RECREATE_ALL);
            if (view != nullptr)
                view->SetReady(FALSE);
        }
        if (m_pObjects == nullptr)
            m_pObjects = new C3DObjComplex;
        m_pObjects->m_strMachineName = machine;
        m_pObjects->m_nFirmVersion = FirmwareVersionNumber(version);
        if (StartScanData(pMode, pParam, objectsMade)) {
            ShowScanInTitle();
            return TRUE;
        }
        // Refused: the next scan starts a new document.
        m_bNewDocOnScan = TRUE;
    } catch (CException* e) {
        ReportAndDelete(e);
    }
    // Nothing of a scan that does not start stays behind: no open log, and
    // no objects left waiting for the next scan's lines.
    CloseScanLog();
    if (objectsMade)
        m_pObjects->EndScan(nullptr);
    return FALSE;
}

BOOL CSkavoDoc::StartScanData(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam,
                              bool& objectsMade) {
    if (!m_pObjects->CreateScanObjects(pMode, pParam))
        return FALSE;
    objectsMade = true;
    m_pObjects->FlattenHierarchy();
    m_nScanFirst = m_nScanEnd = static_cast<int>(m_pObjects->GetSize());
    return CheckScanMemory(pMode) && OpenScanLog();
}

BOOL CSkavoDoc::ReadFirmwareText(CSkavoBaseDrvIf* pDrvIf, CString* pVersion, CString* pMachine) {
    int length = pDrvIf->GetFirmVersion(nullptr, 0, FIRMWARE_TIMEOUT_MS);
    while (length <= 0) {
        const CString question =
            LoadStringResource(IDS_CANNOT_COMMUNICATE) + "\n\n" + LoadStringResource(IDS_TRY_AGAIN);
        if (AfxMessageBox(question, MB_YESNO) != IDYES)
            return FALSE;
        PumpPendingMessages();
        length = pDrvIf->GetFirmVersion(nullptr, 0, FIRMWARE_TIMEOUT_MS);
    }
    // The driver's length is not trusted: the text is read into a bounded,
    // always terminated buffer.
    length = std::min(length, FIRMWARE_TEXT_LIMIT - 1);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    pDrvIf->GetFirmVersion(text.data(), length, FIRMWARE_TIMEOUT_MS);
    text[static_cast<size_t>(length)] = '\0';
    SplitFirmwareText(text.data(), pVersion, pMachine);
    return TRUE;
}

void CSkavoDoc::ShowScanInTitle() {
    m_strTitleBeforeScan = GetTitle();
    m_strPathBeforeScan = GetPathName();
    CDocument::SetPathName("", FALSE);
    CString title;
    AfxFormatString1(title, IDS_SCANNING_TITLE, GetDocumentHost().GetPreference().GetPort());
    SetTitle(title);
}

BOOL CSkavoDoc::CheckScanMemory(const tagSCANMODEINFO* /*pMode*/) {
    // Everything in 64 bits: the figures of a large machine exceed 32 bits.
    const int64_t need = m_pObjects->EstimateScanMemory();
    MemoryStatus status;
    GetMemoryStatus(&status);
    const uint64_t phys = status.availPhys / 1024 + (status.availPhys % 1024 != 0 ? 1 : 0);
    const uint64_t page = status.availPageFile / 1024 + (status.availPageFile % 1024 != 0 ? 1 : 0);
    const uint64_t needed = need > 0 ? static_cast<uint64_t>(need) : 0;
    if (needed >= phys + page) {
        const CString text = LoadStringResource(IDS_MEMORY_TOO_LOW);
        return AfxMessageBox(text, MB_OKCANCEL) == IDCANCEL ? FALSE : TRUE;
    }
    if (needed < phys)
        return TRUE;
    // The scan fits only with the swap space: a live display of a family-QRN
    // scan then slows it down far beyond the estimate.
    CPreference& pref = GetDocumentHost().GetPreference();
    IDocumentHost& host = GetDocumentHost();
    if (!pref.m_bDispData || !host.GetAskDispData())
        return TRUE;
    CSkavoBaseDrvIf* drvIf = ObtainDrvIf();
    if (drvIf == nullptr || !CDrvIfScanDriver(drvIf).IsFamilyQRN())
        return TRUE;
    const CString text = LoadStringResource(IDS_DISPDATA_WARNING);
    BOOL checked = FALSE;
    const int answer = ICheckedMessageBox::Current().Ask(text, &checked);
    host.SetAskDispData(!checked);
    if (answer == IDCANCEL)
        return FALSE;
    if (answer == IDYES)
        pref.m_bDispData = FALSE;
    return TRUE;
}

BOOL CSkavoDoc::OpenScanLog() {
    const std::string folder = GetPrivateTempFolder();
    if (folder.empty()) {
        // Without the private folder the log would land in the working folder.
        ReportAndDelete(new CFileException(CFileException::badPath));
        return FALSE;
    }
    m_strScanLogPath = (folder + "/Skavo Latest Log." +
                        SafeFileNamePart(GetDocumentHost().GetPreference().GetPort()) + ".vkl")
                           .c_str();
    CloseScanLog();
    m_pScanLog = new CVekLogFileIO;
    try {
        m_pScanLog->Open(GetStreamSettings(), m_strScanLogPath);
    } catch (CException* e) {
        delete m_pScanLog;
        m_pScanLog = nullptr;
        ReportAndDelete(e);
        return FALSE;
    }
    m_pScanLog->GetStreamWriter()->WriteAsciiHeader();
    // A scan into the current document logs the objects already there first.
    for (INT_PTR i = 0; !m_bNewDocOnScan && i < m_pObjects->GetSize(); ++i) {
        if (!m_pScanLog->WriteHeldObject(m_pObjects->GetAt(i))) {
            CloseScanLog();
            return FALSE;
        }
    }
    // The head reaches the file before the first line: a program that dies
    // before it leaves a log that opens as one without lines.
    try {
        m_pScanLog->Flush();
    } catch (CFileException* e) {
        // Given up as it stands: closing would fail on it again.
        AbandonScanLog();
        ReportAndDelete(e);
        return FALSE;
    }
    return TRUE;
}

void CSkavoDoc::CloseScanLog() {
    if (m_pScanLog == nullptr)
        return;
    CVekLogFileIO* log = m_pScanLog;
    m_pScanLog = nullptr;
    try {
        log->Close();
    } catch (CException* e) {
        ReportAndDelete(e);
    }
    delete log;
}

void CSkavoDoc::AbandonScanLog() {
    if (m_pScanLog == nullptr)
        return;
    CVekLogFileIO* log = m_pScanLog;
    m_pScanLog = nullptr;
    log->Abandon();
    delete log;
}

C3DObject* CSkavoDoc::IntakeScanLine(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                                     BOOL bDropOffPitch) {
    C3DObject* object =
        m_pObjects->AddScanData(pPoints, nBytes, pObjectDone, bDropOffPitch, m_pScanLog);
    // The logged line reaches the file now: a program that dies later loses
    // no line it has logged.
    if (m_pScanLog != nullptr)
        m_pScanLog->Flush();
    return object;
}

C3DObject* CSkavoDoc::AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                                  BOOL bDropOffPitch) {
    if (m_pObjects == nullptr)
        return nullptr;
    C3DObject* pTaker = m_pObjects->GetCurrentObject();
    const GridEnd end = pTaker != nullptr ? pTaker->GetGridEnd() : GridEnd{};
    // The scan's last object has all its lines: a further one is more than
    // the areas hold.
    const BOOL bScanComplete = m_pObjects->IsCurrentComplete();
    C3DObject* object = nullptr;
    try {
        object = IntakeScanLine(pPoints, nBytes, pObjectDone, bDropOffPitch);
    } catch (CFileException* e) {
        // The log cannot be written: it is given up as it stands, so that
        // the scan's end does not fail on it again.
        AbandonScanLog();
        ReportAndDelete(e);
        return nullptr;
    } catch (CException* e) {
        ReportAndDelete(e);
        return nullptr;
    } catch (const std::bad_alloc&) {
        CMemoryException outOfMemory(FALSE);
        outOfMemory.ReportError();
        return nullptr;
    }
    if (object == nullptr) {
        if (bScanComplete)
            AfxMessageBox(LoadStringResource(IDS_MORE_LINES_THAN_AREA), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    m_nScanEnd = static_cast<int>(m_pObjects->GetSize());
    const CPreference& pref = GetDocumentHost().GetPreference();
    if (!pref.m_bDispData)
        return object;
    // The per-line share of the object rotation and of RebuildDisplayData
    // (FALSE): only what this line brought is placed and meshed.
    PlaceScanLineVertices(object, pTaker, end);
    if (!pref.m_bDispDataFast)
        RebuildMeshesBusy(FALSE, FALSE);
    return object;
}

void CSkavoDoc::PlaceScanLineVertices(C3DObject* pObject, const C3DObject* pTaker,
                                      const GridEnd& end) {
    if (pObject == pTaker)
        pObject->UpdateWorldCoordsAfter(end, m_pObjects->m_objRot);
    else
        ApplyObjectRotation();
}

BOOL CSkavoDoc::EndScan(BOOL bSuccess, CScanAreaParamArray* pAreas) {
    if (m_pObjects == nullptr)
        m_pObjects = new C3DObjComplex;
    try {
        m_pObjects->EndScan(m_pScanLog);
        // The container drops objects that received nothing: the scan's
        // range cannot reach past its list.
        m_nScanEnd = std::min(m_nScanEnd, static_cast<int>(m_pObjects->GetSize()));
        m_nScanFirst = std::min(m_nScanFirst, m_nScanEnd);
        if (pAreas != nullptr)
            RecordScanUndo(bSuccess, *pAreas);
    } catch (CException* e) {
        ReportAndDelete(e);
    }
    // The list was flattened for the scan. Left flat, the meshes rebuilt below
    // would lose every earlier sub-scan's cut and stitching band (and a save
    // would store them so); the tree paths in the group names restore it.
    m_pObjects->RebuildHierarchy();
    CloseScanLog();
    if (m_bNewDocOnScan) {
        SetTitle(LoadStringResource(AFX_IDS_UNTITLED));
    } else {
        CDocument::SetPathName(m_strPathBeforeScan, FALSE);
        SetTitle(m_strTitleBeforeScan);
    }
    RebuildDisplayData(TRUE);
    SetModifiedFlag(TRUE);
    BOOL result = FALSE;
    if (CSkavoBaseDrvIf* drvIf = ObtainDrvIf()) {
        try {
            CDrvIfScanDriver driver(drvIf);
            result = m_pObjects->RestoreScanParams(&driver);
        } catch (CException* e) {
            ReportAndDelete(e);
            result = FALSE;
        }
    }
    m_bNewDocOnScan = TRUE;
    return result;
}

void CSkavoDoc::RecordScanUndo(BOOL bSuccess, const CScanAreaParamArray& areas) {
    const tagSCANMODEINFO& mode = areas.m_modeInfo;
    std::vector<FlatObject> added;
    if (mode.CoordSys[0] != 0 || mode.RotateAxis != 0 ||
        !GetDocumentHost().GetPreference().GetRescanAlloc()) {
        for (int i = m_nScanFirst; i < m_nScanEnd; ++i)
            added.push_back({i, m_pObjects->GetAt(i)});
    } else if (m_nScanEnd > m_nScanFirst) {
        added = MergeRescan(bSuccess, areas);
    }
    PushScanUndo(added);
}

std::vector<CSkavoDoc::FlatObject> CSkavoDoc::MergeRescan(BOOL bSuccess,
                                                          const CScanAreaParamArray& areas) {
    C3DObjComplex& objects = *m_pObjects;
    if (!bSuccess) {
        // The line that ended a failed rescan may be incomplete.
        C3DObject* last = objects[m_nScanEnd - 1];
        objects.RemoveAt(m_nScanEnd - 1);
        delete last;
        --m_nScanEnd;
    }
    std::vector<C3DObject*> added;
    for (int i = m_nScanFirst; i < m_nScanEnd; ++i)
        added.push_back(objects[i]);
    objects.SetSize(m_nScanFirst);
    objects.RebuildHierarchy();

    // The objects of the tree, as a set that follows the objects taken in:
    // many areas are not each looked for through the whole tree.
    C3DObjArray before;
    objects.CollectAll(before);
    std::unordered_set<const C3DObject*> inTree;
    for (INT_PTR i = 0; i < before.GetSize(); ++i)
        inTree.insert(before[i]);
    std::unordered_set<const C3DObject*> kept;
    for (size_t k = 0; k < added.size(); ++k) {
        auto* surface = dynamic_cast<C3DRectObject*>(added[k]);
        C3DObject* source = k < areas.size() ? areas[k].pSource : nullptr;
        // The source must still be a surface of this document.
        auto* parent = source != nullptr && inTree.count(source) != 0
                           ? dynamic_cast<C3DRectObject*>(source)
                           : nullptr;
        if (surface == nullptr || parent == nullptr) {
            // Nothing to refine: the new object stays as a scan of its own.
            objects.Add(added[k]);
            kept.insert(added[k]);
            inTree.insert(added[k]);
            continue;
        }
        if (AdmitSubScan(parent, surface)) {
            kept.insert(surface);
            inTree.insert(surface);
        }
    }
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (auto* surface = dynamic_cast<C3DRectObject*>(objects[i]))
            surface->SetChildPaths(static_cast<int>(i));
    }
    std::vector<FlatObject> positions;
    C3DObjArray tree;
    objects.CollectAll(tree);
    for (INT_PTR j = 0; j < tree.GetSize(); ++j) {
        if (kept.count(tree[j]) != 0)
            positions.push_back({static_cast<int>(j), tree[j]});
    }
    return positions;
}

void CSkavoDoc::PushScanUndo(const std::vector<FlatObject>& added) {
    if (added.empty())
        return;
    auto records = std::make_unique<CUndoParam_DelScan>();
    for (const FlatObject& object : added) {
        tagDelData record;
        record.nIndex = object.nIndex;
        record.bDelete = TRUE;
        record.strGroup = object.pObject->GetGroupName();
        records->Add(record);
    }
    PushUndoDelScan(records.release());
}
