/*
 * Runs a three-page property sheet that gathers what to engrave, in which font and where. Load
 * copies the two request records into the pages' members, DoDataExchange moves them to and from
 * the controls, and Store writes them back into the records. Layer, face, character set,
 * justification and position mode are not read by the save side of the exchange: click and
 * selection handlers put them in the members at once. Load has to run before the pages are shown,
 * because each OnInitDialog sets up controls from the members.
 */
#include "glyphery/NcEngraveSheet.h"

#include <cstdlib>

#include "core/DataExchange.h"
#include "core/StringTable.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/Resources.h"
#include "glyphery/TextFields.h"
#include "glyphery/UnitFields.h"

namespace glyphery {

namespace {

constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
// The record's text and names keep a terminator.
constexpr int kMaxText = 1023;
constexpr int kMaxName = 63;
constexpr double kMaxDiameter = 254;
constexpr double kMaxRPlane = 25.4;
constexpr double kMaxDepth = 9999;
constexpr double kMinAngle = -180;
constexpr double kMaxAngle = 360;

// Page 3's radios in their order and the position mode of each.
constexpr int kModeOfRadio[] = {0, 1, 3, 2, 4, 5};
// Runs parallel to kModeOfRadio: a click on button i selects mode kModeOfRadio[i]. The two arc
// buttons are why a table is needed: the outside one at index 2 means mode 3, and the inside one
// at index 3 means mode 2.
constexpr UINT kModeRadios[] = {IDC_NC3_CURSOR, IDC_NC3_LINE, IDC_NC3_ARC_OUTSIDE, IDC_NC3_ARC_INSIDE,
                                IDC_NC3_CONTOUR_LEFT, IDC_NC3_CONTOUR_RIGHT};

// Inverse of kModeOfRadio, found by a linear search: mode 3 gives 2, mode 4 gives 4. A mode
// outside 0 to 5 gives -1, which is no button.
int RadioOfMode(int mode) {
  for (int i = 0; i < 6; ++i)
    if (kModeOfRadio[i] == mode) return i;
  return -1;
}

CString LoadText(UINT id) {
  CString text;
  AppStringTable().Lookup(id, text);
  return text;
}

// A page that carries PSP_HASHELP can bring the Help button back, so the flag is cleared on the
// pages as well as on the sheet.
void WithoutHelp(CPropertyPage& page) { page.m_psp.dwFlags &= ~PSP_HASHELP; }

}  // namespace

// ---- Page 1 ----

CNCengravePage1::CNCengravePage1(const CGlypheryApp* pApp) : CPropertyPage(IDD_NCENGRAVE_PAGE1), m_pApp(pApp) {
  // Comes before LoadText below, which needs the registered strings, and before the page is shown,
  // which needs its template.
  RegisterGlypheryResources();
  WithoutHelp(*this);
  m_strText = LoadText(IDS_NC_ENGRAVE_TEXT);
  MapNotify(IDC_NC1_NOT_NOW, BN_CLICKED, [this] { m_bGenerate = 0; });
  MapNotify(IDC_NC1_YES, BN_CLICKED, [this] { m_bGenerate = 1; });
  MapNotify(IDC_NC1_LAYER, CBN_SELCHANGE, [this] {
    // The layer has no line in DoDataExchange, so this is where the user's choice reaches
    // m_strLayer. Without a valid selection the earlier name stays.
    CString name;
    if (m_cbLayer.GetSelectedLayerName(name) >= 0) m_strLayer = name;
  });
  // The id is captured by value because the handlers run after the loop variable is gone.
  for (UINT id : {IDC_NC1_DIAMETER, IDC_NC1_RPLANE, IDC_NC1_SURFACE, IDC_NC1_DEPTH, IDC_NC1_TRAVERSE})
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatField(*this, static_cast<int>(id), kFieldLength); });
  for (UINT id : {IDC_NC1_FEED, IDC_NC1_ZFEED})
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatField(*this, static_cast<int>(id), kFieldFeed); });
  MapNotify(IDC_NC1_SPEED, EN_KILLFOCUS, [this] { ReformatField(*this, IDC_NC1_SPEED, kFieldSpeed); });
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
    // Sender and code are checked before lParam is read as an NMUPDOWN, since other notifications
    // come with other structures behind the same header.
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->idFrom != IDC_NC1_TOOL_SPIN || hdr->code != UDN_DELTAPOS) return 0;
    StepTool(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
    return 0;
  });
}

