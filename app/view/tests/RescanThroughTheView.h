// Rescans picked with the mouse on the offscreen view of a whole scan (the
// real driver library on the simulated machine): the pixels of the scanned
// vertices, the left button pressed, dragged and released on them, the
// scan-area mode left with the right button.
#pragma once

#include "ScanEndToEndFixture.h"

#include "app/selection/Select.h"
#include "model/mesh/Vertex.h"
#include "model/objects/3DObject.h"
#include "platform/ui/qt/WindowAccess.h"
#include "viewengine/buffers/GLViewVertex.h"

#include <QPoint>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

class RescanThroughTheView : public ScanEndToEndFixture {
protected:
    // Where the object's vertex of the raw position is drawn now.
    static QPoint PixelOfRaw(const C3DObject& object, int x, int y) {
        for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
            const CVertexArray& row = *object.m_grid[r];
            for (INT_PTR i = 0; i < row.GetSize(); ++i) {
                const CVertex& v = row.GetAt(i);
                if (v.m_ptRaw.x == x && v.m_ptRaw.y == y && v.m_pViewVertex != nullptr) {
                    const POINT* p = v.m_pViewVertex->GetPixel(0);
                    return QPoint(p->x, p->y);
                }
            }
        }
        ADD_FAILURE() << "no vertex at " << x << ", " << y;
        return QPoint();
    }
    // The left button pressed on one vertex, dragged to the other, released.
    void DragOverRaw(const C3DObject& object, int x1, int y1, int x2, int y2) {
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_REDRAW);
        Pump();
        const QPoint from = PixelOfRaw(object, x1, y1);
        const QPoint to = PixelOfRaw(object, x2, y2);
        ASSERT_NE(from, to);
        Drag(from, to);
    }
    // The left button pressed, moved over the middle to the end, released.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(Widget(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Widget(), (from + to) / 2);
        QTest::mouseMove(Widget(), to);
        QTest::mouseRelease(Widget(), Qt::LeftButton, Qt::NoModifier, to);
        Pump();
    }
    // The first angle from `from` on at which the vertex of the height is
    // the one a press on its pixel picks; -1 when there is none.
    int PickableAngle(const C3DObject& object, int height, int from) {
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_REDRAW);
        Pump();
        CSelect probe(View()->GetDevice());
        for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
            const CVertexArray& row = *object.m_grid[r];
            for (INT_PTR i = 0; i < row.GetSize(); ++i) {
                const CVertex& v = row.GetAt(i);
                if (v.m_ptRaw.y != height || v.m_ptRaw.x < from || v.m_pViewVertex == nullptr) {
                    continue;
                }
                const POINT* p = v.m_pViewVertex->GetPixel(0);
                if (probe.PickVertex(p->x, p->y) == &v) {
                    return v.m_ptRaw.x;
                }
            }
        }
        return -1;
    }
    // Out of the scan-area mode with the right button, as a user leaves it
    // before Edit > Undo (which takes back picks while in it).
    void LeaveAreaMode() {
        QTest::mouseClick(Widget(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        Pump();
    }
    QWidget* Widget() const { return ui::WidgetOf(View()); }
};
