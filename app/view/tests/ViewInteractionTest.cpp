// The main view's mouse and keyboard on the offscreen window: rotate drags
// and their wrap, the arrow keys' limits, the temporary modes of held keys,
// the rubber bands' selections, the right button that ends selecting, and
// the mode and display commands.
#include "ViewTestSupport.h"

#include "app/shell/CommandTable.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/ui/qt/WindowAccess.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int GRID = 21;   // points per line and lines
constexpr int PITCH = 100; // steps between points

// Every test starts from the program opened on one meshed plane, with the view's widget kept as
// the target of synthetic events; Shift is tracked here so every press and release carries it.
class ViewInteraction : public ViewTest {
protected:
    // OpenProgram must come first, because AddPlane needs the document it opens and the widget can
    // only be found once the view exists.
    void SetUp() override {
        ViewTest::SetUp();
        OpenProgram();
        AddPlane();
        m_pWidget = ui::WidgetOf(View());
        ASSERT_NE(m_pWidget, nullptr);
    }

    // A meshed flat plane scan of GRID x GRID points, shown and fitted.
    void AddPlane() {
        static const float NO_ROTATION[3] = {0.0f, 0.0f, 0.0f};
        auto surface = std::make_unique<C3DRectObject>();
        surface->Reset();
        tagSCAN_AREA* area = surface->GetAreaParam();
        area->x1 = area->y1 = 0;
        // With GRID 21 and PITCH 100, the area runs from 0 to 2000 on both axes, exactly covering
        // the points written below.
        area->x2 = area->y2 = (GRID - 1) * PITCH;
        area->nPitchX = area->nPitchY = PITCH;
        area->nLineMode = 3;
        std::vector<tagSCAN_POINT> line(GRID);
        for (int r = 0; r < GRID; ++r) {
            for (int i = 0; i < GRID; ++i) {
                // Point i of line r lies at x = i * PITCH, y = r * PITCH, with zero height, so
                // point (3, 3) is at (300, 300).
                line[static_cast<size_t>(i)] = tagSCAN_POINT{i * PITCH, r * PITCH, 0, 1};
            }
            // Each call adds one line of GRID points; the size is given in bytes.
            surface->AddScanData(line.data(), static_cast<int>(line.size() * sizeof(line[0])),
                                 FALSE, nullptr);
        }
        surface->UpdateWorldCoords(NO_ROTATION);
        surface->CreatePolyMesh(FALSE, nullptr, nullptr);
        // The raw pointer is taken before release hands ownership to the document's object list,
        // so the fixture can still read the grid.
        m_pSurface = surface.get();
        Doc()->m_pObjects->Add(surface.release());
        // Pumping after the initial update lets the view show and fit the plane, which PixelOf
        // relies on.
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_INITIAL);
        Pump();
    }

    // Looks straight down on the plane, so that its grid lines up with the
    // pixel rows and columns, and projects it again.
    void TopView() {
        View()->SetCameraAngles(0.0f, 0.0f, 0.0f);
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_REDRAW);
        Pump();
    }

    // Every vertex of the plane, row by row.
    std::vector<CVertex*> Vertices() const {
        std::vector<CVertex*> out;
        for (INT_PTR r = 0; r < m_pSurface->m_grid.GetSize(); ++r) {
            CVertexArray& row = *m_pSurface->m_grid[r];
            for (INT_PTR i = 0; i < row.GetSize(); ++i) {
                out.push_back(&row.ElementAt(i));
            }
        }
        return out;
    }
    int SelectedCount() const {
        int n = 0;
        for (const CVertex* v : Vertices()) {
            n += v->IsSelected() ? 1 : 0;
        }
        return n;
    }
    // The pixel of the vertex at point i of line r.
    QPoint PixelOf(int i, int r) const {
        const CVertex& v = m_pSurface->m_grid[r]->ElementAt(i);
        const POINT* p = v.m_pViewVertex->GetPixel(0);
        return QPoint(p->x, p->y);
    }
    std::vector<float> Angles() const {
        float x = 0, y = 0, z = 0;
        View()->GetCameraAngles(&x, &y, &z);
        return {x, y, z};
    }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // The current Shift state goes with every press and release, so a band dragged while Shift
        // is held is an adding one.
        QTest::mousePress(m_pWidget, button, Modifiers(), at);
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(m_pWidget, button, Modifiers(), at);
    }
    void MoveTo(QPoint at) { QTest::mouseMove(m_pWidget, at); }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    void DoubleClick(QPoint at) { QTest::mouseDClick(m_pWidget, Qt::LeftButton, Modifiers(), at); }
    // A key pressed (optionally as an auto-repeat) or released.
    void Key(Qt::Key key, bool down, bool autoRepeat = false) {
        // The flag changes before the event is built, so a Shift press already carries
        // ShiftModifier and its release carries none.
        if (key == Qt::Key_Shift) {
            m_bShift = down;
        }
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Modifiers(), QString(),
                        autoRepeat);
        QApplication::sendEvent(m_pWidget, &event);
    }
    void Tap(Qt::Key key) {
        Key(key, true);
        Key(key, false);
    }
    Qt::KeyboardModifiers Modifiers() const {
        return m_bShift ? Qt::ShiftModifier : Qt::NoModifier;
    }

    QWidget* m_pWidget = nullptr;
    C3DRectObject* m_pSurface = nullptr;
    bool m_bShift = false;
};

