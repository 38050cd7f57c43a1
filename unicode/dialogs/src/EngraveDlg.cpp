/*
 * Runs the engraving dialog on a set of member variables that stand between an ENGRAVETEXTDATA
 * record and the controls. Load copies the record into the members, DoDataExchange moves text,
 * numbers and some of the checks between members and controls, and Store copies the members back.
 * The constructor's handlers change the remaining choices directly, then call UpdateControlStates,
 * which derives check marks, visibility and read-only fields from the members. The face name,
 * charset and italic choice also feed m_lfPreview, which the owner-drawn preview uses. A pick on
 * screen ends the dialog with kEngravePick, so the members have to be complete before it closes.
 */
#include "glyphery/EngraveDlg.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/CodePage.h"
#include "core/DataExchange.h"
#include "gui/CommonControls.h"
#include "gui/DataExchange.h"
#include "glyphery/CharsetDlg.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/Resources.h"
#include "glyphery/TextFields.h"
#include "glyphery/UnitFields.h"

namespace glyphery {

namespace {

constexpr int kTrueTypeFonts = 4;
// Inclusive-looking bounds are handed to DDV_Angle with the start angle in DoDataExchange; an
// entry such as 400 lies beyond them.
constexpr int kStartAngleMin = -180;
constexpr int kStartAngleMax = 360;
constexpr int kRecordTrueType = 4;  // the preview font's output precision

}  // namespace

CEngraveDlg::CEngraveDlg(const CGlypheryApp* pApp, CWnd* pParent) : CDialog(IDD_ENGRAVE, pParent), m_pApp(pApp) {
  RegisterGlypheryResources();
  // One handler body serves the three buttons. The id is captured by value because the loop
  // variable is gone when the click arrives. It maps left, centre and right to 10, 11 and 12, the
  // numbers that UpdateControlStates compares with and the record stores.
  for (UINT id : {IDC_ENG_LEFT, IDC_ENG_CENTRE, IDC_ENG_RIGHT}) {
    MapNotify(id, BN_CLICKED, [this, id] {
      m_nJustify = id == IDC_ENG_LEFT ? 10 : id == IDC_ENG_CENTRE ? 11 : 12;
      RepaintPreview();
      UpdateControlStates();
    });
  }
  // The arguments are arc flag, contour flag and side. A straight line has no side of its own, so
  // the current m_nSide is passed back and stays in the record; the four others set -1 for outside
  // or left and 1 for inside or right.
  MapNotify(IDC_ENG_ALONG_LINE, BN_CLICKED, [this] { OnBaseLine(0, 0, m_nSide); });
  MapNotify(IDC_ENG_ARC_OUTSIDE, BN_CLICKED, [this] { OnBaseLine(1, 0, -1); });
  MapNotify(IDC_ENG_ARC_INSIDE, BN_CLICKED, [this] { OnBaseLine(1, 0, 1); });
  MapNotify(IDC_ENG_CONTOUR_LEFT, BN_CLICKED, [this] { OnBaseLine(0, 1, -1); });
  MapNotify(IDC_ENG_CONTOUR_RIGHT, BN_CLICKED, [this] { OnBaseLine(0, 1, 1); });
  MapNotify(IDC_ENG_ITALIC, BN_CLICKED, [this] {
    // Only the preview font is toggled here. m_bItalic follows from the check box at the next
    // saving exchange, through DDX_Check.
    m_lfPreview.lfItalic = m_lfPreview.lfItalic ? 0 : 1;
    RepaintPreview();
  });
  MapNotify(IDC_ENG_SIMPLE_FONTS, BN_CLICKED, [this] {
    // The mode is switched first because UpdateControlStates shows or hides controls by it and the
    // preview depends on it. Refilling the combo drops its selection, so the face is taken from it
    // again afterwards, and that step also repaints the preview.
    m_bTrueType = m_bTrueType ? 0 : 1;
    UpdateControlStates();
    FillFontCombo();
    TakeFaceFromCombo();
  });
  MapNotify(IDC_ENG_INSIDE, BN_CLICKED, [this] {
    m_bInsideOutline = m_bInsideOutline ? 0 : 1;
    // Engraving inside the outline and area clearing exclude each other. Switching one on clears
    // the other here and in the handler below, and UpdateControlStates then moves the check marks
    // to match.
    if (m_bInsideOutline) m_bAreaClear = 0;
    UpdateControlStates();
  });
  MapNotify(IDC_ENG_AREA_CLEAR, BN_CLICKED, [this] {
    m_bAreaClear = m_bAreaClear ? 0 : 1;
    if (m_bAreaClear) m_bInsideOutline = 0;
    UpdateControlStates();
  });
  MapNotify(IDC_ENG_CHARSET, BN_CLICKED, [this] {
    CCharsetDlg dlg(this);
    // The charset dialog starts from the current value. Leaving it with anything but OK returns
    // before the members change, so charset, preview font and face list keep agreeing with each
    // other.
    dlg.m_nCharSet = m_nCharset;
    if (dlg.DoModal() != IDOK) return;
    m_nCharset = dlg.m_nCharSet;
    m_lfPreview.lfCharSet = m_nCharset;
    FillFontCombo();
  });
  MapNotify(IDC_ENG_FACE, CBN_SELCHANGE, [this] { TakeFaceFromCombo(); });
  // Picking from the list updates the member at once. Typed text does not pass through here; it is
  // read when DoDataExchange saves.
  MapNotify(IDC_ENG_BASE_CONTOUR, CBN_SELCHANGE, [this] { m_strBaseContour = GetItemText(IDC_ENG_BASE_CONTOUR); });
  MapNotify(IDC_ENG_PICK_CONTOUR, BN_CLICKED, [this] { OnPick(ENGRAVE_PICK_CONTOUR); });
  MapNotify(IDC_ENG_PICK_POINT, BN_CLICKED, [this] { OnPick(ENGRAVE_PICK_POINT); });
  for (UINT id : {IDC_ENG_X, IDC_ENG_Y, IDC_ENG_DIAMETER, IDC_ENG_FEED_PLANE, IDC_ENG_SURFACE, IDC_ENG_DEPTH,
                  IDC_ENG_HEIGHT, IDC_ENG_WIDTH}) {
    // A length is rewritten in its standard form when the user leaves the field. The two angle
    // fields get their own loop because they need kFieldAngle instead of kFieldLength.
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatField(*this, static_cast<int>(id), kFieldLength); });
  }
  for (UINT id : {IDC_ENG_START_ANGLE, IDC_ENG_ANGLE}) {
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatField(*this, static_cast<int>(id), kFieldAngle); });
  }
  // For WM_DRAWITEM, wParam carries the control's id and lParam points to the drawing data. Other
  // owner-drawn items and a null pointer are answered with FALSE, as not handled.
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (wParam != IDC_ENG_PREVIEW || !lParam) return FALSE;
    return DrawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  });
}

