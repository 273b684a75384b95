// Building and removing the scan-area tools' overlay buffers.
#include "app/selection/ScanAreaOverlay.h"

#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Records.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr float ZERO_TOLERANCE = 0.00001f;
constexpr float HEAD_ANGLE = 30.0f;
constexpr float HEAD_LENGTH = 5.0f;
constexpr float QUARTER_TURN = 1.5707964f;

} // namespace

IGLViewVertexBuffer* FinishOverlay(IGLViewVertexBufferCtrl* pCtrl, IGLViewVertexBuffer* pBuffer,
                                   const OverlayColours& colours, bool bDepthTest) {
    // The material is read first, so any field not set below keeps the buffer's value.
    tagGLVIEW_MATERIAL material;
    pBuffer->GetMaterial(&material);
    std::memcpy(material.colour, colours.colour, sizeof(material.colour));
    // All four other material colours get the same values; OVERLAY_SOLID gives them translucent
    // red {1, 0, 0, 0.2} while its own colour is opaque.
    for (float* other :
         {material.diffuse, material.specular, material.ambient, material.emission}) {
        std::memcpy(other, colours.others, sizeof(colours.others));
    }
    pBuffer->SetMaterial(&material);
    pBuffer->SetPickable(FALSE);
    // When the flag is false the depth test is left as the buffer has it, not switched off.
    if (bDepthTest) {
        pBuffer->SetDepthTest(TRUE);
    }
    // After Insert the device's list owns the buffer; the pointer returned is what RemoveOverlay
    // later takes.
    pCtrl->Insert(pBuffer, nullptr);
    return pBuffer;
}

IGLViewVertexBuffer* InsertOverlay(IGLViewVertexBufferCtrl* pCtrl, int type,
                                   const std::vector<WorldPoint>& vertices,
                                   const std::vector<OverlayIndex>& indices,
                                   const OverlayColours& colours, bool bDepthTest) {
    IGLViewVertexBuffer* buffer = pCtrl->CreateBuffer(type, static_cast<int>(vertices.size()),
                                                      static_cast<int>(indices.size()));
    // Vertex i of the buffer is the world point at i, so the numbers in indices refer to positions
    // in vertices.
    for (size_t i = 0; i < vertices.size(); ++i) {
        buffer->SetVertex(static_cast<int>(i), vertices[i].data(), nullptr);
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        // Each index passes its vertex numbers, their count and its closed flag.
        buffer->SetIndex(static_cast<int>(i), indices[i].vertices.data(),
                         static_cast<int>(indices[i].vertices.size()), indices[i].closed, nullptr);
    }
    return FinishOverlay(pCtrl, buffer, colours, bDepthTest);
}

IGLViewVertexBuffer* InsertArrowOverlay(IGLViewVertexBufferCtrl* pCtrl,
                                        const std::vector<tagGLVIEW_ARROW>& arrows,
                                        const OverlayColours& colours) {
    // Created with no vertices or indices: the arrows come in through MakeArrows instead.
    IGLViewVertexBuffer* buffer = pCtrl->CreateBuffer(GLVIEW_PRIM_SEGMENTS2, 0, 0);
    // The record is a 4-byte size field followed by the arrows; with two arrows the total is 4 + 2
    // * sizeof(tagGLVIEW_ARROW), and that total is what size holds.
    const size_t bytes = 4 + sizeof(tagGLVIEW_ARROW) * arrows.size();
    // int32_t elements give the block 4-byte alignment for the size field; the block is freed when
    // this function returns.
    std::unique_ptr<int32_t[]> block(new int32_t[bytes / 4]);
    auto* record = reinterpret_cast<tagGLVIEW_ARROWS*>(block.get());
    record->size = static_cast<int32_t>(bytes);
    std::memcpy(record->arrows, arrows.data(), sizeof(tagGLVIEW_ARROW) * arrows.size());
    buffer->MakeArrows(record);
    return FinishOverlay(pCtrl, buffer, colours, true);
}

tagGLVIEW_ARROW ScanArrow(const WorldPoint& start, const WorldPoint& end, const WorldPoint& axis) {
    tagGLVIEW_ARROW arrow{};
    // With the head at the start, the arrow points back towards its start.
    arrow.flags = GLVIEW_ARROW_HEAD_START;
    for (int k = 0; k < 3; ++k) {
        arrow.start[k] = start[k];
        arrow.end[k] = end[k];
        arrow.headAxis[k] = axis[k];
    }
    arrow.headAngle = HEAD_ANGLE;
    arrow.headLength = HEAD_LENGTH;
    return arrow;
}

WorldPoint ArrowHeadAxis(const WorldPoint& start, const WorldPoint& end) {
    // d runs from end to start, the way the head points.
    float d[3] = {start[0] - end[0], start[1] - end[1], start[2] - end[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Lengths up to 0.00002 leave d as it is, so a zero-length arrow keeps d = 0 and the result is
    // (0, 0, c), close to zero.
    if (length - ZERO_TOLERANCE > ZERO_TOLERANCE) {
        for (float& v : d) {
            v /= length;
        }
    }
    // QUARTER_TURN is pi / 2 in float precision, so c is about 0 and s about 1.
    const float c = std::cos(QUARTER_TURN);
    const float s = std::sin(QUARTER_TURN);
    // Rotation of the unit z vector about unit d by the quarter turn: cos·z + sin·(d × z) + (1 −
    // cos)(d·z)d; for d = (1, 0, 0) the result is (0, −1, 0).
    return {d[0] * d[2] * (1 - c) + d[1] * s, d[1] * d[2] * (1 - c) - d[0] * s,
            c + d[2] * d[2] * (1 - c)};
}

void RemoveOverlay(IGLViewVertexBufferCtrl* pCtrl, IGLViewVertexBuffer*& pBuffer) {
    // Taking the pointer by reference lets the null below make a second call do nothing.
    if (pBuffer != nullptr) {
        pCtrl->Remove(pBuffer);
        pBuffer = nullptr;
    }
}