DlgTemplate CNCengravePage1::Template() {
  DlgTemplate t;
  t.id = IDD_NCENGRAVE_PAGE1;
  t.caption = "Engrave (Unicode)";
  t.cx = 520;
  t.cy = 380;
  // Labels sit 4 lower than the y passed in, which centres them on the 24-high field beside them:
  // y 194 gives a label from 198 to 216 next to an edit from 194 to 218.
  const auto label = [](const char* text, int x, int y, int w) {
    return DlgItemTemplate{DlgItemKind::Static, 0, text, RECT{x, y + 4, x + w, y + 22}, WS_VISIBLE};
  };
  const auto edit = [](UINT id, int x, int y, int w) {
    return DlgItemTemplate{DlgItemKind::Edit, id, "", RECT{x, y, x + w, y + 24}};
  };
  t.items = {
      label("Text to engrave", 12, 6, 300),
      {DlgItemKind::MultiEdit, IDC_NC1_TEXT, "", RECT{12, 30, 508, 110}},
      label("Draw on layer", 12, 122, 110),
      {DlgItemKind::ComboList, IDC_NC1_LAYER, "", RECT{126, 122, 300, 146}},
      label("Toolpath name", 12, 154, 110),
      edit(IDC_NC1_TOOLPATH, 126, 154, 174),
      label("Tool Diameter", 12, 194, 110),
      edit(IDC_NC1_DIAMETER, 126, 194, 120),
      label("Tool No.", 270, 194, 110),
      edit(IDC_NC1_TOOL, 384, 194, 100),
      {DlgItemKind::Spin, IDC_NC1_TOOL_SPIN, "", RECT{484, 194, 504, 218}},
      label("Spindle speed", 12, 226, 110),
      edit(IDC_NC1_SPEED, 126, 226, 120),
      label("Feedrate", 270, 226, 110),
      edit(IDC_NC1_FEED, 384, 226, 120),
      label("Z Feed", 12, 258, 110),
      edit(IDC_NC1_ZFEED, 126, 258, 120),
      label("R plane", 270, 258, 110),
      edit(IDC_NC1_RPLANE, 384, 258, 120),
      label("Z Surface", 12, 290, 110),
      edit(IDC_NC1_SURFACE, 126, 290, 120),
      label("Depth", 270, 290, 110),
      edit(IDC_NC1_DEPTH, 384, 290, 120),
      label("Traverse plane", 12, 322, 110),
      edit(IDC_NC1_TRAVERSE, 126, 322, 120),
      {DlgItemKind::Group, 0, "Generate G code now ?", RECT{270, 314, 508, 370}, WS_VISIBLE},
      {DlgItemKind::Radio, IDC_NC1_NOT_NOW, "Not now", RECT{282, 336, 380, 356}, kShown | WS_GROUP},
      {DlgItemKind::Radio, IDC_NC1_YES, "Yes please", RECT{390, 336, 500, 356}},
  };
  return t;
}

void CNCengravePage1::Load(const PRECISIONTEXTDATA& /*text*/, const NCENGRAVEDATA& nc) {
  // The request's text is not used: the page opens with its prompt.
  m_strText = LoadText(IDS_NC_ENGRAVE_TEXT);
  m_strLayer = RecordText(nc.szLayer);
  m_strToolpath = RecordText(nc.szToolpath);
  m_dDiameter = nc.dToolDiameter;
  m_nTool = 1;
  m_dSpeed = nc.dSpindle;
  m_dFeed = nc.dFeed;
  m_dZFeed = nc.dZFeed;
  m_dRPlane = nc.dRPlane;
  m_dSurface = nc.dZSurface;
  m_dDepth = nc.dDepth;
  m_dTraverse = nc.dTraverse;
  m_nRadio = nc.nGenerateIndex;
  m_bGenerate = nc.bGenerateNow;
  m_nSide = nc.nSide;
}

