// The application preferences the scan model reads. The shell installs its
// preference store; without one the model uses the preferences' defaults.
#pragma once

#include "platform/core/Types.h"

class IModelPreferences {
public:
    virtual ~IModelPreferences() = default;
    virtual COLORREF GetForeColor() const = 0; // line and point colour of new objects
    virtual COLORREF GetFaceColor() const = 0; // face colour of new objects
    virtual COLORREF GetEdgeColor() const = 0; // colour of boundary edges
    virtual int GetUnit() const = 0;           // 1 millimetres, 0 inches
    virtual BOOL GetTriangle() const = 0;      // split quadrilaterals into triangles
    virtual BOOL GetUseNotOnPitch() const = 0; // also mesh points off the pitch grid
    virtual BOOL GetRescanAlloc() const = 0;   // rescans stored under their source
};

// The preferences' values when nothing is stored.
class CDefaultModelPreferences : public IModelPreferences {
public:
    COLORREF GetForeColor() const override { return 0x000000; }
    COLORREF GetFaceColor() const override { return 0xFF8000; }
    COLORREF GetEdgeColor() const override { return 0xFF00FF; }
    int GetUnit() const override { return 1; }
    BOOL GetTriangle() const override { return FALSE; }
    BOOL GetUseNotOnPitch() const override { return FALSE; }
    BOOL GetRescanAlloc() const override { return FALSE; }
};

// The installed preferences (the defaults until the shell installs its own).
const IModelPreferences& GetModelPreferences();
// Installs the shell's preferences; NULL goes back to the defaults. Not owned.
void SetModelPreferences(const IModelPreferences* pPreferences);
