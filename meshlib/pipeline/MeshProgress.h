// Progress and cancel hook of the meshing stages.
//
// The stages report positions on a 0..100 bar and ask at their cancel points
// whether the user cancelled; CheckCancel throws when so. The pipeline adapts
// its progress dialog to this interface; a stage given no progress object
// neither reports nor cancels.
#pragma once

class IMeshProgress {
public:
    virtual ~IMeshProgress() = default;
    // Throws the cancel exception when the user asked to cancel.
    virtual void CheckCancel() = 0;
    virtual int GetPos() = 0;
    virtual void SetPos(int nPos) = 0;
};
