// The program's own scan-data stream: reader and writer of scan objects over a
// CFileIO. A stream starts with the identification line and a variant line:
// "ASCII" (tab-indented text, CR LF line ends) or "BINARY" (tagged
// little-endian words). A stream without the identification line is the old
// format (read only).
//
// Loading reads into a fresh object list and a copy of the settings; only a
// stream read without refusal is handed to the caller. Malformed input throws
// CArchiveException* (badIndex; endOfFile where the data ends inside an item
// that must be whole) and changes nothing.
//
// A stream cut off (a scan log of an interrupted scan, a file copied in part)
// loads what is whole where the format lets the data end: in the header, in
// an object's parameter lines or tags, between blocks, inside a vertex block
// (every whole row is kept, the row at the cut only when it holds a whole
// scan line: ScanLineAtCut.h; a binary vertex record cut short is dropped),
// inside a facet block (the surface keeps its vertices and loses its facets)
// and in the old format's trailer. EndedEarly then tells the caller, so that
// a cut is never taken for a whole file, and GetLineDroppedFrom which object
// lost an unfinished scan line.
#pragma once

#include "document/stream/OldFormatFillLimit.h"
#include "document/stream/ScanStreamSettings.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class C3DObject;
class C3DRectObject;
class CFacetArray;
class CFileIO;
class CProgress;
class CStreamRowReader;
class IScanObjectFactory;
struct tagPOINT3D;
struct tagPROGRESS_TEXT;

// The identification line of every stream.
constexpr const char* STREAM_IDENTIFICATION = "Mestiv VZ Corporation Skavo Document";
constexpr int STREAM_CURRENT_VERSION = 310;
// First version with the second background colour and the name section.
constexpr int STREAM_NAMES_VERSION = 310;

using ScanObjectList = std::vector<std::unique_ptr<C3DObject>>;

// Where a loaded stream comes from, which says how a whole one ends.
enum class StreamSource {
    File,    // a scan-data file: a stream of the current version ends with its names
    ScanLog, // a scan log: a text stream without names, ending after its last object
    Project, // the body of a project file: it ends with the end mark
};

class CVekFileIO {
public:
    // Longest text line read, terminator included; longer lines continue as
    // further lines.
    static constexpr int LINE_BUFFER_SIZE = 1024;

    // Nothing is owned. factory makes the objects a load reads (saving needs
    // none); progress and its text may be null.
    CVekFileIO(CFileIO* file, ScanStreamSettings* settings, IScanObjectFactory* factory,
               CProgress* progress = nullptr, const tagPROGRESS_TEXT* progressText = nullptr);
    virtual ~CVekFileIO();
    CVekFileIO(const CVekFileIO&) = delete;
    CVekFileIO& operator=(const CVekFileIO&) = delete;

    // Reads a whole stream from the reader's position. On TRUE the objects
    // read (top-level objects and sub-scans, flat, in stream order; see
    // NeedsDefaultNames) are appended to objects and the settings take the
    // stream's values. FALSE: an empty stream, a polygon-mesh stream, an
    // unreadable vertex line (each with its message) or cancel; nothing changes.
    BOOL Load(ScanObjectList& objects);

    // Writes a whole stream of the top-level objects (each surface followed by
    // its sub-scans). A top-level object is left out when selectedOnly is set
    // and it is not active, or visibleOnly is set and it is not visible; an
    // object without the points of a block (IsWrittenObject) is left out with
    // its sub-scans. FALSE when the user cancelled (the stream is cut there).
    virtual BOOL Save(const std::vector<C3DObject*>& objects, BOOL binary, BOOL writeFaces,
                      BOOL selectedOnly, BOOL visibleOnly, int version);

    // The version of the stream last loaded or saved.
    int GetVersion() const { return m_nVersion; }
    // After a load: the stream did not name every object (it is older than
    // the name section, a scan log, or cut before or inside its names); the
    // container gives the objects their default names.
    BOOL NeedsDefaultNames() const { return m_nVersion < STREAM_NAMES_VERSION || !m_bNamesRead; }
    // After a load whose names were cut: some objects were named before the
    // cut; they keep their names and only the others take default names.
    BOOL NamedBeforeCut() const { return m_nObjectsNamed > 0 && NeedsDefaultNames(); }
    // After a load: the stream was of the old format. Its one surface (the
    // first object loaded) takes the resolution and hard-clip limits of the
    // machine named in it (the container's machine defaults).
    BOOL IsOldFormat() const { return m_bOldFormat; }

    // The most points the rows of an old-format stream may be filled to in a
    // load (OLD_FORMAT_FILL_LIMIT by default); a stream filling more is
    // refused with its message before any row is filled.
    void SetOldFillLimit(int64_t points) { m_nOldFillLimit = points; }

