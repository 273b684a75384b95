// A scan log for tests that records every call as a short text.
#pragma once

#include "model/scan/ScanLogIf.h"

#include <string>
#include <vector>

class CRecordingScanLog : public IScanLog {
public:
    std::vector<std::string> calls;

    void BeginObject(C3DObject*) override { calls.push_back("object"); }
    void BeginRow() override { calls.push_back("row"); }
    void WritePoint(int x, int y, int z, BOOL bValid) override {
        calls.push_back((bValid ? "" : "E ") + std::to_string(x) + "," + std::to_string(y) + "," +
                        std::to_string(z));
    }
    void EndObject(C3DObject*) override { calls.push_back("end"); }
};
