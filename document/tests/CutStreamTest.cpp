// Streams cut off at every byte: where the format lets the data end, the
// load keeps the whole objects before the cut and the whole rows of the
// object it falls in, and says that the stream ended early; a surface cut
// before its facets were whole comes back without facets, to be meshed from
// its points; inside an item that must be whole the stream is refused. The
// expected outcome of every cut is worked out from the stream's layout by the
// walkers below, independently of the reader.
#include "document/tests/ScanRows.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/LineObject.h"
#include "model/objects/PointObject.h"
#include "model/tests/SurfaceFixtures.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace {

// What a stream cut after a number of bytes must give.
enum class Cut {
    Refused,     // the archive exception of a malformed stream
    Loads,       // the objects before the cut; the last one as read
    LoadsMeshed, // likewise; the last one is a surface handed back for meshing
    Whole,       // the whole stream
};

// A small document: a plane with facets, a plane added to a document (its
// empty border rows written), a sub-scan with border rows, a line and a point.
ScanObjectList SmallDocument() {
    ScanObjectList objects;
    objects.push_back(SamplePlane());
    objects.push_back(AddedPlane(3, 4));
    objects.push_back(SampleSubScan());
    auto line = std::make_unique<C3DLineObject>();
    line->Reset();
    line->m_header.nScanKind = 1;
    AddRow(*line, {Pt(1, 2, 3), Pt(4, 5, 6, 0), Pt(7, 8, 9)});
    objects.push_back(std::move(line));
    auto point = std::make_unique<C3DPointObject>();
    point->Reset();
    point->m_header.nScanKind = 2;
    AddRow(*point, {Pt(11, 12, 13)});
    objects.push_back(std::move(point));
    return objects;
}

std::string RowText(const CVertexArray& row) {
    std::string text;
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        const CVertex& v = row.GetAt(i);
        text += std::to_string(v.m_ptRaw.x) + "," + std::to_string(v.m_ptRaw.y) + "," +
                std::to_string(v.m_ptRaw.z) + (v.IsValid() ? " " : "E ");
    }
    return text;
}

// The non-empty rows of an object in the order a stream holds them: grid
// rows, then a surface's border rows.
std::vector<std::string> RowsAsWritten(C3DObject& object) {
    std::vector<std::string> rows;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r)
        rows.push_back(RowText(*object.m_grid[r]));
    if (C3DRectObject* surface = AsSurface(&object)) {
        for (const CVertexArray& border : surface->m_borderRows) {
            if (border.GetSize() > 0)
                rows.push_back(RowText(border));
        }
    }
    return rows;
}

// The load of a stream cut short against the load of the whole stream.
void ExpectWholePartsOf(const ScanObjectList& cut, const ScanObjectList& whole,
                        const LoadOutcome& outcome, Cut expected) {
    ASSERT_LE(cut.size(), whole.size());
    EXPECT_EQ(outcome.surfaceToMesh != nullptr, expected == Cut::LoadsMeshed);
    for (size_t i = 0; i < cut.size(); ++i) {
        // A stream cut before its names carries none.
        cut[i]->SetName(whole[i]->GetName());
        cut[i]->SetGroupName(whole[i]->GetGroupName());
        const bool last = i + 1 == cut.size();
        if (!last || (expected == Cut::Loads && AsSurface(cut[i].get()))) {
            // Objects before the cut, and a surface read up to its facets, are whole.
            EXPECT_EQ(Describe(*cut[i]), Describe(*whole[i])) << "object " << i;
            continue;
        }
        // The object the cut falls in holds whole rows, in order; a line or
        // point scan's last row may hold the first of its points only.
        const std::vector<std::string> rows = ScanRows(*cut[i]);
        const std::vector<std::string> written = RowsAsWritten(*whole[i]);
        ASSERT_LE(rows.size(), written.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r + 1 == rows.size() && !AsSurface(cut[i].get()))
                EXPECT_EQ(written[r].compare(0, rows[r].size(), rows[r]), 0) << "object " << i;
            else
                EXPECT_EQ(rows[r], written[r]) << "object " << i << " row " << r;
        }
        if (expected == Cut::LoadsMeshed) {
            ASSERT_EQ(outcome.surfaceToMesh, cut[i].get());
            EXPECT_EQ(outcome.surfaceToMesh->m_facets.GetSize(), 0);
            EXPECT_EQ(outcome.surfaceToMesh->m_ridges.GetSize(), 0);
        }
    }
}

