// Reading of the binary variant ("BINARY") of the scan-data stream.
#include "document/stream/StreamFacetReader.h"
#include "document/stream/StreamObjects.h"
#include "document/stream/StreamRowReader.h"
#include "document/stream/StreamTags.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "model/objects/ObjectFields.h"
#include "model/objects/RectObject.h"
#include "platform/core/Exceptions.h"

#include <bit>
#include <cstring>

namespace {

// Versions up to this one store the two rotations as floats.
constexpr int LAST_FLOAT_ROTATION_VERSION = 301;
// Exactly this many raw bytes follow the MACH tag, with no length word and no terminator of their
// own.
constexpr int MACHINE_FIELD_BYTES = 16;
// A vertex record: its marker and three coordinates.
constexpr int BINARY_VERTEX_BYTES = 16;

// Only the low 8 bits of each word reach the colour: a word of 300 gives 44, and a word of 255
// stays 255.
COLORREF ColorOfWords(const int32_t (&rgb)[3]) {
    return RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2]));
}

} // namespace

// The end of the data inside the word throws CArchiveException* (endOfFile) instead of returning a
// value.
int32_t CVekFileIO::ReadWord() {
    int32_t value = 0;
    m_pFile->ReadWords(&value, 1);
    return value;
}

void CVekFileIO::ReadWords(int32_t* values, int count) {
    m_pFile->ReadWords(values, count);
}

// Above version 301 each value is two words, low half first, whose 64 bits form a double that is
// narrowed to float; otherwise one word's bits are the float. rotation changes only after all
// three values were read, so a throw at the end of the data leaves it as it was.
void CVekFileIO::ReadRotation(float (&rotation)[3]) {
    float values[3];
    for (float& value : values) {
        if (m_nVersion > LAST_FLOAT_ROTATION_VERSION) {
            const auto low = static_cast<uint32_t>(ReadWord());
            const auto high = static_cast<uint32_t>(ReadWord());
            value = static_cast<float>(
                std::bit_cast<double>(static_cast<uint64_t>(low) | (uint64_t{high} << 32)));
        } else {
            value = std::bit_cast<float>(ReadWord());
        }
    }
    std::memcpy(rotation, values, sizeof values);
}

// Returns FALSE when the first word is not MARK, or on a cancel. A wrong second word, an unknown
// top-level tag, a missing CDSS tag, a coordinate pair no class takes or a missing header throws
// the malformed-stream exception.
BOOL CVekFileIO::ReadBinary() {
    m_pFile->GetChar(); // the zero byte after the variant line
    if (ReadWord() != stream_tag::MARK)
        return FALSE;
    if (ReadWord() != stream_tag::VERS)
        ThrowMalformedStream();
    m_nVersion = ReadWord();
    bool headerSeen = false;
    bool namesSeen = false;
    bool endMarkSeen = false;
    // Tags until the end of the data; a tag cut short is dropped.
    int32_t tag = 0;
    // Stops at BEND, leaving any later bytes unread, or at the end of the data, which may follow
    // any top-level tag without marking the stream.
    while (!endMarkSeen && ReadTagOrEnd(tag, true)) {
        if (!AdvanceReadProgress())
            return FALSE;
        StreamBlock block;
        switch (tag) {
        case stream_tag::BEND:
            endMarkSeen = true;
            continue;
        case stream_tag::HDR_OPEN:
            if (!ReadBinaryHeader())
                return FALSE;
            headerSeen = true;
            continue;
        case stream_tag::NAME:
            namesSeen = ReadBinaryNames();
            continue;
        case stream_tag::RSC_OPEN:
            block = StreamBlock::Surface;
            break;
        case stream_tag::LSC_OPEN:
            block = StreamBlock::Line;
            break;
        case stream_tag::PSC_OPEN:
            block = StreamBlock::Point;
            break;
        default:
            ThrowMalformedStream();
        }
        // A block cut before its coordinate systems holds nothing.
        int32_t cdss = 0;
        // When the data ends right after the opening tag, the stream is marked as ended early and
        // the loop stops without an object.
        if (!ReadTagOrEnd(cdss, false))
            break;
        if (cdss != stream_tag::CDSS)
            ThrowMalformedStream();
        int32_t coordSys[2];
        // A cut pair is not caught here: the endOfFile exception leaves ReadBinary, and Load drops
        // every object read so far.
        ReadWords(coordSys, 2);
        // A surface block takes 0/0 (plane) or a circumferential axis (rotary);
        // no class takes any other pair.
        std::unique_ptr<C3DObject> object =
            NewStreamObject(*m_pFactory, block, coordSys[0], coordSys[1]);
        if (!object)
            ThrowMalformedStream();
        if (!ReadBinaryObject(object.get()))
            return FALSE;
        if (!FinishLoadedObject(std::move(object)))
            return FALSE;
    }
    if (!headerSeen)
        ThrowMalformedStream();
    NoteStreamEnd(namesSeen, endMarkSeen);
    return TRUE;
}

