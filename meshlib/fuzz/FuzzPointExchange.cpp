// Fuzz target of the point exchange file the program hands to the meshing
// library: the input is read as the file into the point store, after the
// points of an earlier file. A refused file ends with the framework's
// exception and must leave the store as it was.
#include "meshlib/files/PointExchangeReader.h"
#include "platform/core/Exceptions.h"
#include "platform/core/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("points.tmp", data, size);
    std::vector<tagMESH_POINT> store(3);
    store[2].nBlock = 4;
    try {
        ReadPointExchangeFile(path.c_str(), store);
    } catch (CException* e) {
        e->Delete();
        if (store.size() != 3)
            std::abort(); // a refused file left points behind
    }
    return 0;
}