TEST_F(ViewInteraction, ADragOfEightHundredPixelsWrapsZOnceToMinusForty) {
    // X starts at 10 and Y at 0, so the expected angles show that a purely horizontal drag of 800
    // pixels changes only Z.
    View()->SetCameraAngles(10.0f, 0.0f, 0.0f);
    ASSERT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_ROTATE);
    Press(QPoint(20, 200));
    MoveTo(QPoint(820, 200));
    EXPECT_EQ(Angles(), (std::vector<float>{10.0f, 0.0f, -40.0f}));
    Release(QPoint(820, 200));
    EXPECT_EQ(Doc()->m_pObjects->m_eyeRot[2], -40.0f); // what a saved file keeps
}

TEST_F(ViewInteraction, UpStopsAtOneEightyAndDownAtMinusNinety) {
    // From 178, one Up reaches 180 and a second Up shows that the limit holds; from -87, two Downs
    // must stop at -90 rather than pass it.
    View()->SetCameraAngles(178.0f, 0.0f, 0.0f);
    Tap(Qt::Key_Up);
    EXPECT_EQ(Angles()[0], 180.0f);
    Tap(Qt::Key_Up);
    EXPECT_EQ(Angles()[0], 180.0f);
    View()->SetCameraAngles(-87.0f, 0.0f, 0.0f);
    Tap(Qt::Key_Down);
    Tap(Qt::Key_Down);
    EXPECT_EQ(Angles()[0], -90.0f);
}

TEST_F(ViewInteraction, HeldKeysMakeTemporaryModesAndRepeatsChangeNothing) {
    Key(Qt::Key_Space, true);
    EXPECT_EQ(View()->m_nKeyMode, CSkavoView::KEY_MODE_ROTATE);
    Key(Qt::Key_Control, true, /*autoRepeat*/ true); // a repeat is not a new press
    EXPECT_EQ(View()->m_nKeyMode, CSkavoView::KEY_MODE_ROTATE);
    Key(Qt::Key_A, true); // any other key ends the temporary mode
    EXPECT_EQ(View()->m_nKeyMode, CSkavoView::KEY_MODE_NONE);
    Key(Qt::Key_A, false);
    Key(Qt::Key_Space, false);
    Key(Qt::Key_Control, true);
    EXPECT_EQ(View()->m_nKeyMode, CSkavoView::KEY_MODE_MOVE);
    Key(Qt::Key_Control, false);
    EXPECT_EQ(View()->m_nKeyMode, CSkavoView::KEY_MODE_NONE);
}