// Returns TRUE at HDR_CLOSE or when the data ends between items, and FALSE only on a cancel. An
// item cut inside its values throws, and an unknown tag is malformed here, unlike inside a block.
BOOL CVekFileIO::ReadBinaryHeader() {
    ScanStreamSettings& s = m_settings;
    for (;;) {
        // The end of the data ends the header; an item cut inside its values
        // makes the stream malformed.
        int32_t tag = 0;
        if (!ReadTagOrEnd(tag, false))
            return TRUE;
        if (!AdvanceReadProgress())
            return FALSE;
        int32_t rgb[3];
        switch (tag) {
        case stream_tag::HDR_CLOSE:
            return TRUE;
        case stream_tag::RCLR:
            ReadWords(rgb, 3);
            s.faceColor = ColorOfWords(rgb);
            break;
        case stream_tag::FCLR:
            ReadWords(rgb, 3);
            s.foreColor = ColorOfWords(rgb);
            break;
        case stream_tag::BCLR:
            ReadWords(rgb, 3);
            // BCLR sets both background colours, so backColor1 follows backColor unless a later
            // BCL1 overrides it; the writer emits BCL1 only from STREAM_NAMES_VERSION on.
            s.backColor = s.backColor1 = ColorOfWords(rgb);
            break;
        case stream_tag::BCL1:
            ReadWords(rgb, 3);
            s.backColor1 = ColorOfWords(rgb);
            break;
        case stream_tag::CCLR:
            // One word is read per entry of customColors: the count comes from the array's size
            // and is not stored in the stream.
            for (COLORREF& color : s.customColors)
                color = static_cast<COLORREF>(ReadWord());
            break;
        case stream_tag::EROT:
            ReadRotation(s.eyeRot);
            break;
        case stream_tag::OROT:
            ReadRotation(s.objRot);
            break;
        case stream_tag::MACH: {
            // The buffer is one byte longer than the field and zeroed, so a name that fills all 16
            // bytes is still terminated; a shorter name ends at its first zero byte.
            char field[MACHINE_FIELD_BYTES + 1] = {};
            if (!m_pFile->Read(field, MACHINE_FIELD_BYTES))
                AfxThrowArchiveException(CArchiveException::endOfFile);
            s.machineName = field;
            break;
        }
        case stream_tag::FIVR:
            s.firmVersion = ReadWord();
            break;
        case stream_tag::TRMS:
            s.triangleMesh = ReadWord();
            break;
        default:
            ThrowMalformedStream();
        }
    }
}

// Returns TRUE at any of the three close tags, whatever the block's kind, or at the end of the
// data, and FALSE only on a cancel. A second vertex block, vertices after facets, or facets in a
// non-surface block are malformed.
BOOL CVekFileIO::ReadBinaryObject(C3DObject* object) {
    tagSCAN_HEADER& h = object->m_header;
    tagSCAN_AREA none{};
    // An object without area parameters reads the area items into a local throwaway, so their
    // words are still consumed.
    tagSCAN_AREA& a = object->GetAreaParam() ? *object->GetAreaParam() : none;
    bool verticesRead = false;
    bool facesRead = false;
    for (;;) {
        // The end of the data ends the block with what was read.
        int32_t tag = 0;
        if (!ReadTagOrEnd(tag, false)) {
            // A surface cut before its facet block loses any facets and ridges it had and is
            // remembered as the surface to mesh.
            if (!facesRead && AsSurface(object))
                DropFacetsOfCutSurface(object);
            return TRUE;
        }
        if (!AdvanceReadProgress())
            return FALSE;
        int32_t w[6];
        switch (tag) {
        case stream_tag::RSC_CLOSE:
        case stream_tag::LSC_CLOSE:
        case stream_tag::PSC_CLOSE:
            return TRUE;
        case stream_tag::RESO:
            ReadWords(h.Resolution, 3);
            break;
        case stream_tag::HDCP:
            ReadWords(h.HardClip, 6);
            break;
        case stream_tag::RTAX:
            ReadWords(w, 3);
            // RTAX carries the axis, its resolution and the surface index; RANG sets the same
            // surface index alone, so whichever comes later wins.
            h.nRotateAxis = w[0];
            h.nAxisRotReso = w[1];
            a.nSurfaceIndex = w[2];
            break;
        case stream_tag::RANG:
            a.nSurfaceIndex = ReadWord();
            break;
        case stream_tag::STTL:
            h.SensToTargetLength = ReadWord();
            break;
        case stream_tag::SCDR:
            a.bDraft = ReadWord();
            break;
        case stream_tag::SMSC:
            h.SmartScan = ReadWord();
            break;
        case stream_tag::SZUP:
            h.SetZUpper = ReadWord();
            break;
        case stream_tag::ZUPP:
            ReadWords(h.ZUpperPoint, 2);
            break;
        case stream_tag::PICH:
            ReadWords(w, 2);
            a.nPitchX = w[0];
            a.nPitchY = w[1];
            break;
        case stream_tag::AREA:
            ReadWords(w, 6);
            SetStreamArea(*object, {w[0], w[1], w[2], w[3], w[4], w[5]});
            break;
        case stream_tag::TIME:
            object->m_nScanTime = ReadWord();
            break;
        case stream_tag::KIND:
            object->m_nKind = ReadWord();
            if (AsSurface(object) && object->GetKind() == OBJECT_KIND_POLYMESH)
                return TRUE;
            break;
        case stream_tag::VRT_OPEN: {
            // One vertex block, before any facets refer to it.
            if (verticesRead || facesRead)
                ThrowMalformedStream();
            verticesRead = true;
            VECTORF direction;
            object->UpdateScanDirection(&direction, m_settings.objRot);
            if (!ReadBinaryVertices(object))
                return FALSE;
            break;
        }
        case stream_tag::FCE_OPEN: {
            if (facesRead || !AsSurface(object))
                ThrowMalformedStream();
            facesRead = true;
            BOOL read = TRUE;
            // UnlessDataEnds is false when the data ended inside the facets; a cancel inside shows
            // instead as read being FALSE.
            if (!UnlessDataEnds([&] { read = ReadBinaryFaces(object); })) {
                // Cut inside the block: the surface keeps its vertices only.
                DropFacetsOfCutSurface(object);
                return TRUE;
            }
            if (!read)
                return FALSE;
            break;
        }
        default:
            break; // an unknown word is skipped on its own
        }
    }
}

