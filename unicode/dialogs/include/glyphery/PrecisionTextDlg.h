// The CAD program's precision text in Unicode: CPrecisionTextDlg (dialog
// 135 "Precision Text (Unicode)") takes the text, its font and size and what
// the text becomes; its Advanced button opens CPrecisionTextAdvDlg (dialog
// 136), which places the text on a picked line, arc or curve.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"
#include "gui/CommonControls.h"
#include "gui/Dialog.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/EnumFontFamily.h"
#include "unicodex/UnicodeExchange.h"

namespace glyphery {

enum : UINT {
  IDC_PT_PREVIEW = 1039,
  IDC_PT_ADVANCED = 1043,
  IDC_PT_FACE = 1072,
  IDC_PT_CHARSET = 1073,
  IDC_PT_TEXT = 1146,
  IDC_PT_HEIGHT = 1149,
  IDC_PT_WIDTH = 1150,
  IDC_PT_OUT_CURVES = 1301,
  IDC_PT_OUT_CONTOURS = 1312,
  IDC_PT_OUT_PATH = 1314,
  IDC_PT_OUT_PATH_OFFSET = 1315,

  IDC_PTA_VERTICAL = 1062,
  IDC_PTA_FIT = 1063,
  IDC_PTA_MIRROR = 1064,
  IDC_PTA_START_ANGLE = 1148,
  IDC_PTA_CURSOR = 1301,
  IDC_PTA_LINE = 1312,
  IDC_PTA_ARC_INSIDE = 1314,
  IDC_PTA_ARC_OUTSIDE = 1315,
  IDC_PTA_CURVE_LEFT = 1316,
  IDC_PTA_CURVE_RIGHT = 1317,
};

// Sent by the advanced dialog to its parent when the fit check is clicked;
// wParam the new fit flag.
inline constexpr UINT WM_PRECISION_FIT = 0x7801;

// What a precision text opens with; the request's text is not used.
inline constexpr const char* kPrecisionTextPrompt = "Enter your text here";

class CPrecisionTextAdvDlg : public CDialog {
 public:
  explicit CPrecisionTextAdvDlg(CWnd* pParent = nullptr);
  static DlgTemplate Template();

  int m_nPosition = -1;  // 0 … 5; anything else shows as 0
  double m_dStartAngle = 0;
  int m_bVertical = 0;
  int m_bFit = 0;
  int m_bMirror = 0;
  int m_bArc = 0, m_bLine = 0, m_bCurve = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPrecisionTextDlg : public CDialog {
 public:
  explicit CPrecisionTextDlg(CWnd* pParent = nullptr);
  static DlgTemplate Template();

  // Both dialogs from the request, and the answer of OK back into it.
  void Load(const PRECISIONTEXTDATA& record);
  void Store(PRECISIONTEXTDATA& record) const;

  CString m_strText = kPrecisionTextPrompt;
  double m_dHeight = 0;
  double m_dWidth = 0;
  int m_nOutput = 0;
  CString m_strFaceName;
  BYTE m_nCharset = 0;
  double m_dFitLength = 0;  // the width that fits the picked entity
  LOGFONT m_lfPreview;
  CPrecisionTextAdvDlg m_dlgAdvanced;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  void OnFit(bool fit);
  void RepaintPreview();

  CSizingComboBox m_cbCharset;
  CSizingComboBox m_cbFace;
  CEnumFontFamily m_fonts;
};

}  // namespace glyphery
