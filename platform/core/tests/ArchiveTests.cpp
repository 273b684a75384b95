/*
 * Tests CArchive's little-endian layout of stored values and length-prefixed strings, and that
 * exceptions are raised on truncated data. It also checks the 4096-byte read-ahead and how Flush
 * hands it back, direct use of the buffer pointers, and when stored bytes reach the file. Load
 * runs a body on an archive over fixed bytes, and ArchiveCauseOf turns a thrown CArchiveException
 * into its cause.
 */
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

std::vector<BYTE> Bytes(const CMemFile& file) {
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

// Runs body on a loading archive over a read-only memory file of bytes.
template <class Body> void Load(const std::vector<BYTE>& bytes, Body body) {
    // The memory file reads the caller's bytes, which outlive body because body runs here.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    body(ar);
}

// Archive exceptions are thrown as heap pointers and must be freed with Delete; none is returned
// when body does not throw, and other exceptions pass through.
template <class Body> int ArchiveCauseOf(Body body) {
    try {
        body();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}

TEST(Archive, SmallFileHasTheHandComputedBytesAndReadsBack) {
    TempFolder folder;
    const std::string path = folder.Path("small.bin");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyRead);
        CArchive ar(&file, CArchive::store);
        ar << BYTE(0x01) << WORD(0x0203) << std::int16_t(-2) << std::int32_t(-3)
           << DWORD(0xA1B2C3D4) << LONG(0x7FFFFFFF) << 1.0f << -2.5 << std::int64_t(-1000000)
           << CString("abc");
        ar.Write("\xEE", 1);
        ar.Close();
        file.Close();
    }
    // Worked values: -1000000 is 0xFFFFFFFFFFF0BDC0, so its low byte C0 comes first; -2.5 is
    // 0xC004000000000000.
    const std::vector<BYTE> expected = {
        0x01,                                           // BYTE
        0x03, 0x02,                                     // WORD
        0xFE, 0xFF,                                     // int16 -2
        0xFD, 0xFF, 0xFF, 0xFF,                         // int32 -3
        0xD4, 0xC3, 0xB2, 0xA1,                         // DWORD
        0xFF, 0xFF, 0xFF, 0x7F,                         // LONG
        0x00, 0x00, 0x80, 0x3F,                         // float 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // double -2.5
        0xC0, 0xBD, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // int64 -1000000
        0x03, 'a',  'b',  'c',                          // CString
        0xEE,                                           // raw block
    };
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, expected);

    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyRead);
    CArchive ar(&file, CArchive::load);
    BYTE b;
    WORD w;
    std::int16_t s;
    std::int32_t i;
    DWORD d;
    LONG l;
    float f;
    double x;
    std::int64_t q;
    CString text;
    ar >> b >> w >> s >> i >> d >> l >> f >> x >> q >> text;
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(w, 0x0203);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(d, 0xA1B2C3D4u);
    EXPECT_EQ(l, 0x7FFFFFFF);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(x, -2.5);
    EXPECT_EQ(q, -1000000);
    EXPECT_EQ(text, "abc");
    BYTE raw[4];
    // Only the one raw byte remains, so 1 of the 4 requested is read.
    EXPECT_EQ(ar.Read(raw, 4), 1u); // the count actually read
    EXPECT_EQ(raw[0], 0xEE);
}

TEST(Archive, StringLengthPrefixes) {
    // Under 255 the length is one byte; 255 to 65533 take FF and a 16-bit length; 65534 and up
    // take FF FF FF and a 32-bit length, e.g. 70000 = 0x00011170 stored as 70 11 01 00.
    struct Case {
        int length;
        std::vector<BYTE> prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CString text;
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << text << BYTE(0x5A); // a marker after the string
        }
        const std::vector<BYTE> bytes = Bytes(file);
        // Prefix, one byte per character, then the marker.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length + 1) << c.length;
        EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix)
            << c.length;
        Load(bytes, [&](CArchive& ar) {
            CString back;
            BYTE marker;
            ar >> back >> marker;
            EXPECT_EQ(back, text) << c.length;
            EXPECT_EQ(marker, 0x5A);
        });
    }
    // The 32-bit form is read for short strings as well.
    Load({0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'h', 'i'}, [](CArchive& ar) {
        CString back;
        ar >> back;
        EXPECT_EQ(back, "hi");
    });
}

