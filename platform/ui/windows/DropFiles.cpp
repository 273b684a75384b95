// The list behind a drop handle and its reading.
#include "platform/ui/windows/DropFiles.h"

#include "platform/ui/qt/DroppedFiles.h"

#include <algorithm>
#include <cstring>

UINT DragQueryFile(HDROP hDrop, UINT index, LPTSTR buffer, UINT size) {
    if (hDrop == nullptr) {
        return 0;
    }
    const std::vector<std::string>& paths = ui::DroppedPaths(hDrop);
    if (index == 0xFFFFFFFF) {
        return static_cast<UINT>(paths.size());
    }
    if (index >= paths.size()) {
        return 0;
    }
    const std::string& path = paths[index];
    // Without a buffer, or with size 0, only the length is reported.
    if (buffer != nullptr && size > 0) {
        // At most size - 1 bytes are copied, leaving room for the zero: a 10-byte path with size 5
        // copies 4 bytes and still returns 10.
        const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
        std::memcpy(buffer, path.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<UINT>(path.size());
}