// Builds the layout in code. WS_GROUP matters for the radio buttons: it starts a group at "Left"
// and at "Engrave text along a line", and the one on the area clear check box ends the
// justification group. Without these marks the two sets of radio buttons could act as one. The
// preview is a button with BS_OWNERDRAW, which is what makes it send the WM_DRAWITEM message
// handled in the constructor.
DlgTemplate CEngraveDlg::Template() {
  constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
  DlgTemplate t;
  t.id = IDD_ENGRAVE;
  t.caption = "Engrave (Unicode)";
  t.cx = 640;
  t.cy = 496;
  t.items = {
      {DlgItemKind::Static, 0, "The text to be engraved", RECT{12, 10, 300, 28}, WS_VISIBLE},
      {DlgItemKind::MultiEdit, IDC_ENG_TEXT, "", RECT{12, 30, 300, 132}},
      {DlgItemKind::Group, 0, "Font", RECT{12, 140, 300, 340}, WS_VISIBLE},
      {DlgItemKind::Check, IDC_ENG_SIMPLE_FONTS, "Use simple fonts", RECT{24, 160, 170, 180}},
      {DlgItemKind::Button, IDC_ENG_CHARSET, "CharacterSet", RECT{180, 156, 288, 182}},
      {DlgItemKind::Static, 0, "Name", RECT{24, 192, 76, 210}, WS_VISIBLE},
      {DlgItemKind::ComboList, IDC_ENG_FACE, "", RECT{80, 188, 288, 212}},
      {DlgItemKind::Button, IDC_ENG_PREVIEW, "", RECT{24, 218, 288, 264}, WS_VISIBLE | BS_OWNERDRAW},
      {DlgItemKind::Check, IDC_ENG_ITALIC, "Italic", RECT{24, 270, 104, 290}},
      {DlgItemKind::Check, IDC_ENG_MIRROR, "Mirror Image", RECT{112, 270, 230, 290}},
      {DlgItemKind::Check, IDC_ENG_VERTICAL, "Vertical Alignment", RECT{24, 292, 288, 312}},
      {DlgItemKind::Check, IDC_ENG_INSIDE, "Engrave inside character outline", RECT{24, 314, 288, 334}},
      {DlgItemKind::Group, 0, "Justification", RECT{12, 346, 300, 394}, WS_VISIBLE},
      {DlgItemKind::Radio, IDC_ENG_LEFT, "Left", RECT{24, 366, 100, 386}, kShown | WS_GROUP},
      {DlgItemKind::Radio, IDC_ENG_CENTRE, "Center", RECT{110, 366, 190, 386}},
      {DlgItemKind::Radio, IDC_ENG_RIGHT, "Right", RECT{200, 366, 288, 386}},
      {DlgItemKind::Check, IDC_ENG_AREA_CLEAR, "Area clear each character", RECT{12, 402, 300, 422},
       kShown | WS_GROUP},
      {DlgItemKind::Check, IDC_ENG_TRAVERSE, "Traverse at feed change plane", RECT{12, 426, 300, 446}},
      {DlgItemKind::Group, 0, "Base line", RECT{312, 10, 628, 240}, WS_VISIBLE},
      {DlgItemKind::Radio, IDC_ENG_ALONG_LINE, "Engrave text along a line", RECT{324, 28, 616, 48},
       kShown | WS_GROUP},
      {DlgItemKind::Radio, IDC_ENG_ARC_OUTSIDE, "Engrave text OUTSIDE an arc", RECT{324, 50, 616, 70}},
      {DlgItemKind::Radio, IDC_ENG_ARC_INSIDE, "Engrave text INSIDE an arc", RECT{324, 72, 616, 92}},
      {DlgItemKind::Radio, IDC_ENG_CONTOUR_LEFT, "Engrave text LEFT of a contour", RECT{324, 94, 616, 114}},
      {DlgItemKind::Radio, IDC_ENG_CONTOUR_RIGHT, "Engrave text RIGHT of a contor", RECT{324, 116, 616, 136}},
      {DlgItemKind::Static, 0, "Base Contour", RECT{324, 146, 414, 164}, WS_VISIBLE | WS_GROUP},
      {DlgItemKind::ComboEdit, IDC_ENG_BASE_CONTOUR, "", RECT{416, 142, 580, 166}},
      {DlgItemKind::Button, IDC_ENG_PICK_CONTOUR, "Pick on screen", RECT{586, 142, 616, 166},
       kShown | BS_BITMAP},
      {DlgItemKind::Static, 0, "X", RECT{324, 178, 340, 196}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_X, "", RECT{342, 174, 456, 198}},
      {DlgItemKind::Static, 0, "Y", RECT{464, 178, 480, 196}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_Y, "", RECT{482, 174, 580, 198}},
      {DlgItemKind::Button, IDC_ENG_PICK_POINT, "Pick on screen", RECT{586, 174, 616, 198}, kShown | BS_BITMAP},
      {DlgItemKind::Static, 0, "Dia.", RECT{324, 210, 356, 228}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_DIAMETER, "", RECT{358, 206, 456, 230}},
      {DlgItemKind::Static, 0, "Start Ang.", RECT{464, 210, 530, 228}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_START_ANGLE, "", RECT{532, 206, 616, 230}},
      {DlgItemKind::Group, 0, "Size", RECT{312, 248, 628, 338}, WS_VISIBLE},
      {DlgItemKind::Static, 0, "Height", RECT{324, 270, 376, 288}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_HEIGHT, "", RECT{378, 266, 466, 290}},
      {DlgItemKind::Static, 0, "Width", RECT{476, 270, 526, 288}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_WIDTH, "", RECT{528, 266, 616, 290}},
      {DlgItemKind::Static, 0, "Angle", RECT{324, 302, 376, 320}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_ANGLE, "", RECT{378, 298, 466, 322}},
      {DlgItemKind::Group, 0, "Z levels", RECT{312, 346, 628, 444}, WS_VISIBLE},
      {DlgItemKind::Static, 0, "Feed change plane", RECT{324, 366, 470, 384}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_FEED_PLANE, "", RECT{478, 362, 616, 386}},
      {DlgItemKind::Static, 0, "Work surface", RECT{324, 392, 470, 410}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_SURFACE, "", RECT{478, 388, 616, 412}},
      {DlgItemKind::Static, 0, "Depth of Engraving", RECT{324, 418, 470, 436}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_ENG_DEPTH, "", RECT{478, 414, 616, 438}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{440, 458, 528, 484}},
      {DlgItemKind::Button, IDCANCEL, "Cancel", RECT{540, 458, 628, 484}},
  };
  return t;
}