// The small document saved as a stream of the variant and version.
std::string SmallDocumentStream(BOOL binary, int version = STREAM_CURRENT_VERSION) {
    const ScanObjectList document = SmallDocument();
    SaveOptions options;
    options.binary = binary;
    options.version = version;
    return SaveStream(Pointers(document), SampleSettings(), options);
}

// Loads every cut of bytes and compares it with what expected says, which
// must hold every outcome; named gives, per cut, how many objects the names
// read whole name.
void LoadEveryCut(const std::string& bytes, const std::vector<Cut>& expected,
                  const std::vector<size_t>& named) {
    ScanObjectList whole;
    ScanStreamSettings settings;
    const LoadOutcome wholeOutcome = LoadStream(bytes, whole, settings);
    EXPECT_TRUE(wholeOutcome.result);
    EXPECT_FALSE(wholeOutcome.endedEarly);
    std::map<Cut, int> seen;
    for (size_t length = 1; length <= bytes.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        const Cut cut = expected[length];
        ++seen[cut];
        ScanObjectList objects;
        ScanStreamSettings read;
        const LoadOutcome outcome = LoadStream(bytes.substr(0, length), objects, read);
        if (cut == Cut::Refused) {
            EXPECT_TRUE(outcome.threw);
            EXPECT_FALSE(outcome.result);
            continue;
        }
        if (outcome.threw || !outcome.result) {
            ADD_FAILURE() << "refused (cause " << outcome.cause << ")";
            continue;
        }
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_EQ(outcome.endedEarly, cut != Cut::Whole);
        EXPECT_EQ(outcome.needsDefaultNames, cut != Cut::Whole);
        // The objects the names read whole reach carry them; the others none.
        for (size_t i = 0; i < objects.size(); ++i) {
            const bool isNamed = i < named[length];
            EXPECT_STREQ(objects[i]->GetName(), isNamed ? whole[i]->GetName() : "") << i;
            EXPECT_STREQ(objects[i]->GetGroupName(), isNamed ? whole[i]->GetGroupName() : "") << i;
        }
        ExpectWholePartsOf(objects, whole, outcome, cut);
        if (cut == Cut::Whole) {
            EXPECT_EQ(objects.size(), whole.size());
        }
    }
    for (Cut cut : {Cut::Refused, Cut::Loads, Cut::LoadsMeshed, Cut::Whole})
        EXPECT_GT(seen.count(cut), 0u);
}

// The outcome of each cut length of a text stream, from its lines.
std::vector<Cut> TextCuts(const std::string& text) {
    enum class At { Preamble, TopLevel, Header, Block, Names };
    enum class Section { None, Vertices, Faces };
    std::vector<Cut> cuts(text.size() + 1, Cut::Refused);
    At at = At::Preamble;
    int preambleLines = 0;
    bool headerSeen = false;
    bool surface = false;     // the open block is a surface's
    bool objectMade = false;  // its coordinate systems were read
    bool facetsWhole = false; // its facet block was read
    Section section = Section::None;
    size_t complete = 0; // cuts of this length or more hold every line before
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end - start);
        line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
        // A cut that leaves this line without its end (a lone CR ends it).
        Cut partial = Cut::Refused;
        if (at == At::Header || at == At::Names || (at == At::TopLevel && headerSeen))
            partial = Cut::Loads;
        else if (at == At::Block)
            partial = surface && objectMade && !facetsWhole ? Cut::LoadsMeshed : Cut::Loads;
        std::fill(cuts.begin() + static_cast<std::ptrdiff_t>(complete),
                  cuts.begin() + static_cast<std::ptrdiff_t>(end + 1), partial);
        complete = end + 1;
        // The line read whole.
        if (at == At::Preamble) {
            if (++preambleLines == 3)
                at = At::TopLevel;
        } else if (at == At::TopLevel) {
            if (line == "Header{") {
                at = At::Header;
                headerSeen = true;
            } else if (line == "Name{") {
                at = At::Names;
            } else {
                at = At::Block;
                surface = line == "RectScan{";
                objectMade = facetsWhole = false;
                section = Section::None;
            }
        } else if (at == At::Header) {
            if (line == "}")
                at = At::TopLevel;
        } else if (at == At::Block) {
            if (!objectMade) {
                objectMade = true; // the CoordSys line
            } else if (line == "Vertices{") {
                section = Section::Vertices;
            } else if (line == "Faces{") {
                section = Section::Faces;
            } else if (line == "}") {
                facetsWhole = facetsWhole || section == Section::Faces;
                if (section == Section::None)
                    at = At::TopLevel;
                section = Section::None;
            }
        }
        start = end + 2;
    }
    // The names' closing line read whole: the stream is.
    std::fill(cuts.begin() + static_cast<std::ptrdiff_t>(complete), cuts.end(), Cut::Whole);
    return cuts;
}

