// Machine libraries: the section/key reader, the built-in machines and
// library files beside the driver library.
#include "drivers/framework/MachineInfo.h"
#include "drivers/framework/SectionFileReader.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The text is kept as a member so the bytes handed to OpenMemory stay alive for the whole test,
// whatever the reader does with the pointer.
class FileIOText : public ::testing::Test {
protected:
    void Open(const std::string& text) {
        m_text = text;
        m_reader.OpenMemory(reinterpret_cast<const BYTE*>(m_text.data()),
                            static_cast<UINT>(m_text.size()));
    }
    std::string m_text;
    CFileIO m_reader;
};

TEST_F(FileIOText, KeyLookupRules) {
    Open("head\r\n"
         "[First]\r\n"
         "LongCanGetStatus=7\r\n"
         "CanGetStatus=1\r\n"
         "Word=  alpha beta\r\n"
         "Number= -42xyz\r\n"
         "Broken=abc\r\n"
         "Huge=99999999999\r\n"
         "Wide=" +
         std::string(400, 'w') +
         "\r\n"
         "\r\n"
         "Hidden=5\r\n"
         "\r\n"
         "[Second] \r\n"
         "Key=2\r\n"
         "[Third]\n"
         "Key=3\n");
    struct Case {
        const char* section;
        const char* key;
        int expected;
    };
    // The default passed to GetInt is -1, so -1 marks a key that was not found or did not parse.
    // Blanks after "=" are skipped and a number followed by letters gives its leading part, as
    // "-42xyz" gives -42. A value beyond int, such as 99999999999, gives the default.
    const Case ints[] = {
        {"First", "CanGetStatus", -1}, // the longer key's line is taken and does not parse
        {"First", "Number", -42},
        {"First", "Broken", -1},
        {"First", "Huge", -1},
        {"First", "Hidden", -1}, // behind the blank line that ends the section
        {"First", "Missing", -1},
        {"Second", "Key", -1}, // the header has a trailing blank:
                               // not found
        {"Third", "Key", 3},   // LF line ends work as well
        {"Fourth", "Key", -1},
        {"First", "Number", -42}, // the cached section again
    };
    for (const Case& c : ints)
        EXPECT_EQ(m_reader.GetInt(c.section, c.key, -1), c.expected) << c.section << "/" << c.key;

    CString out;
    // Of "  alpha beta" only the first word is returned, and the 400-character value further down
    // is read whole.
    EXPECT_EQ(m_reader.GetString("First", "Word", "none", out), 0);
    EXPECT_STREQ(out, "alpha");
    m_reader.GetString("First", "Wide", "none", out);
    EXPECT_EQ(out.GetLength(), 400);
    m_reader.GetString("First", "Missing", "none", out);
    EXPECT_STREQ(out, "none");
    out = "kept";
    // With a null default and a section that is absent, the output string keeps what it held.
    m_reader.GetString("Nowhere", "Word", nullptr, out);
    EXPECT_STREQ(out, "kept");
}

TEST_F(FileIOText, ReadLineTellsEmptyLinesFromTheEnd) {
    Open("a\r\n\r\nbcd");
    CString line;
    // ReadLine returns the length of the line. It returns 0 both for an empty line and at the end
    // of the text, so IsEnd is what tells the two apart. A last line without a line end still
    // comes back whole.
    EXPECT_EQ(m_reader.ReadLine(line), 1);
    EXPECT_EQ(m_reader.ReadLine(line), 0);
    EXPECT_FALSE(m_reader.IsEnd());
    EXPECT_EQ(m_reader.ReadLine(line), 3);
    EXPECT_STREQ(line, "bcd");
    EXPECT_EQ(m_reader.ReadLine(line), 0);
    EXPECT_TRUE(m_reader.IsEnd());
    EXPECT_TRUE(m_reader.FindSection("x") == FALSE);
    EXPECT_EQ(m_reader.Close(), TRUE);
}

