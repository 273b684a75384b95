// A group box as dialog templates draw it: the frame runs along the edges of
// the control's rectangle, its top line through the middle of the caption's
// line, and the caption sits on that top line near the left end, the frame
// broken behind it. (Qt's own group box lowers the whole frame below its
// title, into the first row of the controls a template puts inside.)
#pragma once

#include <QGroupBox>

namespace ui {

class GroupBoxWidget : public QGroupBox {
public:
    GroupBoxWidget(const QString& title, QWidget* parent);
    // Where the caption is drawn, with the gap around it; empty without a caption.
    QRect CaptionRect() const;
    // The frame: the control's rectangle from the middle of the caption's line down.
    QRect FrameRect() const;
    // The room a caption has: the frame's width less the indent on both sides.
    int CaptionRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Indent() const;
    int Gap() const;
};

} // namespace ui