// Fills members only and touches no control, so it belongs before the dialog is shown:
// OnInitDialog builds the preview font, the selections and the check marks from these values.
// RecordText turns the fixed-size character arrays of the record into strings.
void CEngraveDlg::Load(const ENGRAVETEXTDATA& r) {
  m_nJustify = r.nJustify;
  m_nSide = r.nDirection;
  m_bItalic = r.bItalic;
  m_bMirror = r.bMirror;
  m_bVertical = r.bVertical;
  m_bInsideOutline = r.bInsideOutline;
  m_bTraverse = r.bTravelOnFeedPlane;
  m_bAreaClear = r.bAreaClear;
  m_bTrueType = 1;
  m_bOnArc = r.bOnArc;
  m_bAlongContour = r.bAlongContour;
  m_dX = r.dX;
  m_dY = r.dY;
  m_dDiameter = r.dArcDiameter;
  m_dStartAngle = r.dStartAngle;
  m_dFeedPlane = r.dFeedChangePlane;
  m_dSurface = r.dWorkSurface;
  m_dDepth = r.dDepth;
  m_dHeight = r.dHeight;
  m_dAngle = r.dAngle;
  m_dWidth = r.dWidth;
  m_strText = RecordText(r.szText);
  m_strFaceName = RecordText(r.szFaceName);
  m_strBaseContour = RecordText(r.szContour);
  m_nCharset = r.nCharset;
}