// A machine object reading library files from a folder of the test's own.
class FolderMachine : public CMachineInfoBase {
public:
    explicit FolderMachine(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    // Loading goes through ReadMachineLibrary. For the VEK names it gives built-in records even
    // though the folder is empty; other models are read from the .lib files written to the folder.
    tagMACHINEINFO* Load(LPCTSTR model) override { return ReadMachineLibrary(model); }

protected:
    // The library folder is the test's own temporary folder, so only files the test writes can be
    // found.
    CString GetLibraryFolder() override { return CString(m_folder.string().c_str()); }

private:
    std::filesystem::path m_folder;
};

class MachineLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name in the folder name keep concurrent runs and tests from
        // sharing files. TearDown removes the folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("skavo-machines-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void WriteLibrary(const std::string& model, const std::string& text) {
        // The file is written in binary mode so "\n" reaches the file unchanged.
        std::ofstream(m_folder / (model + ".lib"), std::ios::binary) << text;
    }
    // Only [ScanModeInfo:0] is written, whatever `modes` says. A count of 2 therefore announces a
    // mode that is missing.
    static std::string Library(const std::string& modeSection, int modes = 1) {
        return "SKAVODRV Machine Library\nVersion=3\nName=X\n\n[DevCaps]\nCanGetStatus=1\n"
               "CanGetSetViewStat=1\n\n[PacketInfo]\nPacketSize=60\nComBaudRate=38400\n\n"
               "[ScanMode]\nScanModes=" +
               std::to_string(modes) + "\n\n[ScanModeInfo:0]\n" + modeSection + "\n";
    }
    static std::string Mode(const std::string& coord, const std::string& resolution,
                            const std::string& clip, const std::string& extra = "") {
        return "ScanMode=RECTSCAN\nCoordSys=" + coord + "\nResolution=" + resolution +
               "\nHardClip=" + clip + "\nScanDir=1\nMinPitch=2,2\nRotateAxis=0\n" +
               "RotMaxPitch=0\n" + extra;
    }

    std::filesystem::path m_folder;
    // Every message box shown during a test is recorded here, so tests can check that loads stayed
    // silent.
    ScriptedMessageBox m_boxes;
};

TEST_F(MachineLibrary, BuiltInVek0) {
    CResourceModuleScope scope("VEKDrv");
    FolderMachine machine(m_folder);
    tagMACHINEINFO* info = machine.Load("VEK-0");
    ASSERT_NE(info, nullptr);
    // GetMachine returns the record of the last successful Load.
    EXPECT_EQ(machine.GetMachine(), info);
    EXPECT_EQ(info->CanGetStatus, 0);
    EXPECT_EQ(info->PacketSize, 50);
    EXPECT_EQ(info->ComBaudRate, 9600);
    EXPECT_EQ(info->nSize, static_cast<int>(sizeof(tagMACHINEINFO)));
    int packet[3];
    // The packet info is CanGetStatus, PacketSize and ComBaudRate, in that order.
    GetPacketInfo(*info, packet);
    EXPECT_EQ(packet[0], 0);
    EXPECT_EQ(packet[1], 50);
    EXPECT_EQ(packet[2], 9600);
    ASSERT_EQ(info->pScanModes->GetSize(), 1);
    const tagSCANMODEINFO& mode = info->pScanModes->GetAt(0)->GetConverted();
    EXPECT_EQ(mode.ScanMode, RECTSCAN);
    EXPECT_EQ(mode.CoordSys[0], RECTANGULAR);
    EXPECT_EQ(mode.CoordSys[1], RECTANGULAR);
    const int clip[6] = {0, 0, 400, 12192, 8128, 5200};
    EXPECT_TRUE(std::equal(mode.HardClip, mode.HardClip + 6, clip));
    EXPECT_EQ(mode.Resolution[0], 1016);
    EXPECT_EQ(mode.ScanDir, 1);
    EXPECT_EQ(mode.MinPitch[0], 2);
    EXPECT_EQ(mode.AxisRotReso, 0);
    EXPECT_EQ(mode.nReserved, 0);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(MachineLibrary, BuiltInVek0RModes) {
    CResourceModuleScope scope("VEKDrv");
    FolderMachine machine(m_folder);
    tagMACHINEINFO* info = machine.Load("VEK-0R");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->pScanModes->GetSize(), 2);
    EXPECT_EQ(info->nSize, 80 * 2 - 44);
    const CScanModeInfo* rotary = info->pScanModes->GetAt(0);
    // For this rotary mode the read and converted records are byte-for-byte equal, so conversion
    // changes nothing here, unlike for the PLANAR axes below.
    EXPECT_EQ(std::memcmp(&rotary->GetRead(), &rotary->GetConverted(), sizeof(tagSCANMODEINFO)), 0);
    EXPECT_EQ(rotary->GetRead().CoordSys[1], ROTARY);
    EXPECT_EQ(rotary->GetRead().Resolution[1], 1800);
    EXPECT_EQ(rotary->GetRead().HardClip[2], -800);
    EXPECT_EQ(rotary->GetRead().ScanDir, 51);
    EXPECT_EQ(rotary->GetRead().MinPitch[1], 1);
    EXPECT_EQ(rotary->GetRead().AxisRotReso, 1800);
    EXPECT_EQ(rotary->GetRead().RotMaxPitch, 300);
    const tagSCANMODEINFO& planar = info->pScanModes->GetAt(1)->GetRead();
    EXPECT_EQ(planar.RotateAxis, 1);
    EXPECT_EQ(planar.HardClip[1], -800);
    EXPECT_EQ(planar.HardClip[4], 800);
}

