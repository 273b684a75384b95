/*
 * Tests of CFileIO's text and binary reading and writing, run over in-memory archives from
 * MemoryStream.h and, for opening files, over a temporary folder on disk. ReadAllLines calls
 * ReadLine repeatedly until the archive throws end-of-file, and a table of cases checks how CR,
 * LF, CR LF, tabs, zero bytes and short buffers split the data into lines. Further tests cover
 * one-line push-back, integer and token scanning, the read position despite the archive reading
 * ahead, little-endian word output across archive buffer ends, and OpenWrite's truncation and its
 * failure in a missing folder.
 */
#include "document/stream/TextFileIO.h"
#include "document/tests/MemoryStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads lines of at most size - 1 characters until the data ends.
std::vector<std::string> ReadAllLines(const std::string& bytes, int size = 64) {
    // The reader owns the bytes, the memory file and the archive, so it must outlive every
    // ReadLine call made through it.
    MemoryReader reader(bytes);
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(size));
    try {
        for (;;) {
            // ReadLine has no return value that marks the end, so the loop ends only when the
            // archive throws. A last line without a line end is dropped at that point, as the
            // PartialLastLineLost case expects.
            reader.io().ReadLine(buffer.data(), size);
            lines.emplace_back(buffer.data());
        }
    } catch (CArchiveException* e) {
        // Any cause other than end-of-file fails the test. Delete frees the heap-allocated
        // exception that the archive throws by pointer.
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
    return lines;
}

using LineList = std::vector<std::string>;

struct LineCase {
    const char* name;
    std::string bytes;
    int size;
    LineList expected;
};

// Makes gtest print only the case name in failure output, not the raw bytes, which may hold
// control characters or a zero byte.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadLineTable : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTable, SplitsIntoLines) {
    const LineCase& c = GetParam();
    EXPECT_EQ(ReadAllLines(c.bytes, c.size), c.expected);
}

// The name generator uses each case's name field, so the names must be unique and valid as test
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTable,
    testing::Values(LineCase{"CrLf", "AB\r\nCD\r\n", 64, {"AB", "CD"}},
                    LineCase{"Lf", "AB\nCD\n", 64, {"AB", "CD"}},
                    LineCase{"LoneCr", "AB\rCD\r", 64, {"AB", "CD"}},
                    LineCase{"TabsDropped", "\tA\tB\n", 64, {"AB"}},
                    LineCase{"ZeroByteEndsLine", std::string("AB\0CD\n", 6), 64, {"AB", "CD"}},
                    LineCase{"EmptyLines", "\r\n\n\r", 64, {"", "", ""}},
                    // Size 9: eight letters stored, the ninth dropped, the rest next.
                    LineCase{"LongLineSplit", "ABCDEFGHIJKL\r\n", 9, {"ABCDEFGH", "JKL"}},
                    // A last line without its line end is lost with the end of the data.
                    LineCase{"PartialLastLineLost", "AB\r\nCD", 64, {"AB"}},
                    LineCase{"CrThenLfAcrossLines", "A\r\r\nB\n", 64, {"A", "", "B"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// UnreadLine keeps one line in front of the archive. Reading it back leaves the position at 0
// because no archive byte was consumed. A second UnreadLine replaces the first. A size of 4
// returns "sec", three characters plus the terminator, and the rest of "second" is not returned
// again, because the next read gives "next".
TEST(FileIO, UnreadLineComesBackWithoutTouchingTheArchive) {
    MemoryReader reader("next\r\n");
    char buffer[16];
    reader.io().UnreadLine("L");
    reader.io().ReadLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "L");
    EXPECT_EQ(reader.io().GetPosition(), 0);
    reader.io().UnreadLine("first");
    reader.io().UnreadLine("second"); // replaces the first
    reader.io().ReadLine(buffer, 4);
    EXPECT_STREQ(buffer, "sec");
    reader.io().ReadLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "next");
}

// For a line with no number, "letters", ReadInt returns the size it was given (258). For "-42" it
// returns the parsed value.
TEST(FileIO, ReadIntGivesTheBufferSizeWhenNothingScans) {
    MemoryReader reader("letters\r\n-42\r\n");
    char buffer[258];
    EXPECT_EQ(reader.io().ReadInt(buffer, 258), 258);
    EXPECT_EQ(reader.io().ReadInt(buffer, 258), -42);
}

// ReadToken drops tabs and spaces, so "\tFace Color" becomes "FaceColor=". It stops after the
// delimiter and keeps it, and the following ReadLine takes the value. The last token "0" ends at
// the line end, without a delimiter.
TEST(FileIO, ReadTokenKeepsTheDelimiterAndLeavesTheValue) {
    MemoryReader reader("\tFace Color=ff,0,0\r\nff,80,0\r\n");
    char buffer[32];
    reader.io().ReadToken(buffer, sizeof buffer, "=");
    EXPECT_STREQ(buffer, "FaceColor=");
    reader.io().ReadLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ff,0,0");
    reader.io().ReadToken(buffer, sizeof buffer, ",");
    EXPECT_STREQ(buffer, "ff,");
    reader.io().ReadToken(buffer, sizeof buffer, ",");
    EXPECT_STREQ(buffer, "80,");
    reader.io().ReadToken(buffer, sizeof buffer, ",");
    EXPECT_STREQ(buffer, "0");
}

// With a 16-byte buffer, 15 of the 5000 'K's are stored before the terminator. The rest of the
// key, up to and including '=', is still consumed, so ReadLine then returns "value".
TEST(FileIO, OverlongTokenIsCutAndTheRestOfItConsumed) {
    const std::string key(5000, 'K');
    MemoryReader reader(key + "=value\r\nNext=1\r\n");
    char buffer[16];
    reader.io().ReadToken(buffer, sizeof buffer, "=");
    EXPECT_EQ(std::string(buffer), std::string(15, 'K'));
    reader.io().ReadLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "value");
    reader.io().ReadToken(buffer, sizeof buffer, "=");
    EXPECT_STREQ(buffer, "Next=");
}

