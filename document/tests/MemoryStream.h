// A CFileIO reading bytes held in memory, and one writing into memory.
#pragma once

#include "document/stream/TextFileIO.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <memory>
#include <string>

// m_bytes is declared first, so it is built before m_file receives its data pointer and size. It
// must stay alive as long as the file. The buffer size lets tests choose small archive buffers.
class MemoryReader {
public:
    explicit MemoryReader(std::string bytes, int bufferSize = 4096)
        : m_bytes(std::move(bytes)),
          m_file(reinterpret_cast<const BYTE*>(m_bytes.data()), static_cast<UINT>(m_bytes.size())),
          m_archive(&m_file, CArchive::load, bufferSize), m_io(&m_archive) {}
    CFileIO& io() { return m_io; }

private:
    std::string m_bytes;
    CMemFile m_file;
    CArchive m_archive;
    CFileIO m_io;
};

// Bytes flushes the archive first, so buffered writes reach the memory file before it is read.
class MemoryWriter {
public:
    MemoryWriter() : m_archive(&m_file, CArchive::store), m_io(&m_archive) {}
    CFileIO& io() { return m_io; }
    // Everything written so far.
    std::string Bytes() {
        m_archive.Flush();
        return std::string(reinterpret_cast<const char*>(m_file.GetData()),
                           static_cast<size_t>(m_file.GetLength()));
    }

private:
    CMemFile m_file;
    CArchive m_archive;
    CFileIO m_io;
};
