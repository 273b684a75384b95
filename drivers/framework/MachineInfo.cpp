/*
 * Reads a machine library, a sectioned text file looked up first among the built-in resources and
 * then in the library folder, into a tagMACHINEINFO holding an array of scan modes.
 * ReadMachineLibrary checks the model name, opens the source and hands it to ReadRecord.
 * ReadRecord checks the magic line, reads each ScanModeInfo:n section through ReadMode and fills
 * the capability and packet fields. CMachineInfoBase keeps the last record read and frees it, with
 * its mode array, when another replaces it or on destruction.
 */
#include "drivers/framework/MachineInfo.h"

#include "drivers/framework/ModuleFolder.h"
#include "drivers/framework/SectionFileReader.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/DecimalScan.h"

#include <cstring>
#include <memory>

namespace {

// A word's position is the value stored: RECTSCAN 0, LINESCAN 1, POINTSCAN 2, and likewise for the
// coordinate systems.
const char* const kScanModeWords[] = {"RECTSCAN", "LINESCAN", "POINTSCAN"};
const char* const kCoordSysWords[] = {"RECTANGULAR", "ROTARY", "PLANAR"};

// Index of the word in the list, or -1.
template <size_t N> int WordIndex(const char* const (&words)[N], const CString& word) {
    for (size_t i = 0; i < N; ++i) {
        if (word == words[i])
            return static_cast<int>(i);
    }
    return -1;
}

// Exactly `count` comma-separated ints, nothing else behind them.
BOOL ParseInts(const CString& text, int* values, int count) {
    const char* p = text.GetString();
    // Requiring the text to end after the scan rejects trailing characters.
    return ScanDecimals(p, ',', values, count) == DecimalScan::Read && *p == 0;
}

// One ScanModeInfo section into a full (152-byte) record; FALSE when one of
// its text keys is missing or malformed.
BOOL ReadMode(CFileIO& reader, int index, tagSCANMODEINFO& mode) {
    CString section;
    section.Format("ScanModeInfo:%d", index);
    std::memset(&mode, 0, sizeof mode);

    CString text;
    reader.GetString(section, "ScanMode", "", text);
    mode.ScanMode = WordIndex(kScanModeWords, text);

    CString coord;
    reader.GetString(section, "CoordSys", "", coord);
    int comma = coord.Find(',');
    if (comma < 0)
        return FALSE;
    // The part before the first comma is the first system and the rest the second:
    // "RECTANGULAR,ROTARY" gives {0, 1}. An unknown word gives -1, which fails the check below.
    mode.CoordSys[0] = WordIndex(kCoordSysWords, coord.Left(comma));
    mode.CoordSys[1] = WordIndex(kCoordSysWords, coord.Mid(comma + 1));

    CString resolution, clip, rotMaxPitch, minPitch;
    reader.GetString(section, "Resolution", "", resolution);
    reader.GetString(section, "HardClip", "", clip);
    reader.GetString(section, "RotMaxPitch", "", rotMaxPitch);
    reader.GetString(section, "MinPitch", "", minPitch);
    if (mode.ScanMode < 0 || mode.CoordSys[0] < 0 || mode.CoordSys[1] < 0 ||
        !ParseInts(resolution, mode.Resolution, 3) || !ParseInts(clip, mode.HardClip, 6) ||
        !ParseInts(rotMaxPitch, &mode.RotMaxPitch, 1) || !ParseInts(minPitch, mode.MinPitch, 2))
        return FALSE;
    // Every resolution must be positive, not just well-formed.
    for (int r : mode.Resolution) {
        if (r <= 0)
            return FALSE;
    }
    // These numeric keys are optional and take their defaults when missing.
    mode.AxisRotReso = reader.GetInt(section, "AxisRotReso", 1);
    mode.ScanDir = reader.GetInt(section, "ScanDir", 0);
    mode.RotateAxis = reader.GetInt(section, "RotateAxis", 0);
    mode.SensorToTargetPlaneLength = reader.GetInt(section, "SensorToTargetPlaneLength", 0);
    return TRUE;
}

} // namespace

// The order matches the {reserved, PacketSize, ComBaudRate} form that SetPacketInfo takes.
void GetPacketInfo(const tagMACHINEINFO& machine, int info[3]) {
    info[0] = machine.nReserved;
    info[1] = machine.PacketSize;
    info[2] = machine.ComBaudRate;
}

