/*
 * Turns the driver's packed buffer of port names into list entries and labels each with a matching
 * adapter's description. It also finds an entry by its bare name.
 */
#include "app/dialogs/PortList.h"

#include <cstring>

std::vector<PORT_LIST_ITEM> BuildPortList(const char* names, int size, int count,
                                          const std::vector<SERIAL_PORT_INFO>& adapters) {
    std::vector<PORT_LIST_ITEM> items;
    const char* at = names;
    // A negative size counts as an empty buffer.
    const char* const end = names + (size > 0 ? size : 0);
    // The walk stops after count names, at the buffer's end, or at a name with no terminator. For
    // example, "ttyS0\0ttyUSB0\0" with a size of 14 and a count of 2 gives two items.
    for (int i = 0; i < count && at < end; ++i) {
        const void* terminator = std::memchr(at, '\0', static_cast<size_t>(end - at));
        if (terminator == nullptr)
            break; // a name cut off by the buffer's end
        PORT_LIST_ITEM item;
        item.strName = at;
        item.strText = at;
        for (const SERIAL_PORT_INFO& adapter : adapters) {
            // Adapters with an empty description are skipped, so a later adapter of the same name
            // can still label the entry.
            if (!adapter.strDescription.empty() && adapter.strName == at) {
                item.strText += " (";
                item.strText += adapter.strDescription.c_str();
                item.strText += ")";
                break;
            }
        }
        items.push_back(item);
        // The next name starts just past this one's NUL.
        at = static_cast<const char*>(terminator) + 1;
    }
    return items;
}

int FindPortItem(const std::vector<PORT_LIST_ITEM>& items, const CString& port) {
    // The first entry with that name wins.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].strName == port)
            return static_cast<int>(i);
    }
    return -1;
}
