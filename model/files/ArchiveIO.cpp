/*
 * Wraps the archive's stream operators for the model's fields. Each read starts from zero and
 * returns what was read, and a negative stored count is refused through the bad-index archive
 * exception.
 */
#include "model/files/ArchiveIO.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"

bool ArchiveIsStoring(const CArchive& ar) {
    return ar.IsStoring() != FALSE;
}

void ArchiveWriteInt(CArchive& ar, int32_t value) {
    ar << value;
}
void ArchiveWriteFloat(CArchive& ar, float value) {
    ar << value;
}
void ArchiveWriteByte(CArchive& ar, BYTE value) {
    ar << value;
}

int32_t ArchiveReadInt(CArchive& ar) {
    LONG value = 0;
    ar >> value;
    return value;
}

float ArchiveReadFloat(CArchive& ar) {
    float value = 0;
    ar >> value;
    return value;
}

BYTE ArchiveReadByte(CArchive& ar) {
    BYTE value = 0;
    ar >> value;
    return value;
}

int32_t ArchiveReadCount(CArchive& ar) {
    const int32_t count = ArchiveReadInt(ar);
    // Zero passes, so an empty list is valid.
    if (count < 0) {
        ThrowBadArchive();
    }
    return count;
}

void ThrowBadArchive() {
    AfxThrowArchiveException(CArchiveException::badIndex);
}