// Writes the members, not the controls, so it gives the user's latest input only after a
// successful saving exchange. The font choice is kept the other way round in the record:
// m_bTrueType 1 becomes bStrokeFont 0, and 0 becomes 1. The engraved text goes through ToRecord
// first, the counterpart of the ToField call that fills the edit field.
void CEngraveDlg::Store(ENGRAVETEXTDATA& r) const {
  r.nJustify = m_nJustify;
  r.nDirection = m_nSide;
  r.bItalic = m_bItalic;
  r.bMirror = m_bMirror;
  r.bVertical = m_bVertical;
  r.bInsideOutline = m_bInsideOutline;
  r.bTravelOnFeedPlane = m_bTraverse;
  r.bAreaClear = m_bAreaClear;
  r.bStrokeFont = m_bTrueType ? 0 : 1;
  r.bOnArc = m_bOnArc;
  r.bAlongContour = m_bAlongContour;
  r.dX = m_dX;
  r.dY = m_dY;
  r.dArcDiameter = m_dDiameter;
  r.dStartAngle = m_dStartAngle;
  r.dFeedChangePlane = m_dFeedPlane;
  r.dWorkSurface = m_dSurface;
  r.dDepth = m_dDepth;
  r.dHeight = m_dHeight;
  r.dAngle = m_dAngle;
  r.dWidth = m_dWidth;
  SetRecordText(r.szText, ToRecord(m_strText));
  SetRecordText(r.szFaceName, m_strFaceName);
  SetRecordText(r.szContour, m_strBaseContour);
  r.nCharset = m_nCharset;
}

