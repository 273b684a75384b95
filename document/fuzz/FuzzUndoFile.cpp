// Fuzz target of the undo files: the input is read back as the undo file of
// a step, into a container holding two objects, as undoing the step does.
// The first byte chooses the step's kind: a snapshot of the object list,
// objects to re-insert, or a mesh to put back. For re-insertion the next
// bytes give the step's records (their count, then per record the index of
// a current object or -1 for the next object of the file, and the position
// in the restored list); the rest is the file. A refused file ends with the
// framework's exception.
#include "document/undo/UndoHost.h"
#include "document/undo/UndoMgr.h"
#include "document/undo/UndoParam.h"
#include "model/objects/ObjComplex.h"
#include "model/tests/ScanBlocks.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/MemFile.h"
#include "platform/core/fuzz/SilentMessageBoxes.h"

#include <cstddef>
#include <cstdint>

namespace {

class CQuietUndoHost : public IUndoHost {
public:
    explicit CQuietUndoHost(C3DObjComplex& objects) : m_objects(objects) {}
    void UpdateUndoViews(LPARAM) override {}
    void SetUndoPolyMeshMode(BOOL bOn) override { m_objects.m_bPolyMeshMode = bOn; }
    BOOL GetUndoTriangleMesh() const override { return FALSE; }

private:
    C3DObjComplex& m_objects;
};

constexpr int kStepKinds[] = {UNDO_SNAPSHOT, UNDO_INS_SCAN, UNDO_DELETE_POLYMESH,
                              UNDO_REPLACE_POLYMESH};
constexpr int kMaxRecords = 7;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceMessageBoxes();
    static const ScanObjectMaker maker = SetScanObjectMaker(&MakeTestScanObject);
    (void)maker;
    if (size < 1)
        return 0;
    const int kind = kStepKinds[data[0] % 4];
    size_t at = 1;
    CUndoParam* param = nullptr;
    if (kind == UNDO_INS_SCAN) {
        auto* records = new CUndoParam_InsScan;
        param = records;
        const int count = at < size ? data[at++] % (kMaxRecords + 1) : 0;
        for (int i = 0; i < count && size - at >= 2; ++i, at += 2) {
            tagInsData record;
            record.nIndex = data[at] % 4 - 1;
            record.nPosition = data[at + 1] % 8;
            records->Add(record);
        }
    }
    C3DObjComplex objects;
    objects.Add(MakeTestScanObject(ScanObjectClass::Line));
    objects.Add(MakeTestScanObject(ScanObjectClass::Point));
    CQuietUndoHost host(objects);
    // One manager for the whole run: a manager's end clears the temporary
    // folder of leftover undo files, which is not the reader's business.
    static CUndoMgr undo(-1);
    undo.Init(&host, &objects);
    CUndoStackCell cell(kind, param);
    cell.m_pFile =
        new CMemFile(reinterpret_cast<const BYTE*>(data + at), static_cast<UINT>(size - at));
    int inserted = 0, deleted = 0;
    try {
        undo.RestoreCell(&cell, &inserted, &deleted);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
