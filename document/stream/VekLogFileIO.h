// The scan log: a text scan-data stream written line by line while a scan
// runs, into a file the user can open later like any stream (".vkl"). It has
// the stream header, one block per scanned object and no name section.
//
// Per object: its block keyword, its parameter lines, the vertex block with
// the expected row count, one "S" line per scan line, one line per point
// ("E " before an invalid one), four empty border rows for a plane of kind 1
// (as a stream holds them), and the closing lines with the final scan time,
// which replaces the time of the parameter lines when read back.
//
// Lines collect in the archive's buffer and reach the file when it fills, on
// Flush and at Close; the document flushes after every scan line, so that a
// program that dies loses at most the line being written. Write errors pass
// to the caller as framework exceptions.
#pragma once

#include "document/stream/ScanStreamSettings.h"
#include "document/stream/TextFileIO.h"
#include "model/scan/ScanLogIf.h"

#include <memory>

class C3DObject;
class CVekFileIO;

class CVekLogFileIO : public CFileIO, public IScanLog {
public:
    CVekLogFileIO();
    // Deletes the stream writer; an unclosed file is released unflushed.
    ~CVekLogFileIO() override;

    // Creates the file, readable and writable by the user only (an existing
    // log is replaced and made so), and a stream writer whose header carries
    // settings; a log still open is closed first. Throws CFileException* when
    // the file cannot be created; nothing is open then.
    void Open(const ScanStreamSettings& settings, const char* path);
    // Flushes and closes the file and drops the stream writer; nothing
    // happens when nothing is open. Write errors of the flush pass on.
    void Close();
    BOOL IsOpen() const { return GetArchive() != nullptr; }
    // Hands everything written so far to the operating system (one write).
    // Throws CFileException* when it cannot be written; what was to be
    // written is dropped then.
    void Flush();
    // Drops whatever is not written yet and writes nothing more; the file is
    // released when the object is deleted. For a log that failed.
    void Abandon();

    // The stream writer of the open log (null when closed); it writes the
    // stream header.
    CVekFileIO* GetStreamWriter() const;

    // A whole object the document already holds: block keyword, parameter
    // lines, its vertex block as the stream writes it, and "}". An object of
    // no scan kind gets only the "}" line and gives FALSE, as does a write
    // the stream writer refuses.
    BOOL WriteHeldObject(C3DObject* pObject);

    // Scan intake's calls while lines arrive.
    void BeginObject(C3DObject* pObject) override;
    void BeginRow() override;
    void WritePoint(int x, int y, int z, BOOL bValid) override;
    void EndObject(C3DObject* pObject) override;

    // The block keyword of a scan kind ("RectScan{", "LineScan{",
    // "PointScan{"); null for any other kind.
    static const char* BlockKeyword(int scanKind);
    // TRUE for a path ending in ".vkl" in any case: a log, read as a stream
    // that may lack its name section.
    static BOOL IsScanLogPath(const char* path);
    // The clock text "%H:%M:%S" of a duration in seconds (its time of day
    // for a day or more); empty when the time cannot be converted.
    static CString DurationText(long seconds);

private:
    class CLogStreamWriter;

    ScanStreamSettings m_settings; // what the stream header writes
    std::unique_ptr<CLogStreamWriter> m_pStream;
};
