// Fuzz target of the machine library files: the input is read as the library
// file of a model, found beside the driver library as a machine without a
// built-in library is.
#include "drivers/framework/MachineInfo.h"
#include "platform/core/fuzz/FuzzInputFile.h"
#include "platform/core/fuzz/SilentMessageBoxes.h"

#include <cstddef>
#include <cstdint>

namespace {

// Libraries are looked for in the fuzz target's private folder.
class CFuzzMachineInfo : public CMachineInfoBase {
public:
    tagMACHINEINFO* Load(LPCTSTR model) override { return ReadMachineLibrary(model); }

protected:
    CString GetLibraryFolder() override { return CString(FuzzFolder().Root().c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceMessageBoxes();
    WriteFuzzFile("FUZZ-1.lib", data, size);
    CFuzzMachineInfo machines;
    machines.Load("FUZZ-1");
    return 0;
}