// The four characters of the tag at a position of a binary stream (the file
// holds them in reverse order).
std::string TagAt(const std::string& bytes, size_t at) {
    std::string tag = bytes.substr(at, 4);
    std::reverse(tag.begin(), tag.end());
    return tag;
}

// Bytes of the values after each tag of a header or an object block.
const std::map<std::string, size_t> VALUE_BYTES = {
    {"RCLR", 12}, {"FCLR", 12}, {"BCLR", 12}, {"BCL1", 12}, {"CCLR", 64}, {"EROT", 24},
    {"OROT", 24}, {"MACH", 16}, {"FIVR", 4},  {"TRMS", 4},  {"CDSS", 8},  {"RESO", 12},
    {"HDCP", 24}, {"RTAX", 12}, {"RANG", 4},  {"STTL", 4},  {"SCDR", 4},  {"SMSC", 4},
    {"SZUP", 4},  {"ZUPP", 8},  {"PICH", 8},  {"AREA", 24}, {"TIME", 4},  {"KIND", 4},
};

// The outcome of each cut length of a binary stream (version 310), from its
// items: a cut before a tag or inside one ends the data there; a cut inside
// an item's values is refused; a cut inside a vertex block keeps its whole
// rows; a cut inside a facet block drops the block.
std::vector<Cut> BinaryCuts(const std::string& bytes) {
    std::vector<Cut> cuts(bytes.size() + 1, Cut::Refused);
    const auto mark = [&](size_t from, size_t to, Cut cut) {
        std::fill(cuts.begin() + static_cast<std::ptrdiff_t>(from),
                  cuts.begin() + static_cast<std::ptrdiff_t>(to), cut);
    };
    // Identification, variant, zero byte, mark and version: refused.
    size_t at = bytes.find("BINARY\r\n") + 9 + 4 + 8;
    bool headerSeen = false;
    while (at < bytes.size()) {
        const std::string tag = TagAt(bytes, at);
        mark(at, at + 4, headerSeen ? Cut::Loads : Cut::Refused);
        at += 4;
        if (tag == "HDR{") {
            headerSeen = true;
            for (;;) {
                const std::string item = TagAt(bytes, at);
                mark(at, at + 4, Cut::Loads);
                at += 4;
                if (item == "}HDR")
                    break;
                at += VALUE_BYTES.at(item); // refused inside the values
            }
        } else if (tag == "NAME") {
            mark(at, bytes.size(), Cut::Loads);
            at = bytes.size();
        } else {
            const bool surface = tag == "RSC{";
            bool facetsWhole = false;
            mark(at, at + 4, Cut::Loads); // the coordinate-system tag: no object yet
            at += 4 + VALUE_BYTES.at("CDSS");
            for (;;) {
                const std::string item = TagAt(bytes, at);
                const Cut ending = surface && !facetsWhole ? Cut::LoadsMeshed : Cut::Loads;
                mark(at, at + 4, ending);
                at += 4;
                if (item == "}RSC")
                    break;
                if (item == "VRT{") {
                    const size_t end = bytes.find(std::string("TRV}"), at) + 4;
                    mark(at, end, ending); // its whole rows load
                    at = end;
                } else if (item == "FCE{") {
                    const size_t end = bytes.find(std::string("ECF}"), at) + 4;
                    mark(at, end, Cut::LoadsMeshed);
                    at = end;
                    facetsWhole = true;
                } else {
                    at += VALUE_BYTES.at(item);
                }
            }
        }
    }
    cuts[bytes.size()] = Cut::Whole;
    return cuts;
}

// Per cut length of a text stream, the objects named by the name pairs
// whose group line is whole (a lone CR ends a line).
std::vector<size_t> TextNamesRead(const std::string& text) {
    std::vector<size_t> named(text.size() + 1, 0);
    size_t pairs = 0;
    for (size_t at = text.find("GroupName="); at != std::string::npos;
         at = text.find("GroupName=", at + 1)) {
        const size_t whole = text.find('\r', at) + 1;
        std::fill(named.begin() + static_cast<std::ptrdiff_t>(whole), named.end(), ++pairs);
    }
    return named;
}

// Per cut length of a binary stream, the objects named by the name pairs
// read whole: after the NAME tag a count word, then per pair a length byte
// and the name's characters, a length byte and the group's.
std::vector<size_t> BinaryNamesRead(const std::string& bytes) {
    std::vector<size_t> named(bytes.size() + 1, 0);
    size_t at = bytes.rfind("EMAN") + 4 + 4;
    size_t pairs = 0;
    while (at < bytes.size()) {
        for (int text = 0; text < 2; ++text)
            at += 1 + static_cast<unsigned char>(bytes[at]);
        std::fill(named.begin() + static_cast<std::ptrdiff_t>(at), named.end(), ++pairs);
    }
    return named;
}

