// Dialog data exchange: moving values between a dialog's members and its
// controls by control id, and checking them on the way in. It works on the
// controls through the seam CDialogItems, so the same exchange serves a
// window and a headless form. Each DDX_ call prepares its control first, so
// that a failing DDV_ check right after it returns the focus to that control.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CDialogItems;

// Framework messages of the data exchange.
enum : UINT {
  AFX_IDP_PARSE_INT = 61712,          // not an integer
  AFX_IDP_PARSE_REAL = 61713,         // not a number
  AFX_IDP_PARSE_INT_RANGE = 61714,    // %1 lower, %2 upper limit
  AFX_IDP_PARSE_REAL_RANGE = 61715,   // %1 lower, %2 upper limit
  AFX_IDP_PARSE_STRING_SIZE = 61716,  // %1 the largest length
};

// Puts the framework's exchange messages into the process's string table
// (later calls do nothing).
void EnsureDataExchangeStrings();

class CDataExchange {
 public:
  CDataExchange(CDialogItems* pDlgItems, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgItems(pDlgItems) {}

  // Remembers the control as the one a failure returns to; false when the
  // dialog has no such control.
  bool PrepareCtrl(int nIDC);
  bool PrepareEditCtrl(int nIDC);
  // Ends the exchange: the focus goes back to the last prepared control
  // (an edit field gets its text selected) and CUserException is thrown,
  // which UpdateData catches.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CDialogItems* m_pDlgItems;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

// Shows a message of the string table with up to two inserts as a warning
// and fails the exchange.
[[noreturn]] void FailExchange(CDataExchange* pDX, UINT id, const CString& insert1 = CString(),
                               const CString& insert2 = CString());

// Text fields. Numbers are read strictly (blanks around them allowed); a
// field that is not a number shows AFX_IDP_PARSE_INT or _REAL and fails.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Check box: 0, 1 or 2.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Radio group starting at the control: the index of the checked button,
// -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Combo boxes: the selected index (-1 none) or the text.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);

// Range checks, only while saving; the limits themselves pass.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