BOOL CEngraveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The combo members have to be attached to their controls before the code below fills, searches
  // or selects in them.
  m_cbBaseContour.SubclassCombo(IDC_ENG_BASE_CONTOUR, this);
  m_cbFace.SubclassCombo(IDC_ENG_FACE, this);
  // The program's combo boxes complete nothing.
  m_cbBaseContour.SetAutoComplete(FALSE);
  m_cbFace.SetAutoComplete(FALSE);

  // Starts from a zeroed LOGFONT so that fields not named here hold no leftovers. Later handlers
  // change single fields of it, and DrawPreview reads it on each repaint.
  m_lfPreview = LOGFONT{};
  m_lfPreview.lfHeight = 24;
  m_lfPreview.lfWeight = FW_NORMAL;
  m_lfPreview.lfItalic = m_bItalic ? 1 : 0;
  m_lfPreview.lfCharSet = m_nCharset;
  m_lfPreview.lfOutPrecision = kRecordTrueType;
  SetFaceName(m_lfPreview, m_strFaceName);

  // Without an application object the list stays empty, and the stored name can still be shown by
  // the code below.
  if (m_pApp) m_pApp->FillContourCombo(m_cbBaseContour);
  // Sorts the entries in the Qt model behind the combo. This comes before the search because
  // sorting moves entries and would make a found index point at another name.
  if (auto* combo = qobject_cast<QComboBox*>(m_cbBaseContour.GetSafeHwnd())) combo->model()->sort(0);
  // An entry is selected only if its text equals the stored name exactly. If the search finds a
  // name that differs, for example in upper and lower case, or finds none, the stored text is put
  // into the edit field unchanged instead of being replaced by the list's spelling.
  const int found = m_cbBaseContour.FindStringExact(-1, m_strBaseContour);
  if (found >= 0 && m_cbBaseContour.GetLBText(found) == m_strBaseContour) m_cbBaseContour.SetCurSel(found);
  else SetItemText(IDC_ENG_BASE_CONTOUR, m_strBaseContour);

  FillFontCombo();
  UpdateControlStates();
  SetItemImage(IDC_ENG_PICK_CONTOUR, IDB_PICK);
  SetItemImage(IDC_ENG_PICK_POINT, IDB_PICK);
  return TRUE;
}

// Runs in both directions, as pDX->m_bSaveAndValidate tells. The justification, base line, simple
// font, inside and area clear choices are missing here because their click handlers keep the
// members current.
void CEngraveDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The number fields in the order they are checked.
  DDX_Length(pDX, IDC_ENG_X, m_dX);
  DDX_Length(pDX, IDC_ENG_Y, m_dY);
  DDX_Length(pDX, IDC_ENG_DIAMETER, m_dDiameter);
  DDX_Angle(pDX, IDC_ENG_START_ANGLE, m_dStartAngle);
  // The range check directly follows the exchange of the same field, so that a refusal refers to
  // the start angle and not to a later field.
  DDV_Angle(pDX, m_dStartAngle, kStartAngleMin, kStartAngleMax);
  DDX_Length(pDX, IDC_ENG_FEED_PLANE, m_dFeedPlane);
  DDX_Length(pDX, IDC_ENG_SURFACE, m_dSurface);
  DDX_Length(pDX, IDC_ENG_DEPTH, m_dDepth);
  DDX_Length(pDX, IDC_ENG_HEIGHT, m_dHeight);
  DDX_Angle(pDX, IDC_ENG_ANGLE, m_dAngle);
  DDX_Length(pDX, IDC_ENG_WIDTH, m_dWidth);
  DDX_Check(pDX, IDC_ENG_ITALIC, m_bItalic);
  DDX_Check(pDX, IDC_ENG_MIRROR, m_bMirror);
  DDX_Check(pDX, IDC_ENG_VERTICAL, m_bVertical);
  DDX_Check(pDX, IDC_ENG_TRAVERSE, m_bTraverse);
  if (pDX->m_bSaveAndValidate) {
    m_strText = ToRecord(GetItemText(IDC_ENG_TEXT));
    // The face name is replaced only when an entry is selected. A stored face that the list does
    // not offer, perhaps because the font is not installed, therefore survives a save.
    if (m_cbFace.GetCurSel() >= 0) m_strFaceName = m_cbFace.GetLBText(m_cbFace.GetCurSel());
  } else {
    SetItemText(IDC_ENG_TEXT, ToField(m_strText));
  }
  // The rest checks user input, so filling the controls ends here.
  if (!pDX->m_bSaveAndValidate) return;
  // One of the two sizes is enough: height 0 with width 5 passes, while height 0 with width 0 is
  // refused. PrepareEditCtrl comes before Fail to name the field the user should return to.
  if (m_dWidth <= 0 && m_dHeight <= 0) {
    pDX->PrepareEditCtrl(IDC_ENG_HEIGHT);
    ErrorBox(IDS_WIDTH_AND_HEIGHT_ZERO);
    pDX->Fail();
  }
  // The base contour's text is taken as typed.
  m_strBaseContour = GetItemText(IDC_ENG_BASE_CONTOUR);
  // A contour name is checked only in the contour modes; otherwise the text is kept without a
  // check. An empty name gets its own message before the lookup. IsContourName ignores case, so
  // "EDGE" passes for a contour called "edge", and the member keeps the spelling that was typed.
  // Without an application object no name can be confirmed, so the name is refused.
  if (m_bAlongContour) {
    pDX->PrepareCtrl(IDC_ENG_BASE_CONTOUR);
    if (m_strBaseContour.IsEmpty()) {
      ErrorBox(IDS_NO_CONTOUR_NAME);
      pDX->Fail();
    }
    if (!m_pApp || !m_pApp->IsContourName(m_strBaseContour)) {
      ErrorBox(IDS_NOT_A_CONTOUR_NAME, m_strBaseContour);
      pDX->Fail();
    }
  }
}

