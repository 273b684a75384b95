// Archive forms of the fixed-size fields of a scan object: names and material.
#pragma once

#include "viewengine/engine/Records.h"

#include <array>

class CArchive;

// Floats of a material record, in file order.
constexpr int MATERIAL_FLOATS = 21;
std::array<float, MATERIAL_FLOATS> MaterialFloats(const tagGLVIEW_MATERIAL& material);
tagGLVIEW_MATERIAL MaterialFromFloats(const std::array<float, MATERIAL_FLOATS>& floats);

// Copies a name into a 32-byte field, cut to 31 bytes at a UTF-8 character
// boundary and NUL-terminated.
void CopyObjectName(char (&field)[32], const char* name);
// The name's bytes up to and including its NUL.
void WriteObjectName(CArchive& ar, const char (&field)[32]);
// Reads bytes up to and including a NUL; a longer name is cut to fit the field
// (the rest of its bytes are read and dropped).
void ReadObjectName(CArchive& ar, char (&field)[32]);
