/*
 * The plain buffer list draws nothing and answers TRUE. It colours polygons buffer by buffer,
 * skipping hidden buffers and those without an index array. Each polygon is shaded from the view
 * direction and lights, or given the material colour, and then receives the diffuse alpha as its
 * opacity.
 */
#include "viewengine/buffers/VertexBufferPtrArray.h"

#include "viewengine/engine/DrawThreadCtrl.h"

#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/VertexBuffer.h"

BOOL CGLViewVertexBufferPtrArray::Draw(CDrawThreadCtrl* /*ctrl*/, CDC* /*dc*/,
                                       IGLViewScreen* /*screen*/, COLORREF /*background*/) {
    return TRUE;
}

BOOL CGLViewVertexBufferPtrArray::ApplyShading(BOOL shade, const float viewDir[3],
                                               const tagGLVIEW_LIGHTS* lights, int renderMode,
                                               const CDrawThreadCtrl* ctrl) {
    for (int b = 0; b < GetSize(); ++b) {
        IGLViewVertexBuffer* buffer = GetAt(b);
        CGLViewIndexArray* polygons = buffer->GetIndexArray();
        if (!buffer->IsVisible() || polygons == nullptr) {
            continue;
        }
        const tagGLVIEW_MATERIAL* material = buffer->GetMaterialPtr();
        // The flat colour is worked out once per buffer, not once per polygon.
        const COLORREF flat = GLViewMaterialColour(material);
        for (int i = 0; i < polygons->GetCount(); ++i) {
            // Polygons coloured before an abort keep their new colours; the rest keep their old
            // ones.
            if (ctrl != nullptr && IsAbortedEvery(ctrl, i)) {
                return FALSE;
            }
            CGLViewIndex* polygon = polygons->GetAt(i);
            if (shade) {
                polygon->Shade(viewDir, material, lights, renderMode);
            } else {
                polygon->SetColour(flat);
            }
            // Opacity is set in both modes, and it is always the diffuse alpha of the buffer's
            // material.
            polygon->SetOpacity(material->diffuse[3]);
        }
    }
    return TRUE;
}
