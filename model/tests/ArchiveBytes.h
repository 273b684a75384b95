// Archives over memory for the model tests: store into bytes, load from bytes
// and report the archive error, read and patch int32 values in place.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

inline std::vector<BYTE> Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const BYTE* data = file.GetData();
    return std::vector<BYTE>(data, data + file.GetLength());
}

// Loads the bytes (named apart from the meshing library's Load, which test
// files of one unity unit may see too); returns the archive exception's cause, 1000 for another
// framework exception, or -1 when none was raised.
inline int LoadBytes(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        read(ar);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException* e) {
        e->Delete();
        return 1000;
    }
    return -1;
}

inline int32_t IntAt(const std::vector<BYTE>& bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

inline double DoubleAt(const std::vector<BYTE>& bytes, size_t offset) {
    double v;
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

inline void PutInt(std::vector<BYTE>& bytes, size_t offset, int32_t v) {
    std::memcpy(bytes.data() + offset, &v, 4);
}
