/*
 * Prints an int with the locale-free std::to_chars and passes the characters to Text.
 */
#include "document/export/ExportTextLine.h"

#include <charconv>

CExportTextLine& CExportTextLine::Int(int value) {
    char text[16];
    return Text(std::string_view(
        text, static_cast<size_t>(std::to_chars(text, text + sizeof text, value).ptr - text)));
}