// Brings the controls in line with the members. It reads nothing back from the controls, so a
// handler has to change the members first and call this afterwards.
void CEngraveDlg::UpdateControlStates() {
  CheckDlgButton(IDC_ENG_LEFT, m_nJustify == 10);
  CheckDlgButton(IDC_ENG_CENTRE, m_nJustify == 11);
  CheckDlgButton(IDC_ENG_RIGHT, m_nJustify == 12);
  // The box reads "Use simple fonts", the opposite of m_bTrueType, hence the swapped values.
  CheckDlgButton(IDC_ENG_SIMPLE_FONTS, m_bTrueType ? 0 : 1);
  CheckDlgButton(IDC_ENG_INSIDE, m_bInsideOutline ? 1 : 0);
  CheckDlgButton(IDC_ENG_AREA_CLEAR, m_bAreaClear ? 1 : 0);
  // These two options are offered for TrueType fonts only. Hiding them leaves their members as
  // they were, so the choice is back when TrueType is switched on again.
  ShowAndEnable(*this, IDC_ENG_INSIDE, m_bTrueType != 0);
  ShowAndEnable(*this, IDC_ENG_AREA_CLEAR, m_bTrueType != 0);

  // Exactly one of the three modes comes out true. If a record sets both flags, the contour wins:
  // m_bOnArc 1 with m_bAlongContour 1 gives arc false, contour true and line false.
  const bool arc = m_bOnArc != 0 && m_bAlongContour == 0;
  const bool contour = m_bAlongContour != 0;
  const bool line = !arc && !contour;
  // Each field is locked in the modes that do not take it from the user: diameter and start angle
  // are open on an arc, the base contour along a contour, and the text angle on a line. Position
  // and width are locked along a contour, while height stays open throughout.
  SetReadOnly(IDC_ENG_DIAMETER, line || contour);
  SetReadOnly(IDC_ENG_START_ANGLE, line || contour);
  SetReadOnly(IDC_ENG_BASE_CONTOUR, line || arc);
  SetReadOnly(IDC_ENG_ANGLE, arc || contour);
  SetReadOnly(IDC_ENG_X, contour);
  SetReadOnly(IDC_ENG_Y, contour);
  SetReadOnly(IDC_ENG_WIDTH, contour);
  CheckDlgButton(IDC_ENG_ALONG_LINE, line);
  // Only -1 means outside or left. Testing the other button with "not -1" keeps one of the pair
  // checked whatever other side value a record brings, such as 0.
  CheckDlgButton(IDC_ENG_ARC_OUTSIDE, arc && m_nSide == -1);
  CheckDlgButton(IDC_ENG_ARC_INSIDE, arc && m_nSide != -1);
  CheckDlgButton(IDC_ENG_CONTOUR_LEFT, contour && m_nSide == -1);
  CheckDlgButton(IDC_ENG_CONTOUR_RIGHT, contour && m_nSide != -1);
}