// Built-in machines and a library file read under a German process locale:
// the records are those of the C locale.
TEST_F(MachineLibrary, ACommaDecimalLocaleReadsTheSameMachines) {
    WriteLibrary("PLANAR-X",
                 Library(Mode("PLANAR,RECTANGULAR", "3600,1016,2032", "-900,0,0,900,100,100",
                              "SensorToTargetPlaneLength=1000")));
    CResourceModuleScope scope("VEKDrv");
    // The raw bytes of every converted mode are concatenated, so the comparison covers every field
    // including padding. A failed Load gives an empty string.
    const auto read = [&](const char* model) {
        FolderMachine machine(m_folder);
        std::string bytes;
        const tagMACHINEINFO* info = machine.Load(model);
        for (INT_PTR i = 0; info != nullptr && i < info->pScanModes->GetSize(); ++i) {
            const tagSCANMODEINFO& mode = info->pScanModes->GetAt(i)->GetConverted();
            bytes.append(reinterpret_cast<const char*>(&mode), sizeof mode);
        }
        return bytes;
    };
    for (const char* model : {"VEK-0", "VEK-0R", "PLANAR-X"}) {
        std::string reference;
        {
            CLocaleScope cLocale;
            reference = read(model);
        }
        // This guards against comparing two empty strings when a load fails under both locales.
        ASSERT_FALSE(reference.empty()) << model;
        ScopedCommaDecimalLocale german;
        // An empty Problem means the comma-decimal locale was set. Otherwise the comparison would
        // prove nothing, and the test stops.
        ASSERT_EQ(german.Problem(), "");
        EXPECT_EQ(read(model), reference) << model;
    }
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(MachineLibrary, PlanarAxisBecomesRectangularLimits) {
    WriteLibrary("PLANAR-X",
                 Library(Mode("PLANAR,RECTANGULAR", "3600,1016,2032", "-900,0,0,900,100,100",
                              "SensorToTargetPlaneLength=1000")));
    WriteLibrary("PLANAR-Y",
                 Library(Mode("RECTANGULAR,PLANAR", "1016,3600,2032", "0,-450,0,100,900,100",
                              "SensorToTargetPlaneLength=1000")));
    FolderMachine machine(m_folder);
    tagMACHINEINFO* info = machine.Load("PLANAR-X");
    ASSERT_NE(info, nullptr);
    const CScanModeInfo* x = info->pScanModes->GetAt(0);
    EXPECT_EQ(x->GetConverted().CoordSys[0], RECTANGULAR);
    // A PLANAR clip is turned into a rectangular limit of 1000 × sin(angle), where the read value
    // is in tenths of a degree. -900 is -90 degrees, giving -1000, and 900 gives 1000. The
    // converted axis takes the third resolution value, 2032.
    EXPECT_EQ(x->GetConverted().HardClip[0], -1000);
    EXPECT_EQ(x->GetConverted().HardClip[3], 1000);
    EXPECT_EQ(x->GetConverted().Resolution[0], 2032);
    // GetRead keeps the record as written in the library, before the PLANAR axis is converted.
    EXPECT_EQ(x->GetRead().CoordSys[0], PLANAR);
    EXPECT_EQ(x->GetRead().HardClip[0], -900);
    EXPECT_EQ(x->GetRead().AxisRotReso, 1) << "absent AxisRotReso reads as 1";
    EXPECT_EQ(info->CanGetStatus, 1);
    // Keys absent from [DevCaps], such as CanGetSensorPos, read as 0.
    EXPECT_EQ(info->CanGetSensorPos, 0);
    EXPECT_EQ(info->PacketSize, 60);

    info = machine.Load("PLANAR-Y");
    ASSERT_NE(info, nullptr);
    const tagSCANMODEINFO& y = info->pScanModes->GetAt(0)->GetConverted();
    EXPECT_EQ(y.CoordSys[1], RECTANGULAR);
    EXPECT_EQ(y.HardClip[1], -707); // 1000 x sin(-45 degrees)
    // On the Y axis the clip of 900 is 90 degrees, so the limit is 1000 × sin(90°) = 1000.
    EXPECT_EQ(y.HardClip[4], 1000);
    EXPECT_EQ(y.Resolution[1], 2032);
}

TEST(ScanModeInfo, ACUnitIsKeptOnlyWhenAnnounced) {
    tagSCANMODEINFO rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Resolution[0] = rec.Resolution[1] = rec.Resolution[2] = 1016;
    rec.ACUnit[5] = 77;
    // With RotateAxis 4, Set clears ACUnit. With 12, the value is kept in both the read and the
    // converted record.
    rec.RotateAxis = 4;
    CScanModeInfo info;
    info.Set(rec);
    EXPECT_EQ(info.GetRead().ACUnit[5], 0);
    rec.RotateAxis = 12;
    info.Set(rec);
    EXPECT_EQ(info.GetRead().ACUnit[5], 77);
    EXPECT_EQ(info.GetConverted().ACUnit[5], 77);
}

TEST_F(MachineLibrary, RefusedLibrariesAndNames) {
    const std::string good = Mode("RECTANGULAR,RECTANGULAR", "1016,1016,1016", "0,0,0,10,10,10");
    // The first 25 characters of a good library are its whole first line, so this replaces that
    // line with one that lacks the final "y".
    WriteLibrary("BAD-MAGIC", "SKAVODRV Machine Librar\n" + Library(good).substr(25));
    WriteLibrary("NO-MODES", Library(good, 0));
    WriteLibrary("TOO-MANY", Library(good, 65));
    WriteLibrary("MISSING-MODE", Library(good, 2));
    // HardClip is left out entirely here, while SHORT-CLIP gives three values where the others
    // give six.
    WriteLibrary("NO-CLIP", Library("ScanMode=RECTSCAN\nCoordSys=RECTANGULAR,RECTANGULAR\n"
                                    "Resolution=1016,1016,1016\nMinPitch=2,2\nRotMaxPitch=0"));
    WriteLibrary("BAD-WORD",
                 Library(Mode("RECTANGULAR,SIDEWAYS", "1016,1016,1016", "0,0,0,1,1,1")));
    WriteLibrary("ZERO-RES",
                 Library(Mode("RECTANGULAR,RECTANGULAR", "0,1016,1016", "0,0,0,1,1,1")));
    WriteLibrary("SHORT-CLIP", Library(Mode("RECTANGULAR,RECTANGULAR", "1016,1016,1016", "0,0,0")));
    WriteLibrary("GOOD", Library(good));
    FolderMachine machine(m_folder);
    for (const char* model : {"BAD-MAGIC", "NO-MODES", "TOO-MANY", "MISSING-MODE", "NO-CLIP",
                              "BAD-WORD", "ZERO-RES", "SHORT-CLIP"})
        EXPECT_EQ(machine.Load(model), nullptr) << model;
    EXPECT_TRUE(m_boxes.Calls().empty()) << "refused libraries are refused silently";

    // Names that are not plain file names never reach the file system.
    WriteLibrary("..", Library(good));
    for (const char* model : {"../GOOD", "sub/GOOD", "", "..", "VEK 8", "A\\B"})
        EXPECT_EQ(machine.Load(model), nullptr) << model;
    EXPECT_EQ(machine.Load(nullptr), nullptr);
    EXPECT_TRUE(m_boxes.Calls().empty());

    ASSERT_NE(machine.Load("GOOD"), nullptr);
    // A library that cannot be opened is reported, and the record read before stays.
    tagMACHINEINFO* kept = machine.GetMachine();
    EXPECT_EQ(machine.Load("ABSENT"), nullptr);
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(machine.GetMachine(), kept);
}

} // namespace
