// The NC engraving sheet "Engraving": CNCengravePage1 (dialog 132, the text,
// the layer, the toolpath and the cutting data), CNCengravePage2 (133, the
// font) and CNCengravePage3 (134, where the text goes). The pages load from
// the request's records and store back into them on OK; neither the sheet
// nor its pages have a Help button.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"
#include "gui/CommonControls.h"
#include "gui/PropertySheet.h"
#include "glyphery/LayerComboBox.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/EnumFontFamily.h"
#include "unicodex/UnicodeExchange.h"

namespace glyphery {

class CGlypheryApp;

enum : UINT {
  // Page 1.
  IDC_NC1_LAYER = 1072,
  IDC_NC1_TOOLPATH = 1146,
  IDC_NC1_TEXT = 1147,
  IDC_NC1_DIAMETER = 1148,
  IDC_NC1_TOOL = 1149,
  IDC_NC1_SPEED = 1150,
  IDC_NC1_FEED = 1151,
  IDC_NC1_RPLANE = 1152,
  IDC_NC1_SURFACE = 1153,
  IDC_NC1_DEPTH = 1154,
  IDC_NC1_ZFEED = 1155,
  IDC_NC1_TRAVERSE = 1157,
  IDC_NC1_NOT_NOW = 1301,
  IDC_NC1_YES = 1312,
  IDC_NC1_TOOL_SPIN = 1332,
  // Page 2.
  IDC_NC2_PREVIEW = 1039,
  IDC_NC2_SIMPLE_FONTS = 1062,
  IDC_NC2_ITALIC = 1063,
  IDC_NC2_MIRROR = 1064,
  IDC_NC2_FACE = 1072,
  IDC_NC2_CHARSET = 1073,
  IDC_NC2_WIDTH = 1146,
  IDC_NC2_HEIGHT = 1148,
  IDC_NC2_LINE_SPACE = 1149,
  IDC_NC2_LEFT = 1301,
  IDC_NC2_CENTRE = 1312,
  IDC_NC2_RIGHT = 1314,
  // Page 3.
  IDC_NC3_VERTICAL = 1062,
  IDC_NC3_FIT = 1063,
  IDC_NC3_TEXT_ANGLE = 1146,
  IDC_NC3_START_ANGLE = 1148,
  IDC_NC3_CURSOR = 1301,
  IDC_NC3_LINE = 1312,
  IDC_NC3_ARC_OUTSIDE = 1314,
  IDC_NC3_ARC_INSIDE = 1315,
  IDC_NC3_CONTOUR_LEFT = 1316,
  IDC_NC3_CONTOUR_RIGHT = 1317,
};

class CNCengravePage1 : public CPropertyPage {
 public:
  // The layers come from the application (may be null: none).
  explicit CNCengravePage1(const CGlypheryApp* pApp = nullptr);
  static DlgTemplate Template();

  void Load(const PRECISIONTEXTDATA& text, const NCENGRAVEDATA& nc);
  void Store(PRECISIONTEXTDATA& text, NCENGRAVEDATA& nc) const;

  CString m_strText;
  CString m_strLayer;
  CString m_strToolpath;
  double m_dDiameter = 0, m_dSpeed = 0, m_dFeed = 0, m_dZFeed = 0, m_dRPlane = 0, m_dSurface = 0, m_dDepth = 0,
         m_dTraverse = 0;
  int m_nTool = 1;
  int m_nRadio = 0;
  int m_bGenerate = 0;
  int m_nSide = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void StepTool(int delta);

  const CGlypheryApp* m_pApp;
  CLayerComboBox m_cbLayer;
};

class CNCengravePage2 : public CPropertyPage {
 public:
  CNCengravePage2();
  static DlgTemplate Template();

  void Load(const PRECISIONTEXTDATA& text);
  void Store(PRECISIONTEXTDATA& text) const;

  int m_bItalic = 0;
  int m_bMirror = 0;
  double m_dWidth = 0, m_dHeight = 0;
  CString m_strFaceName;
  BYTE m_nCharset = 0;
  int m_nJustify = 10;
  int m_nLineSpacing = 100;
  LOGFONT m_lfPreview;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void RepaintPreview();

  CAutoComboBox m_cbCharset;
  CAutoComboBox m_cbFace;
  CEnumFontFamily m_fonts;
};

class CNCengravePage3 : public CPropertyPage {
 public:
  CNCengravePage3();
  static DlgTemplate Template();

  void Load(const PRECISIONTEXTDATA& text);
  void Store(PRECISIONTEXTDATA& text) const;

  int m_nMode = 0;  // 0 cursor, 1 line, 2 inside, 3 outside an arc, 4 left, 5 right of a contour
  int m_bVertical = 0;
  double m_dTextAngle = 0;
  int m_bFit = 0;
  double m_dStartAngle = 0;  // checked, not answered
  int m_bLine = 0, m_bArc = 0, m_bCurve = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void OnMode(int mode);
};

// The sheet "Engraving" with the three pages in order, without Help.
class CNCengraveSheet : public CPropertySheet {
 public:
  explicit CNCengraveSheet(const CGlypheryApp* pApp = nullptr, CWnd* pParent = nullptr);

  void Load(const PRECISIONTEXTDATA& text, const NCENGRAVEDATA& nc);
  // The answer of OK: result 1, output kind 0, TrueType font.
  void Store(PRECISIONTEXTDATA& text, NCENGRAVEDATA& nc) const;

  CNCengravePage1 m_page1;
  CNCengravePage2 m_page2;
  CNCengravePage3 m_page3;
};

}  // namespace glyphery
