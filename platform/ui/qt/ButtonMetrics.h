// Layer-internal: the room a push button's label takes. The label keeps the
// style's button margin from the frame on each side: with less, its first
// and last letters read as touching the frame. The program sizes buttons it
// makes by it and the layout check of dialogs demands it of templates.
#pragma once

class QAbstractButton;

namespace ui {

// The width the label needs inside the button's contents rectangle: its text
// (access key underlined) and the style's button margin on each side.
int PushButtonLabelWidth(const QAbstractButton& button);

// The width of the button's contents rectangle (the room for its label): the
// button less its frame.
int PushButtonContentsWidth(const QAbstractButton& button);

// The least width of the whole button that leaves its label the width it
// needs.
int PushButtonWidthForLabel(const QAbstractButton& button);

} // namespace ui
