// Field-by-field reading and writing of the model's archive forms, and the
// archive error of malformed input.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>

class CArchive;

bool ArchiveIsStoring(const CArchive& ar);
void ArchiveWriteInt(CArchive& ar, int32_t value);
void ArchiveWriteFloat(CArchive& ar, float value);
void ArchiveWriteByte(CArchive& ar, BYTE value);
int32_t ArchiveReadInt(CArchive& ar);
float ArchiveReadFloat(CArchive& ar);
BYTE ArchiveReadByte(CArchive& ar);
// A stored count: a negative one raises the bad-index archive error.
int32_t ArchiveReadCount(CArchive& ar);

// Raises CArchiveException (badIndex): the input is not in the expected format.
[[noreturn]] void ThrowBadArchive();
