/*
 * Paints a group box in the dialog-template style. CaptionRect puts the caption one average
 * character width in from the left, at the top. FrameRect starts the frame half a line down, so
 * its top line runs through the caption. paintEvent draws the etched frame clipped around the
 * caption, then the text. The box takes no mouse events or focus, so clicks reach the controls
 * inside it.
 */
#include "platform/ui/qt/GroupBoxWidget.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace ui {

GroupBoxWidget::GroupBoxWidget(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

int GroupBoxWidget::Indent() const {
    return fontMetrics().averageCharWidth();
}

int GroupBoxWidget::Gap() const {
    // A third of the average character width, at least 1: a 7-pixel width gives 2.
    return std::max(1, fontMetrics().averageCharWidth() / 3);
}

QRect GroupBoxWidget::CaptionRect() const {
    if (title().isEmpty()) {
        return {};
    }
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, title());
    return QRect(Indent(), 0, text.width() + 2 * Gap(), fontMetrics().height());
}

QRect GroupBoxWidget::FrameRect() const {
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

int GroupBoxWidget::CaptionRoom() const {
    return width() - 2 * Indent();
}

void GroupBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect caption = CaptionRect();
    // An etched frame: a shadow line with a light line inside and below it.
    painter.save();
    // Clipping out the caption rectangle breaks the frame's lines behind the text, and the gap
    // keeps them clear of it.
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(caption)));
    const QRect frame = FrameRect();
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Mid));
    // The light rectangle, one pixel right and down of the shadow one, makes the etched look.
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.restore();
    if (!caption.isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(caption.adjusted(Gap(), 0, -Gap(), 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title());
    }
}

} // namespace ui
