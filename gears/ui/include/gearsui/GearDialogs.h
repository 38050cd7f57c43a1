// The gear designer's small dialogs. Each is a plain holder of its fields:
// the caller sets them, runs the dialog and reads them after OK. Lengths
// are millimetres shown in the working units (gearsdoc/GearFields.h); a
// number field left after an edit shows its value again in its format.
#pragma once

#include "core/CString.h"
#include "gui/Dialog.h"

namespace zovor {

enum : UINT {
  IDD_GEAR_ANGLE = 141,
  IDD_GEAR_VALUE = 142,
  IDD_GEAR_PAIR = 143,
  IDD_GEAR_UNITS = 149,
  IDD_GEAR_SPAN = 151,
  IDD_GEAR_SEGMENTS = 152,
  IDD_GEAR_FORMAT = 154,
  IDD_GEAR_PROPERTIES = 155,
};

// Puts the dialogs' templates into the registry (later calls do nothing).
void RegisterGearDialogs();

// One length with a prompt; 0 ... 9999 and, when the two limits differ,
// minimum ... maximum.
class CDialog1 : public CDialog {
 public:
  enum : int { IDC_VALUE = 1002, IDC_PROMPT = 1024 };
  explicit CDialog1(CWnd* pParent = nullptr);

  double m_Value = 0.0;
  CString m_Prompt;
  double m_Maximum = 0.0;
  double m_Minimum = 0.0;
  CString m_Title;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// Two lengths, each with its prompt and limit pair.
class CDialog2 : public CDialog {
 public:
  enum : int { IDC_VALUE1 = 1002, IDC_VALUE2 = 1003, IDC_PROMPT1 = 1025, IDC_PROMPT2 = 1026 };
  explicit CDialog2(CWnd* pParent = nullptr);

  double m_Value1 = 0.0;
  double m_Value2 = 0.0;
  CString m_Prompt1;
  CString m_Prompt2;
  double m_Maximum1 = 0.0;
  double m_Minimum1 = 0.0;
  double m_Maximum2 = 0.0;
  double m_Minimum2 = 0.0;
  CString m_Title;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The dimension over teeth: teeth spanned and the measurement.
class CDialog3 : public CDialog {
 public:
  enum : int { IDC_COUNT = 1002, IDC_MEASUREMENT = 1003 };
  explicit CDialog3(CWnd* pParent = nullptr);

  int m_Count = 0;
  double m_Measurement = 0.0;
  int m_MaxCount = 0;
  int m_MinCount = 0;
  double m_MaxMeasurement = 0.0;
  double m_MinMeasurement = 0.0;
  CString m_Title;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The number of arc segments of the involute: OK takes 3 ... 150, the spin
// steps within 3 ... 200 and only beeps beyond.
class CDialog4 : public CDialog {
 public:
  enum : int { IDC_SEGMENTS = 1002, IDC_SPIN = 1020 };
  explicit CDialog4(CWnd* pParent = nullptr);

  int m_Segments = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The angle of the first tooth or gap in degrees.
class CAngleDlg : public CDialog {
 public:
  enum : int { IDC_ANGLE = 1002 };
  explicit CAngleDlg(CWnd* pParent = nullptr);

  double m_Angle = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The working units: 1 millimetres, 2 inches.
class CUnitsDlg : public CDialog {
 public:
  enum : int { IDC_MM = 1011, IDC_INCH = 1012 };
  explicit CUnitsDlg(CWnd* pParent = nullptr);

  int m_Units = 1;

 protected:
  BOOL OnInitDialog() override;
};

// The export format: 0 XML, 1 script contour, 2 script drawing, 3 DXF
// drawing, 4 DXF block; -1 (not chosen) opens as 0.
class CFormatDlg : public CDialog {
 public:
  enum : int { IDC_FIRST = 1011 };
  explicit CFormatDlg(CWnd* pParent = nullptr);

  int m_Choice = -1;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The gear document's properties: only the note can be changed; the units
// (1 mm, 2 inches) and the modified mark are shown. m_NoteChanged tells the
// caller whether the note was edited.
class CPropertiesDlg : public CDialog {
 public:
  enum : int {
    IDC_FILE_NAME = 1002,
    IDC_FOLDER = 1003,
    IDC_NOTE = 1004,
    IDC_CREATED = 1005,
    IDC_MODIFIED_DATE = 1006,
    IDC_MODIFIED = 1026,
    IDC_INCH = 1011,
    IDC_MM = 1012,
  };
  explicit CPropertiesDlg(CWnd* pParent = nullptr);

  CString m_FileName;
  CString m_Folder;
  CString m_Note;
  CString m_Created;
  CString m_ModifiedDate;
  BOOL m_Modified = FALSE;
  int m_Units = 1;
  BOOL m_NoteChanged = FALSE;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

}  // namespace zovor
