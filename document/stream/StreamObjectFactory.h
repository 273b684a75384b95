// The scan-object classes of the model, for streams read into a document.
#pragma once

#include "document/stream/StreamObjects.h"

class CScanObjectFactory : public IScanObjectFactory {
public:
    std::unique_ptr<C3DObject> NewObject(StreamObjectClass objectClass) override;
};
