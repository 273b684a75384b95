// Dialog data exchange: moving values between a dialog's controls and its
// member variables (DDX_*), and validating them on the way in (DDV_*). A
// refused value tells the user with a message box (the framework's texts),
// puts the focus on the control (with its text selected) and ends the
// exchange: UpdateData returns FALSE. Real numbers are shown and read in the
// decimal mark of the texts' language (NumberText.h); a point is read in
// every language.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CWnd;

class CDataExchange {
public:
    // Thrown by Fail; caught by CDialog::UpdateData.
    struct Failure {};

    CDataExchange(CWnd* dialog, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(dialog) {}

    // The control of the id, remembered as the one a failure refers to.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Tells the user why the value of the control last prepared is refused,
    // then puts the focus on that control; the exchange goes on unless Fail
    // follows. messageId: a framework text (AFX_IDP_...).
    void Tell(const CString& message);
    void Tell(UINT messageId);
    // Ends the exchange with the focus on the control last prepared.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;

private:
    void FocusLastControl();
};

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// value: index of the checked button in the radio group starting at id (-1: none).
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
// Attaches control to the dialog's control of the id (once).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