    // Where the next load's stream comes from (a file by default).
    void SetSource(StreamSource source) { m_source = source; }
    // After a load: the data ended before the stream did (inside one of its
    // items, or before the names or the end mark a whole stream of its source
    // ends with). The objects loaded hold their whole rows only.
    BOOL EndedEarly() const { return m_bEndedEarly; }
    // After a load: the end mark was read (data may follow it).
    BOOL ReachedEndMark() const { return m_bEndMarkRead; }
    // After a load whose data ended inside a surface block before its facets
    // were whole: that surface, without facets, which its owner meshes from
    // its points; null otherwise. Owned by the objects loaded.
    C3DRectObject* GetSurfaceToMesh() const { return m_pSurfaceToMesh; }
    // After a load whose data ended inside a row that held no whole scan line:
    // the object that row was left out of (it keeps its whole rows); null
    // otherwise. Owned by the objects loaded.
    C3DObject* GetLineDroppedFrom() const { return m_pLineDroppedFrom; }

    // Text pieces the scan log writes directly.
    void WriteAsciiHeader();
    BOOL WriteAsciiScanParams(C3DObject* object);

protected:
    // The rotation written as the object rotation.
    virtual void GetObjRot(float out[3]) const;

    // Text variant.
    virtual BOOL WriteAscii(BOOL selectedOnly, BOOL visibleOnly);
    virtual BOOL WriteAsciiObject(C3DObject* object, BOOL selectedOnly);
    virtual BOOL WriteAsciiVertices(C3DObject* object, BOOL selectedOnly);
    BOOL WriteAsciiFaces(C3DRectObject* surface, BOOL selectedOnly);
    // The facet block of any facet array (a surface's or the polygon mesh's).
    BOOL WriteAsciiFacetBlock(const CFacetArray& facets, BOOL selectedOnly);
    void WriteAsciiNames();
    BOOL ReadAscii();
    BOOL ReadAsciiHeader();
    BOOL ReadAsciiScanParams(C3DObject* object);
    BOOL ReadAsciiVertices(C3DObject* object);
    BOOL ReadAsciiFaces(C3DObject* object);
    // The name section; false when the data ended inside it.
    bool ReadAsciiNames();
    // The int after key at the start of the line; malformed when it does not scan.
    static int ScanCountLine(const char* line, const char* key);
    // How a block of lines ended.
    enum class BlockEnd { Closed, Stopped, DataEnded };
    // Calls onLine(line) for each line of a block up to its "}". Stopped when
    // the user cancelled or onLine refused a line; DataEnded when the data
    // ended first (the stream was cut inside the block).
    template <typename OnLine> BlockEnd ForEachBlockLine(OnLine onLine);

    // Binary variant.
    virtual BOOL WriteBinary(BOOL selectedOnly, BOOL visibleOnly);
    virtual BOOL WriteBinaryObject(C3DObject* object, BOOL selectedOnly);
    BOOL WriteBinaryScanParams(C3DObject* object);
    virtual BOOL WriteBinaryVertices(C3DObject* object, BOOL selectedOnly);
    BOOL WriteBinaryFaces(C3DRectObject* surface, BOOL selectedOnly);
    BOOL WriteBinaryFacetBlock(const CFacetArray& facets, BOOL selectedOnly);
    void WriteBinaryHeader();
    void WriteBinaryNames();
    BOOL ReadBinary();
    BOOL ReadBinaryHeader();
    BOOL ReadBinaryObject(C3DObject* object);
    BOOL ReadBinaryVertices(C3DObject* object);
    BOOL ReadBinaryFaces(C3DObject* object);
    // The name section; false when the data ended inside it.
    bool ReadBinaryNames();

    // Old format.
    // The old format's version line was read: the surface, then the notice
    // of the format (or, for a file refused for its size, the refusal alone).
    BOOL ReadOld(const char* firstLine);
    // The surface with its sub-scans; FALSE when cancelled or refused.
    BOOL ReadOldSurface();
    BOOL ReadOldScanParams(C3DRectObject* surface);
    BOOL ReadOldHeader();
    // A surface's points, filled and handed to it row by row; FALSE when the
    // user cancelled or when they would fill more points than the load may
    // (m_bOldFileRefused is then set and no row of the surface is filled).
    BOOL ReadOldVertices(C3DRectObject* surface, int depth);
    // The lines after a surface's points, with its sub-scans.
    BOOL ReadOldTrailer(C3DRectObject* surface, int depth);

    // Progress: reading sets it to the stream position (as of at most a few
    // hundred records before), writing counts lines or records. FALSE when
    // the user cancelled.
    BOOL AdvanceReadProgress();
    BOOL AdvanceWriteProgress();
    // Runs the text or binary writer in the C locale, with the progress over
    // progressTotal units; with a progress and a total of 0 nothing is written.
    BOOL RunWriter(BOOL binary, BOOL selectedOnly, BOOL visibleOnly, int progressTotal);
    // Starts the progress display over total units (no display without a
    // progress object).
    void BeginProgress(int total);

