// CEngraveDlg (dialog 224 "Engrave (Unicode)"): the CAM program's engraving
// text in Unicode. Besides OK and Cancel two "Pick on screen" buttons end
// it with result 4 and a pick request, so that the requester lets the user
// pick a base contour or a point and then asks again.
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

class CGlypheryApp;

enum : UINT {
  IDC_ENG_SIMPLE_FONTS = 1031,
  IDC_ENG_INSIDE = 1032,
  IDC_ENG_TRAVERSE = 1033,
  IDC_ENG_AREA_CLEAR = 1034,
  IDC_ENG_PICK_CONTOUR = 1039,
  IDC_ENG_PREVIEW = 1043,
  IDC_ENG_CHARSET = 1044,
  IDC_ENG_PICK_POINT = 1045,
  IDC_ENG_VERTICAL = 1062,
  IDC_ENG_ITALIC = 1063,
  IDC_ENG_MIRROR = 1064,
  IDC_ENG_FACE = 1072,
  IDC_ENG_BASE_CONTOUR = 1073,
  IDC_ENG_CONTOUR_LEFT = 1098,
  IDC_ENG_CONTOUR_RIGHT = 1099,
  IDC_ENG_X = 1146,
  IDC_ENG_TEXT = 1147,
  IDC_ENG_Y = 1148,
  IDC_ENG_DIAMETER = 1149,
  IDC_ENG_START_ANGLE = 1150,
  IDC_ENG_FEED_PLANE = 1151,
  IDC_ENG_SURFACE = 1152,
  IDC_ENG_DEPTH = 1153,
  IDC_ENG_HEIGHT = 1154,
  IDC_ENG_ANGLE = 1155,
  IDC_ENG_WIDTH = 1157,
  IDC_ENG_LEFT = 1301,
  IDC_ENG_CENTRE = 1312,
  IDC_ENG_RIGHT = 1314,
  IDC_ENG_ALONG_LINE = 1315,
  IDC_ENG_ARC_OUTSIDE = 1316,
  IDC_ENG_ARC_INSIDE = 1317,
};

// The dialog's result when a pick on screen is asked for.
inline constexpr int kEngravePick = 4;

class CEngraveDlg : public CDialog {
 public:
  // The contour names come from the application (may be null: none).
  explicit CEngraveDlg(const CGlypheryApp* pApp = nullptr, CWnd* pParent = nullptr);

  static DlgTemplate Template();

  // The members from the record (the TrueType flag is always set) and back
  // (texts cut to their arrays; field 48 the opposite of the flag).
  void Load(const ENGRAVETEXTDATA& record);
  void Store(ENGRAVETEXTDATA& record) const;

  // Whether an edit field (or the base contour's edit) takes no typing.
  bool IsReadOnly(int id) const;

  CString m_strBaseContour;
  CString m_strFaceName;
  CString m_strText;  // lines separated by CR LF
  int m_bItalic = 0;
  int m_bMirror = 0;
  int m_bVertical = 0;
  int m_bInsideOutline = 0;
  int m_bTraverse = 0;
  int m_bAreaClear = 0;
  int m_bTrueType = 1;
  int m_bOnArc = 0;
  int m_bAlongContour = 0;
  int m_nJustify = 10;
  int m_nSide = 1;
  BYTE m_nCharset = 0;
  double m_dX = 0, m_dY = 0, m_dDiameter = 0, m_dStartAngle = 0, m_dFeedPlane = 0, m_dSurface = 0, m_dDepth = 0,
         m_dHeight = 0, m_dAngle = 0, m_dWidth = 0;
  uint32_t m_nPick = 0;
  LOGFONT m_lfPreview;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void UpdateControlStates();
  void FillFontCombo();
  void TakeFaceFromCombo();
  void SetReadOnly(int id, bool readOnly);
  void RepaintPreview();
  LRESULT DrawPreview(const DRAWITEMSTRUCT& dis);
  void OnBaseLine(int onArc, int alongContour, int side);
  void OnPick(uint32_t request);

  const CGlypheryApp* m_pApp;
  CAutoComboBox m_cbBaseContour;
  CAutoComboBox m_cbFace;
  CEnumFontFamily m_fonts;
};

}  // namespace glyphery
