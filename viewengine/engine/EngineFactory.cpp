/*
 * Keeps one creator per known engine type in a two-slot table and builds engines on request; an
 * unknown type or an empty slot gives null.
 */
#include "viewengine/engine/EngineFactory.h"

#include "viewengine/engine/Constants.h"

namespace {

GLViewEngineCreator g_creators[2] = {nullptr, nullptr};

bool KnownType(int type) {
    return type == GLVIEW_ENGINE_SOFT || type == GLVIEW_ENGINE_OPENGL;
}

} // namespace

void GLViewRegisterEngine(int type, GLViewEngineCreator creator) {
    if (KnownType(type)) {
        g_creators[type] = creator;
    }
}

IGLViewDrawEngine* GLViewCreateEngine(int type) {
    if (!KnownType(type) || g_creators[type] == nullptr) {
        return nullptr;
    }
    return g_creators[type]();
}