// Reads members, not controls. ToRecord may meet text that DoDataExchange has converted already,
// and leaves such text as it is.
void CNCengravePage1::Store(PRECISIONTEXTDATA& text, NCENGRAVEDATA& nc) const {
  text.nTextLength = StoreRecordText(text.szText, ToRecord(m_strText));
  StoreRecordText(nc.szLayer, m_strLayer);
  StoreRecordText(nc.szToolpath, m_strToolpath);
  nc.dToolDiameter = m_dDiameter;
  nc.nTool = m_nTool;
  nc.dSpindle = m_dSpeed;
  nc.dFeed = m_dFeed;
  nc.dZFeed = m_dZFeed;
  nc.dRPlane = m_dRPlane;
  nc.dZSurface = m_dSurface;
  nc.dDepth = m_dDepth;
  nc.dTraverse = m_dTraverse;
  nc.nGenerateIndex = m_nRadio;
  nc.bGenerateNow = m_bGenerate;
  nc.nSide = m_nSide;
}

// The base call sends the members to the controls, so whatever is set after it has the last word.
// The layer combo must be attached before it is filled, and filled before a name can be selected;
// with a null m_pApp no layers are added.
BOOL CNCengravePage1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_cbLayer.SubclassCombo(IDC_NC1_LAYER, this);
  if (m_pApp) m_cbLayer.AddLayers(m_pApp->GetLayers());
  m_cbLayer.SelectLayerName(-1, m_strLayer);
  // Whatever the request says, the page offers not to generate now.
  CheckDlgButton(IDC_NC1_NOT_NOW, 1);
  CheckDlgButton(IDC_NC1_YES, 0);
  return TRUE;
}

// Range checks stand right after the exchange of their own field, so a failure is reported against
// that field. Fail leaves by an exception, and the fields further down are then not read.
void CNCengravePage1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  pDX->PrepareEditCtrl(IDC_NC1_TEXT);
  if (pDX->m_bSaveAndValidate) {
    // Converted before the length check, so the limit applies to the stored form, in which a line
    // break takes two characters: 1022 letters and one break make 1024 and are refused.
    m_strText = ToRecord(GetItemText(IDC_NC1_TEXT));
    DDV_MaxChars(pDX, m_strText, kMaxText);
  } else {
    SetItemText(IDC_NC1_TEXT, ToField(m_strText));
  }
  DDX_Text(pDX, IDC_NC1_TOOLPATH, m_strToolpath);
  DDV_MaxChars(pDX, m_strToolpath, kMaxName);
  DDX_Length(pDX, IDC_NC1_DIAMETER, m_dDiameter);
  DDV_Length(pDX, m_dDiameter, 0, kMaxDiameter);
  DDX_Text(pDX, IDC_NC1_TOOL, m_nTool);
  DDV_MinMaxInt(pDX, m_nTool, 1, 255);
  DDX_Speed(pDX, IDC_NC1_SPEED, m_dSpeed);
  DDX_Feed(pDX, IDC_NC1_FEED, m_dFeed);
  DDX_Feed(pDX, IDC_NC1_ZFEED, m_dZFeed);
  DDX_Length(pDX, IDC_NC1_RPLANE, m_dRPlane);
  DDV_Length(pDX, m_dRPlane, 0, kMaxRPlane);
  DDX_Length(pDX, IDC_NC1_SURFACE, m_dSurface);
  DDX_Length(pDX, IDC_NC1_DEPTH, m_dDepth);
  DDV_Length(pDX, m_dDepth, 0, kMaxDepth);
  DDX_Length(pDX, IDC_NC1_TRAVERSE, m_dTraverse);
  DDX_Radio(pDX, IDC_NC1_NOT_NOW, m_nRadio);
  // Asked last, so errors in the numbers are reported first. The text field is named again because
  // the exchanges in between have moved on to other controls, and Fail puts the focus on the one
  // named last.
  if (pDX->m_bSaveAndValidate && m_strText.IsEmpty()) {
    pDX->PrepareEditCtrl(IDC_NC1_TEXT);
    ErrorBox(IDS_NO_TEXT);
    pDX->Fail();
  }
}

