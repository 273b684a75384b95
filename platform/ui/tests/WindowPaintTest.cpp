// Painting in every window kind: plain windows, child windows, dialogs and
// controls draw on the same kind of surface through paint and client DCs; a
// dialog paints under its controls, and pictures and frames let its painting
// (and its mouse input) through.
#include "UiTestSupport.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Wnd.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <vector>

namespace {

class PaintingWnd : public CWnd {
public:
    int paints = 0;

protected:
    void OnPaint() override {
        ++paints;
        CPaintDC dc(this);
        CBrush brush(RGB(0, 0, 255));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
        dc.SelectObject(&brush);
        dc.SelectObject(&pen);
        dc.Rectangle(10, 10, 20, 20);
    }
};

class WindowPaintTest : public UiTest {};

TEST_F(WindowPaintTest, PaintAndClientDcDrawingShowInTheWindow) {
    PaintingWnd wnd;
    ASSERT_TRUE(wnd.Create("paint", WS_VISIBLE, CRect(0, 0, 60, 40), nullptr));
    ui::WidgetOf(&wnd)->grab(); // first paint (erases, then OnPaint)
    // A client DC outside painting (e.g. a rubber band) also reaches the window.
    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->SetPixel(40, 30, RGB(255, 0, 0));
    wnd.ReleaseDC(dc);
    const QImage shot = ui::WidgetOf(&wnd)->grab().toImage();
    EXPECT_GE(wnd.paints, 1);
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(40, 30), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(25, 25), ui::WidgetOf(&wnd)->palette().color(QPalette::Window));
}

} // namespace

namespace {

// The colour the window's top-level widget shows at a point of the window.
QColor ShownAt(CWnd& wnd, int x, int y) {
    QWidget* widget = ui::WidgetOf(&wnd);
    QWidget* top = widget->window();
    const QImage shot = top->grab().toImage();
    return shot.pixelColor(widget->mapTo(top, QPoint(x, y)));
}

constexpr int IDC_PICTURE = 20;
constexpr int IDC_NOTIFYING = 21;
constexpr int IDC_CUSTOM = 22;

// A dialog that paints its picture control's area blue, as the scan-area
// dialogs draw their previews over a picture control.
class PreviewDialog : public CDialog {
public:
    PreviewDialog() {
        SetTemplate(ParsedTemplate(
            "dialog 0 0 160 100\n"
            "style WS_POPUP|WS_CAPTION\n"
            "control static 20 10 10 80 60 WS_CHILD|WS_VISIBLE|SS_BLACKFRAME\n"
            "control static 21 100 10 40 20 WS_CHILD|WS_VISIBLE|SS_BLACKFRAME|SS_NOTIFY\n"
            "control custom 22 100 50 40 20 WS_CHILD|WS_VISIBLE\n"));
    }

    CRect PictureRect() {
        CRect rect;
        GetDlgItem(IDC_PICTURE)->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    }

