#include "document/ScanAreaParamArray.h"

#include <cstdlib>

CScanAreaParamArray::~CScanAreaParamArray() {
    for (tagRESCAN_PARAM& item : *this)
        std::free(item.pArea);
    std::free(m_pTemplate);
}