    // Writes printf-formatted text (C locale).
    void WriteText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The line of one point of a vertex block, "\t\tx,y,z\r\n" with "E "
    // before the numbers of an invalid point: the bytes WriteText gives with
    // "%d", without a format string per point (a scan logs a million).
    void WriteAsciiPoint(int x, int y, int z, BOOL bValid);
    // Checks a finished object (a polygon-mesh surface is refused with its
    // message: FALSE) and adds it to the objects read. A surface's boundary
    // edges were found as its facets were read.
    BOOL FinishLoadedObject(std::unique_ptr<C3DObject> object);
    // Reads one line into the line buffer (tabs dropped).
    const char* NextLine();
    // The next line, or null when the data ends first; a line without its
    // end is dropped. Unless endMayFollow (a whole stream may end here) the
    // stream is noted as cut then.
    const char* NextLineOrEnd(bool endMayFollow);
    // The next tag word, or false when the data ends first (a word cut short
    // is dropped); noted as a cut unless endMayFollow and no byte was left.
    bool ReadTagOrEnd(int32_t& tag, bool endMayFollow);
    // Runs read(); false when the data ended inside it (the stream was cut
    // there and is noted so). Other exceptions pass.
    template <typename Read> bool UnlessDataEnds(Read read);
    // The vertex block of the object ended with the data: its rows go to the
    // object as far as they are whole (allRead: every vertex the block
    // announced was read, so its last row is); an unfinished row left out is
    // noted.
    void FinishCutVertices(CStreamRowReader& rows, C3DObject* object, bool allRead);
    // A surface block cut before its facets were whole: the facets read go,
    // and the caller meshes the surface from its points.
    void DropFacetsOfCutSurface(C3DObject* object);
    // At the end of the data: a stream of its source that lacks the names or
    // the end mark a whole one ends with was cut.
    void NoteStreamEnd(bool namesRead, bool endMarkRead);
    // Adds a finished object to the objects read.
    void AddLoaded(std::unique_ptr<C3DObject> object);
    // Gives the i-th object read its name and group; nothing beyond them.
    void NameLoaded(size_t index, const char* name, const char* group);
    // Records an object whose block was written, for the name section.
    void NoteWritten(C3DObject* object) { m_written.push_back(object); }
    // Binary words (end of the data: CArchiveException* endOfFile).
    int32_t ReadWord();
    void ReadWords(int32_t* values, int count);
    void WriteWord(int32_t value);
    void WriteWords(const int32_t* values, int count);
    // The three angles of a rotation: doubles, floats up to version 301.
    void ReadRotation(float (&rotation)[3]);
    void WriteRotation(const float (&rotation)[3]);
    // The announced vertex count of a block, limited to the vertices the data
    // left could hold at bytesPerVertex each (0 for a negative count).
    INT_PTR PlausibleVertexCount(int32_t announced, int bytesPerVertex);
    // Number of objects read so far.
    size_t LoadedCount() const { return m_loaded.size(); }

    CFileIO* m_pFile;
    ScanStreamSettings* m_pSettings; // the caller's
    IScanObjectFactory* m_pFactory;
    ScanStreamSettings m_settings; // working copy: read into, written from
    CProgress* m_pProgress;
    const tagPROGRESS_TEXT* m_pProgressText;
    int m_nVersion = STREAM_CURRENT_VERSION;
    int m_nProgressCount = 0; // records read or lines/records written
    int m_nReadPosition = 0;  // the stream position last asked while reading
    BOOL m_bWriteFaces = FALSE;
    BOOL m_bProgressBegun = FALSE;
    BOOL m_bOldFormat = FALSE;
    StreamSource m_source = StreamSource::File;
    BOOL m_bEndedEarly = FALSE;
    BOOL m_bNamesRead = FALSE;  // the whole name section was read
    size_t m_nObjectsNamed = 0; // objects given a name of the stream
    BOOL m_bEndMarkRead = FALSE;
    C3DRectObject* m_pSurfaceToMesh = nullptr;       // in m_loaded or the caller's list
    C3DObject* m_pLineDroppedFrom = nullptr;         // likewise
    int64_t m_nOldFillLimit = OLD_FORMAT_FILL_LIMIT; // points an old-format load may fill
    int64_t m_nOldFilledBudget = 0; // vertices the old format's rows may still fill
    BOOL m_bOldFileRefused = FALSE; // the rows would fill more than the limit

    // True when a top-level object is written under the filter flags.
    static bool PassesFilter(const C3DObject* object, BOOL selectedOnly, BOOL visibleOnly);
    // Objects handed to Save.
    const std::vector<C3DObject*>& TopLevel() const { return m_topLevel; }
    // Objects whose blocks were written, in order.
    const std::vector<C3DObject*>& Written() const { return m_written; }

private:
    BOOL LoadBody();

    std::vector<C3DObject*> m_topLevel; // objects handed to Save
    std::vector<C3DObject*> m_written;  // blocks written, in order
    ScanObjectList m_loaded;            // objects read so far
    char m_line[LINE_BUFFER_SIZE];
};

template <typename Read> bool CVekFileIO::UnlessDataEnds(Read read) {
    try {
        read();
        return true;
    } catch (CArchiveException* e) {
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        e->Delete();
        m_bEndedEarly = TRUE;
        return false;
    }
}
