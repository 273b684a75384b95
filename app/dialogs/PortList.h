// The entries of the Preferences dialog's port list: the driver's port names,
// each shown with the product text of its USB-serial adapter when the system
// knows one for exactly that name.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/core/system/SerialPort.h"

#include <vector>

struct PORT_LIST_ITEM {
    CString strText; // as shown: "name" or "name (description)"
    CString strName; // the bare port name
};

// Items of the names (count NUL-terminated names one after the other, as
// GetIOPortName gives them, within size bytes). An adapter's description
// is taken from the first adapter of that port name with one.
std::vector<PORT_LIST_ITEM> BuildPortList(const char* names, int size, int count,
                                          const std::vector<SERIAL_PORT_INFO>& adapters);
// The item whose bare name equals port (case-sensitive); -1 when none does.
int FindPortItem(const std::vector<PORT_LIST_ITEM>& items, const CString& port);
