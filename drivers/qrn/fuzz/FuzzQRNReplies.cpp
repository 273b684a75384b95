// Fuzz target of the family-QRN reply parser: a connection's questions
// (status, capabilities, packet info, mode count, mode records, A/C unit)
// and the questions of a scan (estimated time, status, A/C motion) get their
// replies from the input, one reply per question: the bytes up to and
// including the next ';'. The first byte chooses the model: a plain one, the
// model of fixed rotary pitch or one with the A/C-axis unit.
#include "drivers/framework/fuzz/FuzzRepliesPort.h"
#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/MachineInfoQRN.h"
#include "platform/core/fuzz/SilentMessageBoxes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceMessageBoxes();
    if (size < 1)
        return 0;
    static const char* const kModels[] = {"QRN-410", CMachineInfoQRN::FIXED_PITCH_MODEL,
                                          "QRN-930F"};
    const char* model = kModels[data[0] % 3];
    CRepliesPort port(data + 1, size - 1);
    CMachineInfoQRN info(&port);
    info.Load(model);
    CFirmCmdQRN cmd(&port);
    int value = 0;
    cmd.QueryEstimatedTime(value);
    unsigned status = 0;
    cmd.GetStatus(status);
    cmd.QueryACUnitBusy(value);
    return 0;
}
