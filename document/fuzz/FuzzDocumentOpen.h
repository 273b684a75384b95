// Shared body of the fuzz targets that open a file through the document, as
// File > Open does: the input is written as the file of the given name,
// whose extension decides how it is read (".vkl": a scan log), and the
// document opens it. A refused file is reported through the silent message
// boxes; a crash, a sanitizer report or an escaping exception is a finding.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzDocumentOpen(const char* fileName, const uint8_t* data, size_t size);
