// Shared body of the scan-data stream fuzz targets: loads prefix + input
// through the stream reader and discards the result. The framework
// exceptions of a refused stream are expected; anything else (a crash, a
// sanitizer report, another exception) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

void FuzzStreamLoad(const std::string& prefix, const uint8_t* data, size_t size);
