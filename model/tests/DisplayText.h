// A display's buffers as text, so that two displays of the same objects (one
// kept up line by line, one built whole) can be compared: each buffer's type,
// flags and material alphas, each display vertex's position and the scan
// vertex it shows (which must point back at it), each polygon's corners by
// buffer position and the facet it shows.
#pragma once

#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/Index.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/engine/Records.h"

#include <string>

inline std::string DisplayedVertexText(const CVertex& v) {
    return std::to_string(v.m_ptRaw.x) + "," + std::to_string(v.m_ptRaw.y) + "," +
           std::to_string(v.m_ptRaw.z) + "#" + std::to_string(v.m_nNumber);
}

inline std::string DisplayText(IGLViewVertexBufferCtrl& ctrl) {
    std::string text;
    for (IGLViewVertexBuffer** it = ctrl.Begin(); it != ctrl.End(); ++it) {
        IGLViewVertexBuffer* b = *it;
        tagGLVIEW_MATERIAL material{};
        b->GetMaterial(&material);
        text += "buffer " + std::to_string(b->GetType()) + " a" + std::to_string(!!b->IsActive()) +
                " v" + std::to_string(!!b->IsVisible()) + " alpha";
        for (const float* rgba : {material.colour, material.diffuse, material.specular,
                                  material.ambient, material.emission}) {
            text += " " + std::to_string(rgba[3]);
        }
        text += "\n";
        IGLViewVertexArray* vertices = b->GetVertexArray();
        for (int i = 0; i < vertices->GetCount(); ++i) {
            CGLViewVertex* view = vertices->GetAt(i);
            const float* p = view->GetPosition();
            const auto* v = static_cast<const CVertex*>(view->GetUserData());
            text += " v" + std::to_string(view->GetIndex()) + " " + std::to_string(p[0]) + " " +
                    std::to_string(p[1]) + " " + std::to_string(p[2]) + " " +
                    DisplayedVertexText(*v) + (v->m_pViewVertex == view ? "" : " UNLINKED") + "\n";
        }
        CGLViewIndexArray* indices = b->GetIndexArray();
        for (int i = 0; i < indices->GetCount(); ++i) {
            CGLViewIndex* index = indices->GetAt(i);
            text += " p";
            for (int k = 0; k < index->Count(); ++k) {
                text += " " + std::to_string(index->VertexAt(k)->GetIndex());
            }
            if (const auto* facet = static_cast<const CFacet*>(index->GetUserData())) {
                text += " f" + std::to_string(facet->m_nNumber);
            }
            text += "\n";
        }
    }
    return text;
}
