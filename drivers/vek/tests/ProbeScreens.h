// The family previews with their area objects open to the tests: each
// screen makes probes, whose vertex lists the tests read, and tells the
// texts of the ruler labels it drew.
#pragma once

#include "drivers/vek/AreaObject3DPlanarH.h"
#include "drivers/vek/AreaObject3DRotaryH.h"
#include "drivers/vek/ViewScreen3DPlanarH.h"
#include "drivers/vek/ViewScreen3DRotaryH.h"

#include <string>
#include <vector>

namespace preview3d {

class CPlanarProbe : public CAreaObject3DPlanarH {
public:
    using CAreaObject3DPlanarH::CAreaObject3DPlanarH;
    // Lists 0 to 5 (2 is the outline).
    const CVertexArray* List(int i) const {
        const CVertexArray* lists[] = {m_pTableVerts,       m_pAreaVerts,       m_pOutlineVerts,
                                       m_pTableBottomVerts, m_pAreaBottomVerts, m_pTurntableVerts};
        return lists[i];
    }
};

class CRotaryProbe : public CAreaObject3DRotaryH {
public:
    using CAreaObject3DRotaryH::CAreaObject3DRotaryH;
    const CVertexArray* Table() const { return m_pTableVerts; }
    const CVertexArray* Arcs() const { return m_pAreaVerts; }
};

template <class Screen, class Probe> class CProbeScreen : public Screen {
public:
    using Screen::Screen;
    CAreaObjectBase* CreateAreaObject() override {
        return new Probe(this->m_pDlg, this->GetTransform(), this->m_pModeInfo);
    }
    Probe* Area(int i) const { return dynamic_cast<Probe*>(this->Area3D(i)); }
    int Height() const { return this->m_rcView.Height(); }
    int Width() const { return this->m_rcView.Width(); }
    POINT Project(float x, float y, float z) const {
        const float p[3] = {x, y, z};
        return this->ProjectModel(p);
    }

    // The texts of the labels of the ruler drawn last, along the ruler.
    std::vector<std::string> RulerTexts() const {
        std::vector<std::string> texts;
        for (const RulerLabel& label : this->GetRulerLayout().labels) {
            texts.push_back(label.text);
        }
        return texts;
    }
};

using CPlanarScreen = CProbeScreen<CViewScreen3DPlanarH, CPlanarProbe>;
using CRotaryScreen = CProbeScreen<CViewScreen3DRotaryH, CRotaryProbe>;

} // namespace preview3d