void CEngraveDlg::OnBaseLine(int onArc, int alongContour, int side) {
  m_bOnArc = onArc;
  m_bAlongContour = alongContour;
  m_nSide = side;
  // Simple fonts on an arc stand upright outside it and upside down inside.
  if (onArc && !m_bTrueType) SetItemText(IDC_ENG_ANGLE, FormatAngle(side == -1 ? 0.0 : 180.0));
  UpdateControlStates();
}

// Rebuilds the face list for the current charset. Resetting the combo loses its selection, so the
// entry is looked up again by m_strFaceName. If the search finds nothing, its negative result
// clears the selection, and the member keeps the old name until TakeFaceFromCombo runs or a
// selected entry is saved.
void CEngraveDlg::FillFontCombo() {
  m_cbFace.ResetContent();
  m_fonts.FillCombo(nullptr, &m_cbFace, m_nCharset, nullptr, kTrueTypeFonts);
  if (!m_strFaceName.IsEmpty()) m_cbFace.SetCurSel(m_cbFace.FindString(-1, m_strFaceName));
}

void CEngraveDlg::TakeFaceFromCombo() {
  const int selected = m_cbFace.GetCurSel();
  // With nothing selected the name becomes empty, and the preview font is given the empty name
  // too, so member and preview stay in step.
  m_strFaceName = selected >= 0 ? m_cbFace.GetLBText(selected) : CString();
  SetFaceName(m_lfPreview, m_strFaceName);
  RepaintPreview();
}

void CEngraveDlg::OnPick(uint32_t request) {
  // The exchange comes first so that the members hold the current input when the dialog closes. If
  // a field is refused, the dialog stays open and m_nPick keeps its former value.
  if (!UpdateData(TRUE)) return;
  m_nPick = request;
  EndDialog(kEngravePick);
}

// Works on plain edit fields and on combo boxes, where the line edit inside the combo takes the
// setting. A combo that cannot be edited has no line edit, and a missing control or one of another
// kind gives none either; the call then does nothing.
void CEngraveDlg::SetReadOnly(int id, bool readOnly) {
  CWnd* item = GetDlgItem(id);
  QWidget* widget = item ? item->GetSafeHwnd() : nullptr;
  QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
  if (!edit) return;
  edit->setReadOnly(readOnly);
  // A field that takes no typing shows the window's colour.
  QPalette palette = edit->palette();
  // Both colours come from the application's palette and not from the field's present one.
  // Switching back therefore restores the normal background however often the state has changed.
  const QPalette standard = QApplication::palette(edit);
  palette.setColor(QPalette::Base, readOnly ? standard.color(QPalette::Window) : standard.color(QPalette::Base));
  edit->setPalette(palette);
}

// Finds the line edit in the same way as SetReadOnly. A control without one counts as not
// read-only.
bool CEngraveDlg::IsReadOnly(int id) const {
  CWnd* item = GetDlgItem(id);
  QWidget* widget = item ? item->GetSafeHwnd() : nullptr;
  QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
  return edit && edit->isReadOnly();
}

void CEngraveDlg::RepaintPreview() {
  // Only marks the preview for redrawing. The drawing itself follows through WM_DRAWITEM and
  // DrawPreview, so the members and m_lfPreview should be up to date by then.
  if (CWnd* preview = GetDlgItem(IDC_ENG_PREVIEW)) preview->Invalidate();
}

LRESULT CEngraveDlg::DrawPreview(const DRAWITEMSTRUCT& dis) {
  // Simple fonts have no preview.
  DrawFacePreview(dis, m_lfPreview, m_bTrueType ? m_strFaceName : CString(), m_nJustify);
  return TRUE;
}

}  // namespace glyphery