// Just the sign of delta counts, and it is inverted: with 7 in the field, -1 gives 8 and +1 gives
// 6. No limit is applied here; the range 1 to 255 is checked in DoDataExchange.
void CNCengravePage1::StepTool(int delta) {
  // The spin's own position is not used: the field's number steps, a text
  // that is no number counting as 0.
  const CString text = GetItemText(IDC_NC1_TOOL);
  long tool = std::strtol(text.GetString(), nullptr, 10);
  tool += delta < 0 ? 1 : -1;
  SetItemText(IDC_NC1_TOOL, CString::Formatted("%ld", tool));
}

// ---- Page 2 ----

CNCengravePage2::CNCengravePage2() : CPropertyPage(IDD_NCENGRAVE_PAGE2) {
  RegisterGlypheryResources();
  WithoutHelp(*this);
  m_lfPreview = PreviewFont(CString(), 0, false);
  const UINT radios[] = {IDC_NC2_LEFT, IDC_NC2_CENTRE, IDC_NC2_RIGHT};
  for (int i = 0; i < 3; ++i) {
    // Relies on the justification constants being consecutive in the order left, centre, right: i
    // = 2 must come out as kJustifyRight.
    MapNotify(radios[i], BN_CLICKED, [this, i] {
      m_nJustify = kJustifyLeft + i;
      RepaintPreview();
    });
  }
  // Flips the preview font alone. m_bItalic is read from the check box at the next save, and the
  // two agree because OnInitDialog starts the font from m_bItalic.
  MapNotify(IDC_NC2_ITALIC, BN_CLICKED, [this] {
    m_lfPreview.lfItalic = m_lfPreview.lfItalic ? 0 : 1;
    RepaintPreview();
  });
  MapNotify(IDC_NC2_FACE, CBN_SELCHANGE, [this] {
    m_strFaceName = GetItemText(IDC_NC2_FACE);
    SetFaceName(m_lfPreview, m_strFaceName);
    RepaintPreview();
  });
  // The face list depends on the character set, so it is filled again. m_strFaceName is kept: if
  // the new list lacks that face, the combo shows no selection while the name stays.
  MapNotify(IDC_NC2_CHARSET, CBN_SELCHANGE, [this] {
    m_nCharset = SelectedCharset(m_cbCharset);
    m_lfPreview.lfCharSet = m_nCharset;
    FillFaceCombo(m_fonts, m_cbFace, m_nCharset, m_strFaceName);
    RepaintPreview();
  });
  for (UINT id : {IDC_NC2_WIDTH, IDC_NC2_HEIGHT})
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatField(*this, static_cast<int>(id), kFieldLength); });
  // The preview is an owner-drawn button, so its painting reaches the page as WM_DRAWITEM with the
  // control's id in wParam.
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (wParam != IDC_NC2_PREVIEW || !lParam) return FALSE;
    DrawFacePreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), m_lfPreview, m_strFaceName, m_nJustify);
    return TRUE;
  });
}

