// Tooltips over rectangles of a window: the tip of the rectangle under the
// resting mouse, none outside the rectangles or while inactive, and the
// rectangles and texts changed after they were added.
#include "UiTestSupport.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <string>

namespace {

class ToolTipTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dialog.SetTemplate(ParsedTemplate("dialog 0 0 200 120\n"
                                          "style WS_POPUP|WS_CAPTION\n"
                                          "control button 30 150 90 40 14 WS_CHILD|WS_VISIBLE "
                                          "\"Press\"\n"));
        ASSERT_TRUE(dialog.Create(0));
        dialog.ShowWindow(SW_SHOW);
        ASSERT_TRUE(tips.Create(&dialog));
    }
    void TearDown() override { QToolTip::hideText(); }

    // The mouse rests at pos of the window: the text of the tip shown, "" for
    // none. (Qt hides a tip after a delay: a marker tip shows whether another
    // replaced it.)
    std::string RestAt(CWnd* window, QPoint pos) {
        QWidget* widget = ui::WidgetOf(window);
        const QString marker = "<no tip>";
        QToolTip::showText(widget->mapToGlobal(pos), marker, widget);
        QHelpEvent rest(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &rest);
        return QToolTip::text() == marker ? std::string() : QToolTip::text().toStdString();
    }

    CDialog dialog;
    CToolTipCtrl tips;
};

TEST_F(ToolTipTest, TheRectangleUnderTheMouseGivesTheTip) {
    const CRect area(10, 10, 60, 40);
    const CRect handle(55, 35, 65, 45); // overlaps the area's corner; added later, found first
    ASSERT_TRUE(tips.AddTool(&dialog, "Move Printable Area", &area, 1));
    ASSERT_TRUE(tips.AddTool(&dialog, "Resize Printable Area", &handle, 2));
    CWnd* button = dialog.GetDlgItem(30);
    ASSERT_TRUE(tips.AddTool(button, "Whole button"));
    EXPECT_EQ(tips.GetToolCount(), 3);

    struct Case {
        QPoint pos;
        const char* tip;
    };
    for (const Case& c :
         {Case{{20, 20}, "Move Printable Area"}, Case{{10, 10}, "Move Printable Area"},
          Case{{59, 39}, "Move Printable Area"}, Case{{62, 42}, "Resize Printable Area"},
          Case{{60, 20}, ""}, Case{{5, 5}, ""}}) {
        EXPECT_EQ(RestAt(&dialog, c.pos), c.tip) << c.pos.x() << "," << c.pos.y();
    }
    EXPECT_EQ(RestAt(button, QPoint(3, 3)), "Whole button");

    // The rectangles follow the picture; texts change in place.
    const CRect moved(100, 10, 140, 30);
    tips.SetToolRect(&dialog, 1, &moved);
    tips.UpdateTipText("Moved", &dialog, 1);
    EXPECT_EQ(RestAt(&dialog, QPoint(20, 20)), "");
    EXPECT_EQ(RestAt(&dialog, QPoint(120, 20)), "Moved");

    tips.Activate(FALSE);
    EXPECT_EQ(RestAt(&dialog, QPoint(120, 20)), "");
    tips.Activate(TRUE);
    tips.DelTool(&dialog, 1);
    EXPECT_EQ(RestAt(&dialog, QPoint(120, 20)), "");
    EXPECT_EQ(tips.GetToolCount(), 2);
}

TEST_F(ToolTipTest, TextsComeFromTheStringTable) {
    const CRect area(0, 0, 50, 50);
    ASSERT_TRUE(tips.AddTool(&dialog, 5001u, &area, 7)); // "Show grid" in the test strings
    EXPECT_EQ(RestAt(&dialog, QPoint(25, 25)), "Show grid");
    EXPECT_FALSE(tips.AddTool(&dialog, 59999u, &area, 8)); // no such string
}

TEST_F(ToolTipTest, AToolOfAWindowGoneShowsNothing) {
    auto* other = new CDialog;
    other->SetTemplate(ParsedTemplate("dialog 0 0 50 50\nstyle WS_POPUP\n"));
    ASSERT_TRUE(other->Create(0));
    ASSERT_TRUE(tips.AddTool(other, "gone"));
    other->DestroyWindow();
    delete other;
    QApplication::processEvents(); // the widget is deleted
    const CRect area(0, 0, 10, 10);
    EXPECT_TRUE(tips.AddTool(&dialog, "still works", &area, 3));
    EXPECT_EQ(RestAt(&dialog, QPoint(5, 5)), "still works");
}

} // namespace