// A lone CR ends the token. The 'X' that had to be looked at to rule out CR LF stays unread for
// GetChar.
TEST(FileIO, TokenEndsAtALoneCarriageReturnAndKeepsTheNextCharacter) {
    MemoryReader reader("}\rX\n");
    char buffer[8];
    reader.io().ReadToken(buffer, sizeof buffer, "=");
    EXPECT_STREQ(buffer, "}");
    EXPECT_EQ(reader.io().GetChar(), 'X');
}

// The archive's 4096-byte buffer reads ahead of the caller. GetPosition still reports 10, the
// bytes actually taken, and Read continues from there to 14.
TEST(FileIO, PositionIsTheNextUnreadByteDespiteReadAhead) {
    MemoryReader reader(std::string(10000, 'x'));
    for (int i = 0; i < 10; ++i)
        reader.io().GetChar();
    EXPECT_EQ(reader.io().GetPosition(), 10);
    EXPECT_EQ(reader.io().GetLength(), 10000);
    // Reading continues where it was.
    char buffer[4];
    EXPECT_TRUE(reader.io().Read(buffer, 4));
    EXPECT_EQ(reader.io().GetPosition(), 14);
}

// In "AB\rCD\r\n", the CR at index 2 ends the first line. The 'C' after it is read ahead to tell a
// lone CR from CR LF, yet the position is 3, its index, so it counts as unread. The second line
// ends after CR LF at 7, the full length.
TEST(FileIO, PositionCountsTheCharacterReadAheadAfterACarriageReturn) {
    MemoryReader reader("AB\rCD\r\n");
    char buffer[8];
    reader.io().ReadLine(buffer, sizeof buffer);
    EXPECT_EQ(reader.io().GetPosition(), 3);
    reader.io().ReadLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "CD");
    EXPECT_EQ(reader.io().GetPosition(), 7);
}