DlgTemplate CNCengravePage2::Template() {
  DlgTemplate t;
  t.id = IDD_NCENGRAVE_PAGE2;
  t.caption = "Font (Unicode)";
  t.cx = 520;
  t.cy = 380;
  t.items = {
      {DlgItemKind::Group, 0, "Font", RECT{12, 6, 508, 190}, WS_VISIBLE},
      {DlgItemKind::Check, IDC_NC2_SIMPLE_FONTS, "Use simple fonts", RECT{24, 26, 250, 46}},
      {DlgItemKind::Static, 0, "Character set", RECT{24, 58, 120, 76}, WS_VISIBLE},
      {DlgItemKind::ComboList, IDC_NC2_CHARSET, "", RECT{124, 54, 330, 78}},
      {DlgItemKind::Static, 0, "Name", RECT{24, 90, 120, 108}, WS_VISIBLE},
      {DlgItemKind::ComboList, IDC_NC2_FACE, "", RECT{124, 86, 330, 110}},
      {DlgItemKind::Button, IDC_NC2_PREVIEW, "", RECT{24, 118, 496, 158}, WS_VISIBLE | BS_OWNERDRAW},
      {DlgItemKind::Check, IDC_NC2_ITALIC, "Italic", RECT{24, 164, 120, 184}},
      {DlgItemKind::Check, IDC_NC2_MIRROR, "Mirror Image", RECT{130, 164, 280, 184}},
      {DlgItemKind::Group, 0, "Size", RECT{12, 198, 508, 270}, WS_VISIBLE},
      {DlgItemKind::Static, 0, "Width", RECT{24, 222, 80, 240}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_NC2_WIDTH, "", RECT{84, 218, 210, 242}},
      {DlgItemKind::Static, 0, "Height", RECT{230, 222, 290, 240}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_NC2_HEIGHT, "", RECT{294, 218, 420, 242}},
      {DlgItemKind::Group, 0, "Justification", RECT{12, 278, 508, 326}, WS_VISIBLE},
      {DlgItemKind::Radio, IDC_NC2_LEFT, "Left", RECT{24, 298, 120, 318}, kShown | WS_GROUP},
      {DlgItemKind::Radio, IDC_NC2_CENTRE, "Center", RECT{130, 298, 240, 318}},
      {DlgItemKind::Radio, IDC_NC2_RIGHT, "Right", RECT{250, 298, 360, 318}},
      {DlgItemKind::Static, 0, "Line space, %", RECT{12, 342, 120, 360}, WS_VISIBLE | WS_GROUP},
      {DlgItemKind::Edit, IDC_NC2_LINE_SPACE, "", RECT{124, 338, 210, 362}},
  };
  return t;
}

void CNCengravePage2::Load(const PRECISIONTEXTDATA& r) {
  m_bItalic = 0;
  m_bMirror = 0;
  m_dWidth = r.dWidth;
  m_dHeight = r.dHeight;
  m_strFaceName = RecordText(r.szFaceName);
  m_nCharset = r.nCharset;
  m_nJustify = r.nJustify;
  m_nLineSpacing = r.nLineSpacing;
}

void CNCengravePage2::Store(PRECISIONTEXTDATA& r) const {
  r.bItalic = m_bItalic;
  r.bMirror = m_bMirror;
  r.dWidth = m_dWidth;
  r.dHeight = m_dHeight;
  r.nFaceLength = StoreRecordText(r.szFaceName, m_strFaceName);
  r.nCharset = m_nCharset;
  r.nJustify = m_nJustify;
  r.nLineSpacing = m_nLineSpacing;
}

// Justification is set to left after the base call has shown the loaded value, so the page opens
// on left whatever the request says. The combos are attached before they are filled.
BOOL CNCengravePage2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_nJustify = kJustifyLeft;
  CheckDlgButton(IDC_NC2_LEFT, 1);
  m_lfPreview = PreviewFont(m_strFaceName, m_nCharset, m_bItalic != 0);
  m_cbFace.SubclassCombo(IDC_NC2_FACE, this);
  m_cbCharset.SubclassCombo(IDC_NC2_CHARSET, this);
  m_cbFace.SetAutoComplete(FALSE);
  m_cbCharset.SetAutoComplete(FALSE);
  FillFaceCombo(m_fonts, m_cbFace, m_nCharset, m_strFaceName);
  FillCharsetCombo(m_cbCharset, m_nCharset);
  RepaintPreview();
  return TRUE;
}

// Justification, face and character set are absent from the save side because the handlers already
// keep them. A load ticks the matching justification button and returns, so the size check belongs
// to a save alone.
void CNCengravePage2::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_NC2_ITALIC, m_bItalic);
  DDX_Check(pDX, IDC_NC2_MIRROR, m_bMirror);
  DDX_Length(pDX, IDC_NC2_WIDTH, m_dWidth);
  DDX_Length(pDX, IDC_NC2_HEIGHT, m_dHeight);
  DDX_Text(pDX, IDC_NC2_LINE_SPACE, m_nLineSpacing);
  DDV_MinMaxInt(pDX, m_nLineSpacing, 100, 300);
  if (!pDX->m_bSaveAndValidate) {
    CheckDlgButton(IDC_NC2_LEFT, m_nJustify == kJustifyLeft);
    CheckDlgButton(IDC_NC2_CENTRE, m_nJustify == kJustifyCentre);
    CheckDlgButton(IDC_NC2_RIGHT, m_nJustify == kJustifyRight);
    return;
  }
  // One size may be zero: width 0 with height 10 passes, 0 with 0 is refused. The message tells
  // the user that a zero size is worked out from the text's aspect ratio.
  if (m_dWidth <= 0 && m_dHeight <= 0) {
    pDX->PrepareEditCtrl(IDC_NC2_WIDTH);
    ErrorBox(IDS_WIDTH_AND_HEIGHT_ZERO);
    pDX->Fail();
  }
}

