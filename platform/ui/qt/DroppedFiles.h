// Layer-internal: a drop of files on a frame turned into WM_DROPFILES. The
// frame's widget accepts drags that carry local files while its window asks
// for them, and sends the message with a handle to the paths when they drop.
#pragma once

#include "platform/ui/windows/DropFiles.h"

#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QWidget;

struct DropFilesTag {
    std::vector<std::string> paths;
};

namespace ui {

const std::vector<std::string>& DroppedPaths(HDROP hDrop);
// The frame's widget takes the drag when it carries at least one local file.
void AcceptFileDrag(QDragEnterEvent* event);
// Sends WM_DROPFILES to the widget's window with the dropped local files.
void DeliverFileDrop(QWidget* widget, QDropEvent* event);

} // namespace ui