CMachineInfoBase::~CMachineInfoBase() {
    FreeMachine();
}

void CMachineInfoBase::FreeMachine() {
    // The mode array is freed before the record that points to it.
    if (m_pMachine != nullptr)
        delete m_pMachine->pScanModes;
    delete m_pMachine;
    m_pMachine = nullptr;
}

CString CMachineInfoBase::GetLibraryFolder() {
    return GetModuleFolder();
}

BOOL CMachineInfoBase::IsValidModelName(LPCTSTR model) {
    if (model == nullptr || *model == 0 || std::strlen(model) > 255)
        return FALSE;
    for (const char* p = model; *p; ++p) {
        char c = *p;
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '.' || c == '-';
        if (!plain)
            return FALSE;
    }
    // Only letters, digits, '_', '.' and '-' pass, and "." and ".." are refused, so the name
    // cannot leave the folder or resource prefix it is joined to.
    return std::strcmp(model, ".") != 0 && std::strcmp(model, "..") != 0;
}

tagMACHINEINFO* CMachineInfoBase::ReadMachineLibrary(LPCTSTR model) {
    if (!IsValidModelName(model))
        return nullptr;
    CFileIO reader;
    CString builtIn = CString("machines/") + model + ".lib";
    if (const CResourceFile* resource = FindResourceFile(builtIn)) {
        reader.OpenMemory(resource->begin, static_cast<UINT>(resource->GetSize()));
    } else {
        try {
            reader.OpenFile(GetLibraryFolder() + "/" + model + ".lib", CFileIO::MODE_READ);
        } catch (CException* e) {
            e->ReportError();
            e->Delete();
            return nullptr;
        }
    }
    tagMACHINEINFO* machine = ReadRecord(reader);
    reader.Close();
    if (machine == nullptr)
        return nullptr;
    KeepMachine(machine);
    return machine;
}

void CMachineInfoBase::KeepMachine(tagMACHINEINFO* machine) {
    // Keeping the record already held must not free it.
    if (machine == m_pMachine)
        return;
    FreeMachine();
    m_pMachine = machine;
}

int CMachineInfoBase::RecordSize(int modes) {
    // Example: 3 modes give 196; a result smaller than sizeof(tagMACHINEINFO) is raised to it.
    int size = 80 * modes - 44;
    return size > static_cast<int>(sizeof(tagMACHINEINFO))
               ? size
               : static_cast<int>(sizeof(tagMACHINEINFO));
}

tagMACHINEINFO* CMachineInfoBase::ReadRecord(CFileIO& reader) {
    CString line;
    reader.ReadLine(line);
    if (line != LIBRARY_MAGIC)
        return nullptr;
    reader.ReadLine(line); // "Version=%d": read, not used
    reader.ReadLine(line); // the machine code line

    int modes = reader.GetInt("ScanMode", "ScanModes", 0);
    // A mode count outside 1..MAX_SCAN_MODES gives null before anything is allocated.
    if (modes <= 0 || modes > MAX_SCAN_MODES)
        return nullptr;
    std::unique_ptr<CScanModeInfoArray> array(new CScanModeInfoArray);
    for (int i = 0; i < modes; ++i) {
        tagSCANMODEINFO mode;
        // One bad section rejects the whole library; the unique_ptr frees the array on this early
        // return.
        if (!ReadMode(reader, i, mode))
            return nullptr;
        auto* info = new CScanModeInfo;
        info->Set(mode);
        array->Add(info);
    }

    auto* machine = new tagMACHINEINFO{};
    machine->nSize = RecordSize(modes);
    machine->CanGetStatus = reader.GetInt("DevCaps", "CanGetStatus", 0);
    machine->CanGetSensorPos = reader.GetInt("DevCaps", "CanGetSensorPos", 0);
    machine->CanGetSetViewStat = reader.GetInt("DevCaps", "CanGetSetViewStat", 0);
    machine->CanGetSetProofData = reader.GetInt("DevCaps", "CanGetSetProofData", 0);
    machine->nReserved = 0;
    machine->PacketSize = reader.GetInt("PacketInfo", "PacketSize", 0);
    machine->ComBaudRate = reader.GetInt("PacketInfo", "ComBaudRate", 0);
    // Ownership of the array passes to the record, which FreeMachine releases.
    machine->pScanModes = array.release();
    return machine;
}
