// The program's preferences: every value lives under its own name in the
// profile section "Preference", loaded at start-up and saved at exit. Colours
// are COLORREF (red in the lowest byte). The scan model reads its share
// through IModelPreferences.
#pragma once

#include "model/ModelPreferences.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CProfileStore;

constexpr int PREFERENCE_CUSTOM_COLORS = 16;

class CPreference : public IModelPreferences {
public:
    static constexpr const char* SECTION = "Preference";

    // Every value at its default (as when nothing is stored).
    CPreference();

    // Reads every value from the profile; an absent value takes its default.
    // fileOpenFolder is the folder of the last File Open (the scan-end
    // sound's default folder).
    void Load(const CProfileStore& profile, const CString& fileOpenFolder);
    // Writes every value back.
    void Save(CProfileStore& profile) const;

    CString GetPort() const { return m_strPort; }
    CString GetSoundFile() const { return m_strSoundFile; }

    // IModelPreferences
    COLORREF GetForeColor() const override { return m_crForeColor; }
    COLORREF GetFaceColor() const override { return m_crFaceColor; }
    COLORREF GetEdgeColor() const override { return m_crEdgeColor; }
    int GetUnit() const override { return m_nUnit; }
    BOOL GetTriangle() const override { return m_bTriangle; }
    BOOL GetUseNotOnPitch() const override { return m_bUseNotOnPitch; }
    BOOL GetRescanAlloc() const override { return m_nRescanAlloc != 0; }

    BOOL m_bDispData;        // "DispData": show scan data while scanning
    BOOL m_bDispDataFast;    // "DispDataFast": fast live display
    BOOL m_bFitToScrnScan;   // "FitToScrnScan": fit the view to the data while scanning
    BOOL m_bTriangle;        // "Triangle": mesh scan lines as triangles
    BOOL m_bUseNotOnPitch;   // "UseNotOnPitch": also mesh points off the pitch grid
    BOOL m_bBinaryFormat;    // "BinaryFormat": scan-data export variant
    CString m_strPort;       // "Port": I/O port name of the driver
    BOOL m_bNotifyScanEnd;   // "NotifyScanEnd": sound at scan end
    CString m_strSoundFile;  // "SoundFile"
    int m_nGL;               // "GL": 0 software drawing, 1 OpenGL
    COLORREF m_crForeColor;  // "ForeColor": line colour of new objects
    COLORREF m_crFaceColor;  // "FaceColor": face colour of new objects
    COLORREF m_crBackColor;  // "BackColor"
    COLORREF m_crBackColor1; // "BackColor1"
    COLORREF m_crEdgeColor;  // "EdgeColor": boundary edges
    COLORREF m_crCustomColors[PREFERENCE_CUSTOM_COLORS]; // "CustomColors"
    BOOL m_bRendBackFace;                                // "RendBackFace": render back faces
    int m_nUndoMaxCount;                                 // "UndoMaxCount": undo depth
    int m_nSTLType;                                      // "STLType": STL variant of the export
    int m_nPGDelimiter;  // "PGDelimiter": point-cloud delimiter of the export
    int m_nUnit;         // "Unit": 1 millimetres, 0 inches
    int m_nRescanAlloc;  // "RescanAlloc": rescans stored under their source
    int m_nLastUseDrvID; // "LastUseDrvID": 0 family VEK, 1 family QRN
};