void CNCengravePage2::RepaintPreview() {
  if (CWnd* preview = GetDlgItem(IDC_NC2_PREVIEW)) preview->Invalidate();
}

// ---- Page 3 ----

CNCengravePage3::CNCengravePage3() : CPropertyPage(IDD_NCENGRAVE_PAGE3) {
  RegisterGlypheryResources();
  WithoutHelp(*this);
  for (int i = 0; i < 6; ++i) MapNotify(kModeRadios[i], BN_CLICKED, [this, i] { OnMode(kModeOfRadio[i]); });
  // Flips the member instead of reading the box, which works because the load side of the exchange
  // has set both to the same state.
  MapNotify(IDC_NC3_FIT, BN_CLICKED, [this] {
    m_bFit = m_bFit ? 0 : 1;
    EnableItem(IDC_NC3_START_ANGLE, m_bArc && !m_bFit);
  });
  for (UINT id : {IDC_NC3_TEXT_ANGLE, IDC_NC3_START_ANGLE})
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatField(*this, static_cast<int>(id), kFieldAngle); });
}

DlgTemplate CNCengravePage3::Template() {
  DlgTemplate t;
  t.id = IDD_NCENGRAVE_PAGE3;
  t.caption = "Options (Unicode)";
  t.cx = 520;
  t.cy = 380;
  t.items = {
      {DlgItemKind::Group, 0, "Position", RECT{12, 6, 508, 166}, WS_VISIBLE},
      {DlgItemKind::Radio, IDC_NC3_CURSOR, "Engrave text at the cursor position", RECT{24, 26, 496, 46},
       kShown | WS_GROUP},
      {DlgItemKind::Radio, IDC_NC3_LINE, "Engrave text along a line", RECT{24, 48, 496, 68}},
      {DlgItemKind::Radio, IDC_NC3_ARC_OUTSIDE, "Engrave text OUTSIDE an arc", RECT{24, 70, 496, 90}},
      {DlgItemKind::Radio, IDC_NC3_ARC_INSIDE, "Engrave text INSIDE an arc", RECT{24, 92, 496, 112}},
      {DlgItemKind::Radio, IDC_NC3_CONTOUR_LEFT, "Engrave text LEFT of a contour", RECT{24, 114, 496, 134}},
      {DlgItemKind::Radio, IDC_NC3_CONTOUR_RIGHT, "Engrave text RIGHT of a contor", RECT{24, 136, 496, 156}},
      {DlgItemKind::Static, 0, "Text Angle", RECT{12, 184, 150, 202}, WS_VISIBLE | WS_GROUP},
      {DlgItemKind::Edit, IDC_NC3_TEXT_ANGLE, "", RECT{154, 180, 280, 204}},
      {DlgItemKind::Static, 0, "Start angle on arc", RECT{12, 216, 150, 234}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_NC3_START_ANGLE, "", RECT{154, 212, 280, 236}},
      {DlgItemKind::Check, IDC_NC3_VERTICAL, "Vertical Alignment", RECT{12, 250, 250, 270}},
      {DlgItemKind::Check, IDC_NC3_FIT, "Fit text to arc / line", RECT{12, 274, 250, 294}},
  };
  return t;
}

void CNCengravePage3::Load(const PRECISIONTEXTDATA& r) {
  m_nMode = r.nPosition;
  m_bVertical = 0;
  m_dTextAngle = r.dAngle;
  m_bFit = r.bFit;
  m_dStartAngle = 0;
  m_bLine = r.bPickedLine;
  m_bArc = r.bPickedArc;
  m_bCurve = r.bPickedCurve;
}

