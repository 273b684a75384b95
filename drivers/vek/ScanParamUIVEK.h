// CScanParamUIVEK: the family-VEK layer of the scan-area edit logic. It adds
// the height field of the family's dialogs: z1 shown, typed and stepped in
// half-millimetre steps.
#pragma once

#include "drivers/framework/ScanParamUIBase.h"

class CScanParamUIVEK : public CScanParamUIBase {
public:
    using CScanParamUIBase::CScanParamUIBase;

    // The same text as FormatZ.
    CString FormatZValue(int steps) const;
    // A height typed in the unit, in steps, clamped to the hard clip.
    int ParseZValue(double value) const;
    // One half-millimetre step of a height, clamped to the hard clip.
    int StepZValue(int value, BOOL up) const;
};
