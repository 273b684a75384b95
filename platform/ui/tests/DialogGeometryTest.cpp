// Dialogs built from templates take their geometry from the template: dialog
// units follow the template's font, and a group box's frame lies where the
// template puts it with the caption on its top line.
#include "UiTestSupport.h"

#include "platform/ui/qt/GroupBoxWidget.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <string>

namespace {

class DialogGeometryTest : public UiTest {};

// The template with a dialog of the given size in dialog units and a font.
std::string TemplateText(int width, int height, const char* font) {
    return "dialog 0 0 " + std::to_string(width) + " " + std::to_string(height) + "\nfont " + font +
           "\n";
}

TEST_F(DialogGeometryTest, DialogUnitsFollowTheTemplateFont) {
    // Four units across are one average character of the font, eight down
    // one line: a dialog 4 * 52 units wide holds the alphabet, one 8 * 10
    // units high ten lines.
    const char* fonts[] = {"8 \"DejaVu Sans\"", "10 \"DejaVu Sans\"", "9 \"DejaVu Sans Mono\""};
    for (const char* font : fonts) {
        SCOPED_TRACE(font);
        CDialog dialog;
        dialog.SetTemplate(ParsedTemplate(TemplateText(4 * 52, 8 * 10, font).c_str()));
        ASSERT_TRUE(dialog.Create(0));
        QWidget* widget = ui::WidgetOf(&dialog);
        const QFontMetrics metrics(widget->font());
        const int alphabet =
            metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The average width is rounded to whole pixels: 52 of them differ
        // from the alphabet's width by at most half a pixel each.
        EXPECT_LE(std::abs(widget->width() - alphabet), 26);
        EXPECT_EQ(widget->height(), 10 * metrics.height());
    }
}

TEST_F(DialogGeometryTest, PointSizeIsRoundedToPixelsAsOnA96DpiScreen) {
    const struct {
        const char* font;
        int pixels;
    } cases[] = {{"8 \"DejaVu Sans\"", 11}, {"9 \"DejaVu Sans\"", 12}, {"10 \"DejaVu Sans\"", 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        CDialog dialog;
        dialog.SetTemplate(ParsedTemplate(TemplateText(100, 50, c.font).c_str()));
        ASSERT_TRUE(dialog.Create(0));
        EXPECT_EQ(ui::WidgetOf(&dialog)->font().pixelSize(), c.pixels);
    }
}

TEST_F(DialogGeometryTest, ControlsThatTouchInTheTemplateTouchOnScreen) {
    CDialog dialog;
    dialog.SetTemplate(ParsedTemplate("dialog 0 0 200 60\nfont 8 \"DejaVu Sans\"\n"
                                      "control static 1 7 7 33 9 WS_CHILD|WS_VISIBLE \"a\"\n"
                                      "control static 2 40 7 33 9 WS_CHILD|WS_VISIBLE \"b\"\n"
                                      "control static 3 7 16 33 9 WS_CHILD|WS_VISIBLE \"c\"\n"));
    ASSERT_TRUE(dialog.Create(0));
    const QRect a = ui::WidgetOf(dialog.GetDlgItem(1))->geometry();
    const QRect b = ui::WidgetOf(dialog.GetDlgItem(2))->geometry();
    const QRect c = ui::WidgetOf(dialog.GetDlgItem(3))->geometry();
    EXPECT_EQ(a.right() + 1, b.left());
    EXPECT_EQ(a.bottom() + 1, c.top());
}

// The first row of a column at x, from the top, darker than the background.
int FirstDarkRow(const QImage& image, int x, int background) {
    for (int y = 0; y < image.height(); ++y) {
        if (qGray(image.pixel(x, y)) < background - 40) {
            return y;
        }
    }
    return -1;
}

TEST_F(DialogGeometryTest, GroupBoxCaptionSitsOnTheFramesTopLine) {
    CDialog dialog;
    dialog.SetTemplate(ParsedTemplate(
        "dialog 0 0 160 80\nfont 8 \"DejaVu Sans\"\n"
        "control button -1 7 7 140 60 WS_CHILD|WS_VISIBLE|BS_GROUPBOX \"Scan Area\"\n"
        "control button 10 14 18 60 10 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON \"Fine\"\n"));
    ASSERT_TRUE(dialog.Create(0));
    dialog.ShowWindow(SW_SHOW);
    QWidget* box = ui::WidgetOf(dialog.GetDlgItem(-1));
    QWidget* radio = ui::WidgetOf(dialog.GetDlgItem(10));
    const int lineHeight = QFontMetrics(box->font()).height();
    const QImage image = box->grab().toImage();
    const int background = qGray(image.pixel(box->width() / 2, box->height() / 2));

    // Right of the caption the frame's top line runs through the middle of
    // the caption's line, above the first row of controls.
    const int frameTop = FirstDarkRow(image, box->width() - 12, background);
    EXPECT_NEAR(frameTop, lineHeight / 2, 1);
    EXPECT_LT(box->y() + frameTop, radio->y());
    // Its sides and bottom are at the edges of the template's rectangle.
    EXPECT_NE(FirstDarkRow(image, 0, background), -1);
    EXPECT_LT(qGray(image.pixel(box->width() / 2, box->height() - 2)), background - 40);
    // The caption breaks the frame's top line: no line in the gap before the
    // text, the text inside, the line again after the gap behind it.
    const QRect caption = static_cast<ui::GroupBoxWidget*>(box)->CaptionRect();
    EXPECT_NEAR(caption.center().y(), frameTop, 1);
    EXPECT_GE(qGray(image.pixel(caption.left() + 1, frameTop)), background - 40);
    EXPECT_LT(qGray(image.pixel(caption.right() + 3, frameTop)), background - 40);
    int textPixels = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x) {
            textPixels += qGray(image.pixel(x, y)) < background - 40 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, caption.width());
}

} // namespace
