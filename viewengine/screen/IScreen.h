// IGLViewScreen: one viewport of the 3D view with its own camera transform,
// render mode, flags, axis gizmo and caption.
#pragma once

#include "platform/core/Types.h"
#include "platform/geometry/GLViewCamera.h"
#include "viewengine/screen/ScreenRecords.h"

class CDC;
class C3DTransform;
class IGLViewDrawEngine2D;
class IGLViewVertexBufferCtrl;

// The control holds and deletes screens through this interface, so the virtual destructor decides
// what is freed; CGLViewScreen owns its transform through a unique_ptr.
class IGLViewScreen {
public:
    virtual ~IGLViewScreen() = default; // deletes the transform
    virtual void Initialize(int index, int engineType) = 0;
    virtual void SetCamera(const tagGLVIEW_CAMERA* camera, float angleX, float angleY,
                           float angleZ) = 0;
    // In CGLViewScreen an engine type other than soft or OpenGL leaves the current transform, or
    // its absence, unchanged; a replacement copies the old transform's state.
    virtual void CreateTransform(int engineType) = 0;
    // Null until CreateTransform has run with a known engine type; CGLViewScreen's movement,
    // matrix, state and rectangle methods call into the transform without a null check.
    virtual C3DTransform* GetTransform() = 0;
    virtual int GetIndex() = 0;
    virtual BOOL IsActive() = 0;
    virtual void SetActive(BOOL active) = 0;
    virtual BOOL IsVisible() = 0;
    virtual void SetVisible(BOOL visible) = 0;
    virtual void GetSettings(tagGLVIEW_SCREEN_SETTINGS* out) = 0;
    virtual void SetSettings(const tagGLVIEW_SCREEN_SETTINGS* settings) = 0;
    virtual int GetRenderMode() = 0;
    virtual void SetRenderMode(int mode) = 0;

    virtual void PixelDeltaToWorld(const POINT* from, const POINT* to, float out[3]) = 0;
    virtual void Pan(const POINT* from, const POINT* to) = 0;
    virtual float* GetTranslation() = 0;
    virtual void SetTranslation(const float xyz[3]) = 0;
    virtual void PanModel(const POINT* from, const POINT* to) = 0;
    virtual void GetRotation(float out[3]) = 0; // degrees
    // CGLViewScreen stores the angles and rebuilds the transform from them; RotateX, RotateY and
    // RotateZ add to one axis's current angle and go through the same path.
    virtual void SetRotation(const float degrees[3]) = 0;
    virtual void RotateX(float degrees) = 0;
    virtual void RotateY(float degrees) = 0;
    virtual void RotateZ(float degrees) = 0;
    virtual void ZoomDrag(const POINT* from, const POINT* to) = 0;
    virtual void ZoomToRect(const RECT* rect, const int margins[2]) = 0;
    virtual int GetProjectionType() = 0;
    virtual void SetProjectionType(int type) = 0;

    virtual void GetViewMatrix(float out[16]) = 0;
    virtual void SetViewMatrix(const float m[16]) = 0;
    virtual void GetProjectionMatrix(float out[16]) = 0;
    virtual void SetProjectionMatrix(const float m[16]) = 0;
    virtual void SaveState(void* out) = 0; // the transform's 40-dword state block
    virtual void RestoreState(const void* in) = 0;

    virtual const RECT* GetScreenRect() = 0;
    virtual void SetScreenRect(const RECT* rect) = 0;
    virtual void Clip(IGLViewDrawEngine2D* drawer, BOOL on) = 0;
    virtual void Draw2D(IGLViewDrawEngine2D* drawer, CDC* dc, tagGLVIEW_VIEW_STATE* state) = 0;
    virtual int ZoomToFit(IGLViewVertexBufferCtrl* buffers, const int margins[2]) = 0;
    // The base control calls this only for visible screens; CGLViewScreen ignores it, and
    // CGLViewScreenCtrl's override calls no screen at all.
    virtual void ScreenHook(int value) = 0;
};
