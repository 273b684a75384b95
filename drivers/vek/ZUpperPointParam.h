// The Z upper point that a family-VEK scan-area view shows, written into the
// scan parameters: the one body of both family dialogs' ApplyViewToParam.
#pragma once

class CScanParam;

// Sets the parameters' Z upper point (ptZUpperX, ptZUpperY) to point.
void StoreZUpperPoint(CScanParam* pParam, const int point[2]);
