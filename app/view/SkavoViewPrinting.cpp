// The main view's print, print preview and page setup commands.
#include "app/view/SkavoView.h"

void CSkavoView::MapPrintCommands() {}