TEST_F(ViewInteraction, ShiftAddsAnEllipseToTheSelection) {
    Command(ID_SELECT_ELLIPSE);
    ASSERT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_SELECT);
    ASSERT_EQ(View()->GetSelectMode(), CSkavoView::SELECT_MODE_ELLIPSE);
    const QPoint a = PixelOf(3, 3), b = PixelOf(15, 15);
    // Bands reach 12 pixels to either side of a grid point's pixel, well inside the plane, so each
    // band is expected to catch as many vertices as the first.
    const QPoint box(12, 12);
    Drag(a - box, a + box);
    const int first = SelectedCount();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(m_pSurface->m_grid[3]->ElementAt(3).IsSelected());

    Key(Qt::Key_Shift, true);
    Drag(b - box, b + box);
    Key(Qt::Key_Shift, false);
    EXPECT_TRUE(m_pSurface->m_grid[3]->ElementAt(3).IsSelected());
    EXPECT_TRUE(m_pSurface->m_grid[15]->ElementAt(15).IsSelected());
    EXPECT_EQ(SelectedCount(), 2 * first);

    Drag(b - box, b + box); // without Shift a band replaces the selection
    EXPECT_FALSE(m_pSurface->m_grid[3]->ElementAt(3).IsSelected());
    EXPECT_EQ(SelectedCount(), first);
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_SELECT);
    EXPECT_EQ(View()->GetSelectMode(), CSkavoView::SELECT_MODE_ELLIPSE);
}

TEST_F(ViewInteraction, ShiftZoomsInScanAreaMode) {
    View()->SetSelectMode(CSkavoView::SELECT_MODE_AREA);
    IGLViewScreen* screen = View()->GetDevice()->GetScreenCtrl()->GetActiveScreen();
    float before[16];
    screen->GetProjectionMatrix(before);
    Key(Qt::Key_Shift, true);
    // With Shift held, a press in scan-area mode hands the mouse to zoom and clears the select
    // mode while the drag lasts.
    Press(QPoint(300, 200));
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_ZOOM);
    EXPECT_EQ(View()->GetSelectMode(), CSkavoView::SELECT_MODE_NONE);
    // The upward move of 80 pixels does the zooming; the projection matrix compared below shows
    // that it took effect.
    MoveTo(QPoint(300, 120));
    Release(QPoint(300, 120));
    Key(Qt::Key_Shift, false);
    float after[16];
    screen->GetProjectionMatrix(after);
    EXPECT_NE(std::vector<float>(before, before + 16), std::vector<float>(after, after + 16));
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_SELECT); // given back
    EXPECT_EQ(View()->GetSelectMode(), CSkavoView::SELECT_MODE_AREA);
}

TEST_F(ViewInteraction, AClickWithoutADragClearsTheSelection) {
    // The top view lines the grid up with the screen, so a screen-aligned rectangle holds whole
    // rows and columns of points.
    TopView();
    Command(ID_SELECT_RECT);
    Drag(PixelOf(2, 2) - QPoint(3, 3), PixelOf(6, 6) + QPoint(3, 3));
    EXPECT_GT(SelectedCount(), 0);
    EXPECT_TRUE(m_pSurface->m_grid[4]->ElementAt(4).IsSelected());
    // A press and a release at one spot, with no move between them, make the click that is
    // expected to empty the selection.
    Press(PixelOf(10, 10));
    Release(PixelOf(10, 10));
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(ViewInteraction, APolygonOfFewerThanThreePointsSelectsNothing) {
    TopView();
    Command(ID_SELECT_RECT);
    Drag(PixelOf(2, 2) - QPoint(3, 3), PixelOf(6, 6) + QPoint(3, 3));
    ASSERT_GT(SelectedCount(), 0);
    Command(ID_SELECT_POLYGON); // a mode change clears the selection
    EXPECT_EQ(SelectedCount(), 0);

    // Three corners around points 10..12 of lines 10..12, closed by a double click.
    const QPoint p = PixelOf(10, 10), q = PixelOf(12, 12);
    const std::vector<QPoint> corners{p - QPoint(3, 3), QPoint(q.x() + 3, p.y() - 3),
                                      QPoint(q.x() + 3, q.y() + 3), QPoint(p.x() - 3, q.y() + 3)};
    for (const QPoint& c : corners) {
        MoveTo(c);
        Press(c);
        Release(c);
    }
    DoubleClick(corners.back());
    const int selected = SelectedCount();
    EXPECT_GT(selected, 0);
    EXPECT_TRUE(m_pSurface->m_grid[11]->ElementAt(11).IsSelected());
    EXPECT_FALSE(m_pSurface->m_grid[0]->ElementAt(0).IsSelected());

    Key(Qt::Key_Shift, true); // a polygon that would add to the selection
    const QPoint far = PixelOf(18, 18);
    MoveTo(far);
    Press(far);
    Release(far);
    MoveTo(far + QPoint(20, 0));
    Press(far + QPoint(20, 0));
    Release(far + QPoint(20, 0));
    DoubleClick(far + QPoint(20, 0)); // two points: nothing added, nothing lost
    EXPECT_EQ(SelectedCount(), selected);

    // Shift is still held, so this single-point polygon is also an adding one, yet it is expected
    // to clear everything.
    MoveTo(far);
    Press(far);
    Release(far);
    DoubleClick(far); // one point: the selection is cleared
    Key(Qt::Key_Shift, false);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(ViewInteraction, ARightClickInSelectModeReturnsToRotateMode) {
    // SCOPED_TRACE labels any failure with the command's id; each round starts from the rotate
    // mode that the previous right click left.
    for (UINT command : {ID_SELECT_RECT, ID_SELECT_ELLIPSE, ID_SELECT_POLYGON}) {
        SCOPED_TRACE(command);
        Command(command);
        ASSERT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_SELECT);
        Press(QPoint(100, 100), Qt::RightButton);
        Release(QPoint(100, 100), Qt::RightButton);
        EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_ROTATE);
        EXPECT_EQ(View()->GetSelectMode(), CSkavoView::SELECT_MODE_NONE);
        // The polygon tool is expected to be gone too, whichever select mode was active.
        EXPECT_EQ(View()->m_pPolyTool, nullptr);
    }
}