// After the announced count, a ROW_MARKER word starts a row, and any other word is a vertex marker
// followed by three coordinates, valid unless the marker is INVALID_VERTEX. Returns FALSE only on
// a cancel; a vertex before the first row is malformed.
BOOL CVekFileIO::ReadBinaryVertices(C3DObject* object) {
    int32_t announced = 0;
    if (!UnlessDataEnds([&] { announced = ReadWord(); }))
        return TRUE; // cut before its first row
    RefreshWorkCoordSys(object->m_header);
    // The announced count is capped by the bytes left: 1,000,000 announced with 1,600 bytes left
    // gives 100, and a negative count gives 0.
    CStreamRowReader rows(*object, PlausibleVertexCount(announced, BINARY_VERTEX_BYTES));
    BOOL result = TRUE;
    // Records until }VRT; the data may end anywhere in them (a record cut
    // short is dropped).
    const bool closed = UnlessDataEnds([&] {
        for (;;) {
            const int32_t marker = ReadWord();
            if (marker == stream_tag::VRT_CLOSE)
                return;
            if (!AdvanceReadProgress()) {
                result = FALSE;
                return;
            }
            if (marker == stream_tag::ROW_MARKER) {
                rows.StartRow();
                continue;
            }
            int32_t xyz[3];
            ReadWords(xyz, 3);
            if (!rows.HasRow())
                ThrowMalformedStream();
            rows.AddVertex(xyz[0], xyz[1], xyz[2], marker != stream_tag::INVALID_VERTEX);
        }
    });
    if (!result)
        return FALSE;
    if (closed)
        rows.Finish();
    else
        FinishCutVertices(rows, object, rows.VerticesRead() == announced);
    return TRUE;
}

// The first word is the announced facet count. After it, COLR and a colour word set the colour of
// the facets that follow, and each facet is its corner count, 3 or 4, followed by that many vertex
// numbers. Any other count is malformed; FALSE comes only on a cancel.
BOOL CVekFileIO::ReadBinaryFaces(C3DObject* object) {
    CStreamFacetReader facets(*AsSurface(object), ReadWord());
    for (;;) {
        const int32_t word = ReadWord();
        if (word == stream_tag::FCE_CLOSE)
            break;
        if (!AdvanceReadProgress())
            return FALSE;
        if (word == stream_tag::COLR) {
            facets.SetColor(ReadWord());
            continue;
        }
        if (word != 3 && word != 4)
            ThrowMalformedStream();
        int32_t corners[FACET_MAX_CORNERS];
        ReadWords(corners, word);
        facets.AddFacet(word, corners);
    }
    facets.Finish();
    return TRUE;
}

bool CVekFileIO::ReadBinaryNames() {
    // The data may end anywhere in the section: the pairs read whole keep
    // their names, and the rest of the objects are named by default.
    int32_t count = 0;
    if (!UnlessDataEnds([&] { count = ReadWord(); }))
        return false;
    // Only as many pairs as there are objects to name.
    const auto objects = static_cast<int32_t>(LoadedCount());
    if (count > objects)
        count = objects;
    for (int32_t i = 0; i < count; ++i) {
        char name[256];
        char group[256];
        const bool whole = UnlessDataEnds([&] {
            // Each text is a length byte (0..255) followed by that many bytes; each 256-byte
            // buffer holds 255 characters plus the terminator.
            for (char* text : {name, group}) {
                const int length = m_pFile->GetChar();
                if (!m_pFile->Read(text, static_cast<UINT>(length)))
                    AfxThrowArchiveException(CArchiveException::endOfFile);
                text[length] = '\0';
            }
        });
        if (!whole)
            return false;
        // An object is named only once both of its texts were read, so a pair cut between name and
        // group leaves it default-named.
        NameLoaded(static_cast<size_t>(i), name, group);
    }
    return true;
}
