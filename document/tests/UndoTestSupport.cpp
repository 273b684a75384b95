#include "UndoTestSupport.h"

#include "model/tests/SurfaceFixtures.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/TempFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

std::string BaseOf(const TempFolder& folder) {
    return std::filesystem::path(folder.Path("x")).parent_path().string();
}

} // namespace

ScopedUndoTempFolder::ScopedUndoTempFolder() : m_env({{"TMPDIR", BaseOf(m_base).c_str()}}) {}

std::vector<std::string> ScopedUndoTempFolder::UndoFiles() const {
    std::vector<std::string> names;
    CFileFind find;
    BOOL more = find.FindFile((GetCopyTempFolder() + "/SKV*.tmp").c_str());
    while (more) {
        more = find.FindNextFile();
        names.push_back(find.GetFileName());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScopedUndoTempFolder::PathOf(const std::string& name) const {
    return GetCopyTempFolder() + "/" + name;
}

C3DRectObject* NewMeshedSurface(const char* name, int x0, int y0, int nx, int ny, int z) {
    C3DRectObject* surface = GridSurface(x0, y0, nx, ny, 10, z).release();
    surface->SetName(name);
    int pos = 0;
    surface->CreatePolyMesh(FALSE, nullptr, &pos);
    return surface;
}

void AttachSubScan(C3DObjComplex& objects, C3DRectObject* parent, C3DRectObject* child) {
    parent->m_subScans.push_back(child);
    child->m_pParent = parent;
    objects.RebuildHierarchy();
    tagPOINT3D minimum{}, maximum{};
    child->GetRawBounds(&minimum, &maximum, TRUE);
    parent->CutChildArea(CLRect(minimum.x, maximum.x, minimum.y, maximum.y));
}

std::string TreeText(const C3DObjArray& list) {
    C3DObjArray all;
    list.CollectAll(all);
    std::string text;
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        text += (i > 0 ? " " : "") + std::string(all[i]->GetName());
        const auto* surface = dynamic_cast<const C3DRectObject*>(all[i]);
        if (surface != nullptr && surface->m_pParent != nullptr) {
            text += std::string("<") + surface->m_pParent->GetName();
        }
    }
    return text;
}

long long FileSizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<long long>(size);
}

void OverwriteBytes(const std::string& path, long offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
