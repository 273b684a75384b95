// Dragged files offered to a frame and delivered as WM_DROPFILES.
#include "platform/ui/qt/DroppedFiles.h"

#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/Wnd.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace ui {

namespace {

std::vector<std::string> LocalFilesOf(const QMimeData* data) {
    std::vector<std::string> paths;
    // No mime data or no URLs gives an empty list; non-local URLs are skipped below.
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile().toStdString());
        }
    }
    return paths;
}

} // namespace

const std::vector<std::string>& DroppedPaths(HDROP hDrop) {
    // hDrop points at the DropFilesTag sent by DeliverFileDrop, and the reference lives only as
    // long as that tag.
    return hDrop->paths;
}

void AcceptFileDrag(QDragEnterEvent* event) {
    if (!LocalFilesOf(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void DeliverFileDrop(QWidget* widget, QDropEvent* event) {
    // The tag lives on this stack frame, so its handle is valid only until this function returns;
    // a handler must copy the paths it keeps.
    DropFilesTag drop{LocalFilesOf(event->mimeData())};
    const HWND hWnd = HandleOfWidget(widget);
    // Without local files or a window, the drop is left unaccepted.
    if (drop.paths.empty() || hWnd == nullptr) {
        return;
    }
    event->acceptProposedAction();
    ::SendMessage(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
}

} // namespace ui
