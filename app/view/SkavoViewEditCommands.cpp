// The main view's edit, display and mesh commands and their update rules.
#include "app/view/SkavoView.h"

void CSkavoView::MapEditCommands() {}
