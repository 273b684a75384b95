// Creation of the draw engines by engine type. Each engine registers its
// creator; the device asks here, so it depends on the engine interface only.
#pragma once

class IGLViewDrawEngine;

using GLViewEngineCreator = IGLViewDrawEngine* (*)();

// Registers (or, with null, removes) the creator of an engine type (0 or 1).
void GLViewRegisterEngine(int type, GLViewEngineCreator creator);
// A new engine of the type, or null for a type without a registered engine.
IGLViewDrawEngine* GLViewCreateEngine(int type);