    int paints = 0;
    std::vector<CPoint> clicks;

protected:
    void OnPaint() override {
        ++paints;
        CPaintDC dc(this);
        CRect picture = PictureRect();
        dc.FillSolidRect(&picture, RGB(0, 0, 255));
    }
    void OnLButtonDown(UINT, CPoint point) override { clicks.push_back(point); }
};

class DialogPaintTest : public UiTest {};

TEST_F(DialogPaintTest, DialogPaintsUnderItsPictureWhichLetsTheMouseThrough) {
    PreviewDialog dialog;
    ASSERT_TRUE(dialog.Create(0));
    dialog.ShowWindow(SW_SHOW);
    const CRect picture = dialog.PictureRect();
    const CPoint centre = picture.CenterPoint();
    EXPECT_EQ(ShownAt(dialog, centre.x, centre.y), QColor(0, 0, 255));
    EXPECT_GE(dialog.paints, 1);
    // The frame draws itself over the dialog's painting.
    EXPECT_EQ(ShownAt(dialog, picture.left, centre.y), QColor(0, 0, 0));

    // A click on the picture is the dialog's, at the dialog's coordinates.
    QWidget* widget = ui::WidgetOf(&dialog);
    ClickAt(widget, QPoint(centre.x, centre.y));
    ASSERT_EQ(dialog.clicks.size(), 1u);
    EXPECT_EQ(dialog.clicks[0], centre);
    // A static with SS_NOTIFY keeps its clicks.
    CRect notifying;
    dialog.GetDlgItem(IDC_NOTIFYING)->GetWindowRect(&notifying);
    dialog.ScreenToClient(&notifying);
    ClickAt(widget, QPoint(notifying.CenterPoint().x, notifying.CenterPoint().y));
    EXPECT_EQ(dialog.clicks.size(), 1u);

    // A client DC on the dialog draws too (rubber bands over the preview).
    CClientDC dc(&dialog);
    dc.SetROP2(R2_XORPEN);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    dc.SelectObject(&white);
    dc.MoveTo(centre.x, centre.y);
    dc.LineTo(centre.x + 5, centre.y);
    EXPECT_EQ(ShownAt(dialog, centre.x + 1, centre.y), QColor(255, 255, 0));
}

TEST_F(DialogPaintTest, ClientDcsDrawInEveryWindowKind) {
    CWnd topLevel;
    ASSERT_TRUE(topLevel.Create("top", WS_VISIBLE, CRect(0, 0, 80, 60), nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 20, 60, 50), &topLevel, 5));
    PreviewDialog dialog;
    ASSERT_TRUE(dialog.Create(0));
    dialog.ShowWindow(SW_SHOW);
    const struct {
        const char* kind;
        CWnd* wnd;
    } kinds[] = {
        {"top-level window", &topLevel},
        {"child window", &child},
        {"dialog", &dialog},
        {"picture control", dialog.GetDlgItem(IDC_PICTURE)},
        {"custom control", dialog.GetDlgItem(IDC_CUSTOM)},
    };
    for (const auto& k : kinds) {
        ASSERT_NE(k.wnd, nullptr) << k.kind;
        ShownAt(*k.wnd, 0, 0); // painted once
        CClientDC dc(k.wnd);
        dc.FillSolidRect(4, 4, 3, 3, RGB(0, 160, 0));
        EXPECT_EQ(ShownAt(*k.wnd, 5, 5), QColor(0, 160, 0)) << k.kind;
    }
}

// Paints the whole client area in the colour of the moment.
class ColourWnd : public CWnd {
public:
    COLORREF colour = RGB(255, 255, 255);
    int paints = 0;

protected:
    void OnPaint() override {
        ++paints;
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, colour);
    }
};

TEST_F(DialogPaintTest, RepaintAsksForWmPaintOnlyWhereInvalid) {
    ColourWnd wnd;
    ASSERT_TRUE(wnd.Create("w", WS_VISIBLE, CRect(0, 0, 60, 40), nullptr));
    ShownAt(wnd, 0, 0);
    const int painted = wnd.paints;
    ASSERT_GE(painted, 1);

    // An XOR line through a client DC stays when the widget repaints: the
    // window is not asked to paint again (that would wipe the line).
    CClientDC dc(&wnd);
    dc.SetROP2(R2_XORPEN);
    CPen black(PS_SOLID, 1, RGB(255, 255, 255));
    dc.SelectObject(&black);
    dc.MoveTo(0, 30);
    dc.LineTo(60, 30);
    EXPECT_EQ(ShownAt(wnd, 50, 30), QColor(0, 0, 0));
    EXPECT_EQ(wnd.paints, painted);

    // Invalidating a part paints that part only: the paint DC is clipped to it.
    wnd.colour = RGB(255, 0, 0);
    const CRect part(10, 10, 20, 20);
    wnd.InvalidateRect(&part, FALSE);
    EXPECT_EQ(ShownAt(wnd, 15, 15), QColor(255, 0, 0));
    EXPECT_EQ(ShownAt(wnd, 30, 15), QColor(255, 255, 255));
    EXPECT_EQ(ShownAt(wnd, 50, 30), QColor(0, 0, 0));
    EXPECT_EQ(wnd.paints, painted + 1);
}

} // namespace
