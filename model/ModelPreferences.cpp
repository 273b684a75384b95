/*
 * Starts at a static default object and returns to it whenever null is installed, so
 * GetModelPreferences never dereferences null.
 */
#include "model/ModelPreferences.h"

namespace {

const CDefaultModelPreferences g_defaults;
const IModelPreferences* g_pPreferences = &g_defaults;

} // namespace

const IModelPreferences& GetModelPreferences() {
    return *g_pPreferences;
}

void SetModelPreferences(const IModelPreferences* pPreferences) {
    g_pPreferences = pPreferences != nullptr ? pPreferences : &g_defaults;
}