TEST(Archive, TruncatedOrDamagedDataRaisesArchiveExceptions) {
    EXPECT_EQ(ArchiveCauseOf([] {
                  // Three bytes cannot hold a four-byte DWORD.
                  Load({1, 2, 3}, [](CArchive& ar) {
                      DWORD d;
                      ar >> d;
                  });
              }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCauseOf([] {
                  // The prefix promises 5 characters, but only 2 follow.
                  Load({5, 'a', 'b'}, [](CArchive& ar) {
                      CString s;
                      ar >> s;
                  });
              }),
              CArchiveException::endOfFile);
    // A huge length with little data behind it ends without a huge allocation.
    EXPECT_EQ(ArchiveCauseOf([] {
                  Load({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'x'}, [](CArchive& ar) {
                      CString s;
                      ar >> s;
                  });
              }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCauseOf([] {
                  // A 32-bit length of all ones is refused as badIndex instead of being read as a
                  // size.
                  Load({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](CArchive& ar) {
                      CString s;
                      ar >> s;
                  });
              }),
              CArchiveException::badIndex);
    EXPECT_EQ(ArchiveCauseOf([] {
                  CMemFile file;
                  CArchive ar(&file, CArchive::store);
                  BYTE b;
                  // Reading from a storing archive is refused.
                  ar >> b;
              }),
              CArchiveException::writeOnly);
}

TEST(Archive, FlushOnALoadingArchiveHandsTheReadAheadBack) {
    std::vector<BYTE> data(10000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 7);
    CMemFile file(data.data(), static_cast<UINT>(data.size()));
    CArchive ar(&file, CArchive::load);
    BYTE first[10];
    ASSERT_EQ(ar.Read(first, 10), 10u);
    // The first Read filled a whole 4096-byte buffer from the file.
    EXPECT_EQ(file.GetPosition(), 4096u); // read ahead a whole buffer
    // On a loading archive, Flush moves the file back to the logical position, 10.
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 10u);
    BYTE next;
    ar >> next;
    EXPECT_EQ(next, data[10]);
    // After the file is moved, reading continues from the new place.
    ar.Flush();
    file.Seek(9000, CFile::begin);
    ar >> next;
    EXPECT_EQ(next, data[9000]);
    std::vector<BYTE> rest(2000);
    // Reading resumes at 9001, so 999 of the 10000 bytes remain and Read returns that count.
    EXPECT_EQ(ar.Read(rest.data(), 2000), 999u);
    EXPECT_EQ(rest[998], data[9999]);
}

TEST(Archive, BlocksLargerThanTheBufferAndDirectBufferAccess) {
    std::vector<BYTE> block(10000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << BYTE(1);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        for (WORD w = 0; w < 3000; ++w) { // words put straight into the buffer
            // Writing through m_lpBufCur needs two free bytes; Flush empties the buffer to the
            // file to make room.
            if (ar.m_lpBufCur + 2 > ar.m_lpBufMax)
                ar.Flush();
            ar.m_lpBufCur[0] = static_cast<BYTE>(w);
            ar.m_lpBufCur[1] = static_cast<BYTE>(w >> 8);
            ar.m_lpBufCur += 2;
        }
        ar.WriteString("line one\r\nline two\nlast");
        ar.Close();
    }
    // WriteString adds no terminator: 10 + 9 + 4 = 23 bytes.
    EXPECT_EQ(file.GetLength(), 1u + 10000u + 6000u + 23u);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    BYTE b;
    ar >> b;
    std::vector<BYTE> back(block.size());
    EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), back.size());
    EXPECT_EQ(back, block);
    for (WORD w = 0; w < 3000; ++w) { // words taken straight from the buffer
        if (ar.m_lpBufCur + 2 > ar.m_lpBufMax)
            ar.FillBuffer(static_cast<UINT>(2 - (ar.m_lpBufMax - ar.m_lpBufCur)));
        const WORD got = static_cast<WORD>(ar.m_lpBufCur[0] | (ar.m_lpBufCur[1] << 8));
        ar.m_lpBufCur += 2;
        ASSERT_EQ(got, w);
    }
    CString line;
    EXPECT_TRUE(ar.ReadString(line));
    // The CString form drops "\r\n", while the buffer form keeps the "\n".
    EXPECT_EQ(line, "line one");
    char buffer[32];
    EXPECT_STREQ(ar.ReadString(buffer, sizeof buffer), "line two\n");
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(ar.ReadString(line));
    EXPECT_EQ(ar.ReadString(buffer, sizeof buffer), nullptr);
}

TEST(Archive, StoringReachesTheFileOnCloseOrDestructionButNotOnAbort) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(1);
        // Stored bytes stay in the buffer until Close or destruction.
        EXPECT_EQ(file.GetLength(), 0u); // still in the buffer
    }
    EXPECT_EQ(file.GetLength(), 4u);
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(2);
        // Abort drops the buffered DWORD and detaches the file, so the length stays 4.
        ar.Abort();
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    EXPECT_EQ(file.GetLength(), 4u);
    CArchive ar(&file, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    EXPECT_EQ(ar.GetFile(), &file);
}

} // namespace