TEST(CutStream, EveryCutOfATextStreamLoadsItsWholePartsAndTheNamesReadWhole) {
    const std::string text = SmallDocumentStream(FALSE);
    const std::vector<Cut> cuts = TextCuts(text);
    const std::vector<size_t> named = TextNamesRead(text);
    // Spot checks of the walkers: inside the first facet block, and in the names.
    EXPECT_EQ(cuts[text.find("\t\t3,0,1,2\r\n")], Cut::LoadsMeshed);
    EXPECT_EQ(cuts[text.find("\tObjName=")], Cut::Loads);
    EXPECT_EQ(cuts[text.find("Name{")], Cut::Loads);
    EXPECT_EQ(named[text.find("\tObjName=", text.find("\tObjName=") + 1)], 1u);
    EXPECT_EQ(named.back(), SmallDocument().size());
    LoadEveryCut(text, cuts, named);
}

TEST(CutStream, EveryCutOfABinaryStreamLoadsItsWholePartsOrIsRefusedInsideAValue) {
    const std::string bytes = SmallDocumentStream(TRUE);
    const std::vector<Cut> cuts = BinaryCuts(bytes);
    const std::vector<size_t> named = BinaryNamesRead(bytes);
    // Spot checks of the walker: a vertex record, a facet record, a tag.
    const size_t vertices = bytes.find("{TRV");
    const size_t facets = bytes.find("{ECF");
    EXPECT_EQ(cuts[vertices + 4 + 4 + 4 + 2], Cut::LoadsMeshed);
    EXPECT_EQ(cuts[facets + 4 + 4 + 2], Cut::LoadsMeshed);
    EXPECT_EQ(cuts[bytes.find("{CSL") + 1], Cut::Loads);
    // In the names: inside the count word, and inside the first group.
    const size_t names = bytes.rfind("EMAN");
    EXPECT_EQ(cuts[names + 6], Cut::Loads);
    const size_t firstGroup = names + 8 + 1 + static_cast<unsigned char>(bytes[names + 8]);
    EXPECT_EQ(named[firstGroup + 1], 0u);
    EXPECT_EQ(named.back(), SmallDocument().size());
    LoadEveryCut(bytes, cuts, named);
}

TEST(CutStream, WhatAWholeStreamEndsWithDependsOnWhereItComesFrom) {
    const std::string text = SmallDocumentStream(FALSE);
    const std::string bytes = SmallDocumentStream(TRUE);
    const std::string textObjects = text.substr(0, text.find("Name{"));
    const std::string binaryObjects = bytes.substr(0, bytes.rfind("EMAN"));
    const std::string text309 = SmallDocumentStream(FALSE, 309);
    ASSERT_EQ(text309.find("Name{"), std::string::npos);
    const std::string endMark = "DNEB";
    struct Case {
        const char* what;
        std::string bytes;
        StreamSource source;
        bool endedEarly;
    };
    const Case cases[] = {
        {"text file with names", text, StreamSource::File, false},
        {"text file without its names", textObjects, StreamSource::File, true},
        {"text file of version 309, which has none", text309, StreamSource::File, false},
        {"scan log, which has none", textObjects, StreamSource::ScanLog, false},
        {"binary file with names", bytes, StreamSource::File, false},
        {"binary file without its names", binaryObjects, StreamSource::File, true},
        {"project stream with its end mark", bytes + endMark, StreamSource::Project, false},
        {"project stream without its end mark", bytes, StreamSource::Project, true},
        {"project stream without names or end mark", binaryObjects, StreamSource::Project, true},
    };
    for (const Case& c : cases) {
        ScanObjectList objects;
        ScanStreamSettings settings;
        const LoadOutcome outcome = LoadStream(c.bytes, objects, settings, c.source);
        ASSERT_TRUE(outcome.result) << c.what;
        EXPECT_EQ(outcome.endedEarly, c.endedEarly) << c.what;
        EXPECT_EQ(objects.size(), SmallDocument().size()) << c.what;
        EXPECT_EQ(outcome.surfaceToMesh, nullptr) << c.what;
    }
    // Data after the end mark is not read: it belongs to the project.
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome =
        LoadStream(bytes + endMark + "more", objects, settings, StreamSource::Project);
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.endedEarly);
}

} // namespace
