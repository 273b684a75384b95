// The connected and initialised driver interface as the view's commands
// obtain it.
#pragma once

class CSkavoBaseDrvIf;

// The interface, or null (an error is reported).
CSkavoBaseDrvIf* ConnectedDrvIf();
