// The main view's 2D overlay after each 3D picture: the selection and
// scan-area tools draw their rubber bands, picks and marks by the mouse mode
// and select sub-mode. Each tool's drawing joins here with the tool.
#include "app/view/SkavoView.h"

void CSkavoView::DrawToolOverlay(IGLViewDrawEngine2D*) {}