void CNCengravePage3::Store(PRECISIONTEXTDATA& r) const {
  r.nPosition = m_nMode;
  r.bVertical = m_bVertical;
  r.dAngle = m_dTextAngle;
  r.bFit = m_bFit;
}

// Closes the modes for which nothing suitable is picked: with a line alone, both arc and both
// contour buttons are disabled, while fitting stays open because it takes a line or an arc.
BOOL CNCengravePage3::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  EnableItem(IDC_NC3_LINE, m_bLine != 0);
  EnableItem(IDC_NC3_ARC_OUTSIDE, m_bArc != 0);
  EnableItem(IDC_NC3_ARC_INSIDE, m_bArc != 0);
  EnableItem(IDC_NC3_CONTOUR_LEFT, m_bCurve != 0);
  EnableItem(IDC_NC3_CONTOUR_RIGHT, m_bCurve != 0);
  EnableItem(IDC_NC3_START_ANGLE, m_bArc && !m_bFit);
  EnableItem(IDC_NC3_FIT, m_bLine || m_bArc);
  return TRUE;
}

void CNCengravePage3::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // The member holds a mode, not a button index, so DDX_Radio cannot serve here. A save needs no
  // counterpart, as OnMode has already set m_nMode.
  if (!pDX->m_bSaveAndValidate) SetRadioIndex(IDC_NC3_CURSOR, RadioOfMode(m_nMode));
  DDX_Angle(pDX, IDC_NC3_TEXT_ANGLE, m_dTextAngle);
  DDV_Angle(pDX, m_dTextAngle, kMinAngle, kMaxAngle);
  DDX_Angle(pDX, IDC_NC3_START_ANGLE, m_dStartAngle);
  DDV_Angle(pDX, m_dStartAngle, kMinAngle, kMaxAngle);
  DDX_Check(pDX, IDC_NC3_VERTICAL, m_bVertical);
  DDX_Check(pDX, IDC_NC3_FIT, m_bFit);
  // OnMode disables the vertical box in the arc and contour modes but leaves its tick in place, so
  // the flag is cleared here, after DDX_Check has read it.
  if (pDX->m_bSaveAndValidate && m_nMode != 0 && m_nMode != 1) m_bVertical = 0;
}

void CNCengravePage3::OnMode(int mode) {
  m_nMode = mode;
  const bool onArc = mode == 2 || mode == 3;
  if (onArc) {
    // The arc modes fix the angle: 0 for mode 3, outside, and 180 for mode 2, inside. Member and
    // field are both set, since the next save reads the field and would bring the old angle back.
    m_dTextAngle = mode == 3 ? 0 : 180;
    SetItemText(IDC_NC3_TEXT_ANGLE, FormatAngle(m_dTextAngle));
  }
  EnableItem(IDC_NC3_TEXT_ANGLE, mode == 0);
  EnableItem(IDC_NC3_VERTICAL, mode == 0 || mode == 1);
  EnableItem(IDC_NC3_START_ANGLE, onArc);
  EnableItem(IDC_NC3_FIT, mode >= 1 && mode <= 3);
}

// ---- The sheet ----

CNCengraveSheet::CNCengraveSheet(const CGlypheryApp* pApp, CWnd* pParent)
    : CPropertySheet("Engraving", pParent), m_page1(pApp) {
  m_psh.dwFlags &= ~PSH_HASHELP;
  // The sheet is given pointers to the pages, so they are members and live as long as it does. The
  // order of the calls is the order of the tabs.
  AddPage(&m_page1);
  AddPage(&m_page2);
  AddPage(&m_page3);
}

void CNCengraveSheet::Load(const PRECISIONTEXTDATA& text, const NCENGRAVEDATA& nc) {
  m_page1.Load(text, nc);
  m_page2.Load(text);
  m_page3.Load(text);
}

// The pages write separate fields, so the order of their three calls does not matter. nOutput is
// fixed at 0 because the pages offer no choice of output.
void CNCengraveSheet::Store(PRECISIONTEXTDATA& text, NCENGRAVEDATA& nc) const {
  text.nResult = 1;
  m_page1.Store(text, nc);
  m_page2.Store(text);
  m_page3.Store(text);
  text.nOutput = 0;
  text.bStrokeFont = 0;
}

}  // namespace glyphery
