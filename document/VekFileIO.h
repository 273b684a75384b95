// The program's own scan-data stream: reader and writer of scan objects over a
// CFileIO. A stream starts with the identification line and a variant line:
// "ASCII" (tab-indented text, CR LF line ends) or "BINARY" (tagged
// little-endian words). A stream without the identification line is the old
// format (read only).
//
// Loading reads into a fresh object list and a copy of the settings; only a
// stream read completely is handed to the caller. Malformed input throws
// CArchiveException* (badIndex; endOfFile where the data ends inside a block)
// and changes nothing.
#pragma once

#include "document/ScanStreamSettings.h"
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
    // and it is not active, or visibleOnly is set and it is not visible.
    // FALSE when the user cancelled (the stream is cut there).
    virtual BOOL Save(const std::vector<C3DObject*>& objects, BOOL binary, BOOL writeFaces,
                      BOOL selectedOnly, BOOL visibleOnly, int version);

    // The version of the stream last loaded or saved.
    int GetVersion() const { return m_nVersion; }
    // After a load: the stream carried no names (older than the name section);
    // the container gives the objects their default names.
    BOOL NeedsDefaultNames() const { return m_nVersion < STREAM_NAMES_VERSION; }
    // After a load: the stream was of the old format. Its one surface (the
    // first object loaded) takes the resolution and hard-clip limits of the
    // machine named in it (the container's machine defaults).
    BOOL IsOldFormat() const { return m_bOldFormat; }

    // Lets a text stream of the current version end without its name section,
    // as the scan log does (its objects then stay unnamed). Off by default: a
    // stream saved whole always ends with its names.
    void SetNameSectionOptional(BOOL optional) { m_bNamesOptional = optional; }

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
    void ReadAsciiNames();
    // The next line scanned with a format of one int; malformed when it does not scan.
    int ReadCountLine(const char* format);
    // Calls onLine(line) for each line of a block up to its "}"; FALSE when
    // the user cancelled or onLine refused a line.
    template <typename OnLine> BOOL ForEachBlockLine(OnLine onLine);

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
    void ReadBinaryNames();

    // Old format.
    BOOL ReadOld(const char* firstLine);
    BOOL ReadOldScanParams(C3DRectObject* surface);
    BOOL ReadOldHeader();
    BOOL ReadOldVertices(C3DRectObject* surface, int depth);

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
    // Checks a finished object (a polygon-mesh surface is refused with its
    // message: FALSE) and adds it to the objects read. A surface's boundary
    // edges were found as its facets were read.
    BOOL FinishLoadedObject(std::unique_ptr<C3DObject> object);
    // Reads one line into the line buffer (tabs dropped) and advances the progress.
    const char* NextLine();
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
    BOOL m_bNamesOptional = FALSE;
    int64_t m_nOldFilledBudget = 0; // vertices the old format's rows may still fill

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