// IsAtEnd peeks one byte and keeps it, so the position stays 0. A line pushed back with UnreadLine
// makes IsAtEnd false again, even at the end of the data.
TEST(FileIO, IsAtEndLooksAheadWithoutLosingTheByte) {
    MemoryReader reader("A\r");
    EXPECT_FALSE(reader.io().IsAtEnd());
    EXPECT_EQ(reader.io().GetPosition(), 0);
    char buffer[4];
    reader.io().ReadLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "A"); // a lone CR as the last byte ends the line
    EXPECT_TRUE(reader.io().IsAtEnd());
    reader.io().UnreadLine("B");
    EXPECT_FALSE(reader.io().IsAtEnd());
}

// Only 3 bytes remain for a 4-byte request, so Read returns FALSE instead of throwing.
TEST(FileIO, ReadFailsWhenTheDataIsShort) {
    MemoryReader reader("abc");
    char buffer[8];
    EXPECT_FALSE(reader.io().Read(buffer, 4));
}

// WriteString adds no line end or terminator: 5 + 1 bytes give position 6.
TEST(FileIO, WriteStringAddsNothing) {
    MemoryWriter writer;
    writer.io().WriteString("A=1\r\n");
    writer.io().WriteString("B");
    EXPECT_EQ(writer.io().GetPosition(), 6);
    EXPECT_EQ(writer.Bytes(), "A=1\r\nB");
}

// For each offset from 0 to 7 of leading 'x' bytes and each count from 1 to 5, 40 records are
// written. This makes words start, end and straddle the 128-byte buffer boundary. Each word is
// expected low byte first, so 0x01020304 becomes 04 03 02 01.
TEST(FileIO, WordsAreWrittenLittleEndianWhereverTheArchiveBufferEnds) {
    const int32_t values[] = {0x01020304, -2, 0x7F00FF80, 0, 0x4E414D45};
    for (int offset = 0; offset < 8; ++offset) {
        for (int count = 1; count <= 5; ++count) {
            SCOPED_TRACE("offset " + std::to_string(offset) + ", words " + std::to_string(count));
            CMemFile file;
            std::string expected(static_cast<size_t>(offset), 'x');
            {
                // The smallest buffer: records end at and cross its end.
                CArchive archive(&file, CArchive::store, 128);
                CFileIO io(&archive);
                io.WriteString(expected.c_str());
                for (int record = 0; record < 40; ++record) {
                    io.WriteWords(values, count);
                    for (int i = 0; i < count; ++i) {
                        const auto word = static_cast<uint32_t>(values[i]);
                        for (int b = 0; b < 4; ++b)
                            expected += static_cast<char>((word >> (8 * b)) & 0xFF);
                    }
                }
                // Close flushes the archive buffer into the memory file. It has to run before
                // GetData is read, or the tail would be missing.
                archive.Close();
            }
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()),
                                  static_cast<size_t>(file.GetLength())),
                      expected);
        }
    }
}

// SetUp makes a fresh folder, and TearDown removes it with all its contents, ignoring errors.
class FileIOOnDisk : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skavo-fileio-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the pattern buffer in place, so pattern holds the created
        // path afterwards. A null result aborts SetUp.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder;
};

// The file is first filled with longer content, so a leftover tail would show if OpenWrite did not
// truncate. Before opening, length and position read 0. Close clears the archive.
TEST_F(FileIOOnDisk, OpenWriteTruncatesWritesAndCloses) {
    const std::string path = (m_folder / "out.txt").string();
    std::ofstream(path) << "old content that is longer";
    CFileIO io;
    EXPECT_EQ(io.GetLength(), 0);
    EXPECT_EQ(io.GetPosition(), 0);
    io.OpenWrite(path.c_str());
    io.WriteString("new\r\n");
    EXPECT_EQ(io.GetLength(), 5);
    io.Close();
    EXPECT_EQ(io.GetArchive(), nullptr);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new\r\n");
}

// Opening in a folder that does not exist must throw a CFileException with a real cause, leave no
// archive open and create no file.
TEST_F(FileIOOnDisk, OpenWriteInAMissingFolderThrowsAndLeavesNothingOpen) {
    const std::string path = (m_folder / "missing" / "out.txt").string();
    CFileIO io;
    bool thrown = false;
    try {
        io.OpenWrite(path.c_str());
    } catch (CFileException* e) {
        thrown = true;
        EXPECT_NE(e->m_cause, CFileException::none);
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(io.GetArchive(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
