/*
 * Measures push buttons with the widget's own style, so a button's width can be fitted to its
 * label. The functions give the label's width with its margins, the width of the contents
 * rectangle, and from the two the whole button width the label needs.
 */
#include "platform/ui/qt/ButtonMetrics.h"

#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace ui {

namespace {

QStyleOptionButton OptionOf(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    option.text = button.text();
    return option;
}

} // namespace

int PushButtonLabelWidth(const QAbstractButton& button) {
    const QStyleOptionButton option = OptionOf(button);
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    return button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width() + 2 * margin;
}

int PushButtonContentsWidth(const QAbstractButton& button) {
    const QStyleOptionButton option = OptionOf(button);
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

int PushButtonWidthForLabel(const QAbstractButton& button) {
    // The frame width is the button's width less its contents. For example, a 75-pixel button with
    // 65-pixel contents and a label that needs 50 needs 60.
    return PushButtonLabelWidth(button) + button.width() - PushButtonContentsWidth(button);
}

} // namespace ui
