// The main view's export commands and the launching of sibling programs.
#include "app/view/SkavoView.h"

void CSkavoView::MapExportCommands() {}
