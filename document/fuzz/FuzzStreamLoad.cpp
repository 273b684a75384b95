/*
 * Joins the prefix and the input in memory and loads them through the scan-data stream reader with
 * the smaller fill limit. Only archive exceptions are caught, so any other exception reaches the
 * fuzzer.
 */
#include "document/fuzz/FuzzStreamLoad.h"

#include "document/fuzz/FuzzFillLimit.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "document/tests/TestObjectFactory.h"
#include "model/objects/3DObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"
#include "platform/core/fuzz/SilentMessageBoxes.h"

void FuzzStreamLoad(const std::string& prefix, const uint8_t* data, size_t size) {
    SilenceMessageBoxes();
    std::string bytes = prefix;
    bytes.append(reinterpret_cast<const char*>(data), size);
    // The memory file reads from bytes, which stays alive until the load ends.
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    CFileIO io(&archive);
    ScanStreamSettings settings;
    CVekFileIO stream(&io, &settings, &TestFactory());
    stream.SetOldFillLimit(FUZZ_OLD_FILL_LIMIT);
    ScanObjectList objects;
    try {
        stream.Load(objects);
    } catch (CArchiveException* e) {
        e->Delete();
    }
}