TEST_F(ViewInteraction, ModeCommandsSwitchModesAndTheDisplayModeOnlyWhenItChanges) {
    Command(ID_MOVE_VIEW);
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_MOVE);
    Command(ID_ZOOM_VIEW);
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_ZOOM);
    EXPECT_EQ(View()->m_nPrevMouseMode, CSkavoView::MOUSE_MODE_MOVE);
    Command(ID_ROTATE_VIEW);
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_ROTATE);

    // Pumping first lets any pending redraw finish, so a redraw request seen below can only come
    // from the display commands.
    Pump();
    ASSERT_FALSE(View()->IsRedrawNeeded());
    Command(ID_VIEW_WIRE_FRAME); // the mode already shown
    EXPECT_FALSE(View()->IsRedrawNeeded());
    Command(ID_VIEW_HIDE_LINES);
    EXPECT_TRUE(View()->IsRedrawNeeded());
    EXPECT_EQ(View()->GetDisplayMode(), 2);
    m_host.m_pref.m_bRendBackFace = FALSE;
    Command(ID_VIEW_RENDERING);
    EXPECT_EQ(View()->GetDisplayMode(), 4);
}

} // namespace

namespace {

// With SKAVO_ARTIFACT_DIR set, pictures of the window with each rubber band
// half drawn and with a finished selection, for a person to look at.
TEST_F(ViewInteraction, PicturesOfTheBandsForALook) {
    const char* folder = std::getenv("SKAVO_ARTIFACT_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "no SKAVO_ARTIFACT_DIR";
    }
    // Each picture forces a redraw and waits for it to be drawn, then grabs the whole top-level
    // window into view-<name>.png.
    const auto save = [&](const char* name) {
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_REDRAW);
        EXPECT_TRUE(WaitUntilDrawn()) << name;
        const QString path = QString(folder) + "/view-" + name + ".png";
        EXPECT_TRUE(m_pWidget->window()->grab().save(path)) << path.toStdString();
    };
    const QPoint a = PixelOf(4, 4), b = PixelOf(14, 12);
    Command(ID_SELECT_RECT);
    // A finished rectangle selection comes first, then a second band that is pressed and moved but
    // not released, so the picture shows both at once.
    Drag(a, b);
    Press(PixelOf(8, 14));
    MoveTo(PixelOf(18, 18));
    save("rectangle");
    Release(PixelOf(18, 18));
    Command(ID_SELECT_ELLIPSE);
    Press(a);
    MoveTo(b);
    save("ellipse");
    Release(b);
    Command(ID_SELECT_POLYGON);
    // Three corners are clicked and the pointer is moved to a fourth without a double click, so
    // the polygon is pictured still open.
    for (const QPoint& p : {PixelOf(2, 10), PixelOf(10, 2), PixelOf(18, 10)}) {
        MoveTo(p);
        Press(p);
        Release(p);
    }
    MoveTo(PixelOf(10, 18));
    save("polygon");
}

} // namespace
