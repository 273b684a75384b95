/*
 * Copies point's x and y into the parameters' block through an edit scope; without a block nothing
 * changes.
 */
#include "drivers/vek/ZUpperPointParam.h"

#include "drivers/framework/setarea/SetAreaBaseDlg.h"

void StoreZUpperPoint(CScanParam* pParam, const int point[2]) {
    CSetAreaBaseDlg::CEditScanParam scope(pParam);
    if (tagSCAN_PARAM* block = scope.GetBlock()) {
        block->ptZUpperX = point[0];
        block->ptZUpperY = point[1];
    }
}
