// Which widget SetCursor shapes: the one whose window last received mouse input.
#pragma once

class QWidget;

namespace ui {

void SetCursorTarget(QWidget* widget);

} // namespace ui
