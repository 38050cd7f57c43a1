/*
 * Runs the dialog that asks for a text, its font, size and output kind, together with a second
 * dialog for placement. The main dialog owns the advanced one as a member, and Load and Store pass
 * the placement fields of the record straight through to it. The two also talk while both are
 * open: a click on the fit box sends WM_PRECISION_FIT to the main dialog, which changes its width
 * at once. Load comes before the dialog is shown and Store after it, as both work on members.
 */
#include "glyphery/PrecisionTextDlg.h"

#include "core/DataExchange.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/Resources.h"
#include "glyphery/TextFields.h"
#include "glyphery/UnitFields.h"

namespace glyphery {

namespace {

constexpr double kMaxSize = 2540;
constexpr double kMaxAngle = 360;
constexpr int kMaxTextLength = 255;
// Index of the last of the six position radios.
constexpr int kLastPosition = 5;

}  // namespace

CPrecisionTextAdvDlg::CPrecisionTextAdvDlg(CWnd* pParent) : CDialog(IDD_PRECISION_TEXT_ADV, pParent) {
  RegisterGlypheryResources();
  MapNotify(IDC_PTA_FIT, BN_CLICKED, [this] {
    // Acts on the click instead of waiting for OK: SendMessage returns after the main dialog has
    // handled the change.
    m_bFit = IsDlgButtonChecked(IDC_PTA_FIT) ? 1 : 0;
    if (m_pParentWnd) m_pParentWnd->SendMessage(WM_PRECISION_FIT, static_cast<WPARAM>(m_bFit));
  });
  MapNotify(IDC_PTA_START_ANGLE, EN_KILLFOCUS, [this] { ReformatField(*this, IDC_PTA_START_ANGLE, kFieldAngle); });
}

// The six radios stand in the order of the position values 0 to 5, inside before outside, so
// DDX_Radio can use the button index as the position without a table.
DlgTemplate CPrecisionTextAdvDlg::Template() {
  constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
  DlgTemplate t;
  t.id = IDD_PRECISION_TEXT_ADV;
  t.caption = "Precision text - advanced options (Unicode)";
  t.cx = 470;
  t.cy = 300;
  t.items = {
      {DlgItemKind::Group, 0, "Position", RECT{12, 10, 458, 170}, WS_VISIBLE},
      {DlgItemKind::Radio, IDC_PTA_CURSOR, "Position text at the cursor using current text alignment",
       RECT{24, 30, 446, 50}, kShown | WS_GROUP},
      {DlgItemKind::Radio, IDC_PTA_LINE, "Position text along the indicated line", RECT{24, 52, 446, 72}},
      {DlgItemKind::Radio, IDC_PTA_ARC_INSIDE, "Position text INSIDE the indicated arc", RECT{24, 74, 446, 94}},
      {DlgItemKind::Radio, IDC_PTA_ARC_OUTSIDE, "Position text OUTSIDE the indicated arc", RECT{24, 96, 446, 116}},
      {DlgItemKind::Radio, IDC_PTA_CURVE_LEFT, "Position text LEFT of the indicated curve", RECT{24, 118, 446, 138}},
      {DlgItemKind::Radio, IDC_PTA_CURVE_RIGHT, "Position text RIGHT of the indicated curve",
       RECT{24, 140, 446, 160}},
      {DlgItemKind::Static, 0, "Start angle on arc", RECT{12, 184, 160, 202}, WS_VISIBLE | WS_GROUP},
      {DlgItemKind::Edit, IDC_PTA_START_ANGLE, "", RECT{164, 180, 284, 204}},
      {DlgItemKind::Check, IDC_PTA_VERTICAL, "Vertical Alignment", RECT{12, 212, 230, 232}},
      {DlgItemKind::Check, IDC_PTA_FIT, "Fit text to arc / line", RECT{240, 212, 458, 232}},
      {DlgItemKind::Check, IDC_PTA_MIRROR, "Mirror Text", RECT{12, 236, 230, 256}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{270, 262, 358, 288}},
      {DlgItemKind::Button, IDCANCEL, "Cancel", RECT{370, 262, 458, 288}},
  };
  return t;
}

BOOL CPrecisionTextAdvDlg::OnInitDialog() {
  // Must come before the base call, whose exchange uses m_nPosition as a radio index: a 9 from the
  // record becomes 0, the cursor position.
  if (m_nPosition < 0 || m_nPosition > kLastPosition) m_nPosition = 0;
  CDialog::OnInitDialog();
  // The code below just switches controls off, for whatever has no picked line, arc or curve
  // behind it. Fitting stays open if one of the three is picked.
  const bool any = m_bLine || m_bArc || m_bCurve;
  if (!m_bLine) EnableItem(IDC_PTA_LINE, false);
  if (!m_bArc) {
    EnableItem(IDC_PTA_ARC_INSIDE, false);
    EnableItem(IDC_PTA_ARC_OUTSIDE, false);
    EnableItem(IDC_PTA_START_ANGLE, false);
  }
  if (!m_bCurve) {
    EnableItem(IDC_PTA_CURVE_LEFT, false);
    EnableItem(IDC_PTA_CURVE_RIGHT, false);
  }
  if (!any) EnableItem(IDC_PTA_FIT, false);
  return TRUE;
}

void CPrecisionTextAdvDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_PTA_CURSOR, m_nPosition);
  DDX_Angle(pDX, IDC_PTA_START_ANGLE, m_dStartAngle);
  DDV_Angle(pDX, m_dStartAngle, -kMaxAngle, kMaxAngle);
  DDX_Check(pDX, IDC_PTA_VERTICAL, m_bVertical);
  DDX_Check(pDX, IDC_PTA_FIT, m_bFit);
  DDX_Check(pDX, IDC_PTA_MIRROR, m_bMirror);
}

CPrecisionTextDlg::CPrecisionTextDlg(CWnd* pParent)
    : CDialog(IDD_PRECISION_TEXT, pParent), m_dlgAdvanced(this) {
  RegisterGlypheryResources();
  m_lfPreview = PreviewFont(CString(), 0, false);
  MapNotify(IDC_PT_ADVANCED, BN_CLICKED, [this] { m_dlgAdvanced.DoModal(); });
  // A face missing from the new list leaves the combo without a selection, but m_strFaceName keeps
  // the name.
  MapNotify(IDC_PT_CHARSET, CBN_SELCHANGE, [this] {
    m_nCharset = SelectedCharset(m_cbCharset);
    m_lfPreview.lfCharSet = m_nCharset;
    FillFaceCombo(m_fonts, m_cbFace, m_nCharset, m_strFaceName);
    RepaintPreview();
  });
  MapNotify(IDC_PT_FACE, CBN_SELCHANGE, [this] {
    const int selected = m_cbFace.GetCurSel();
    m_strFaceName = selected >= 0 ? m_cbFace.GetLBText(selected) : CString();
    SetFaceName(m_lfPreview, m_strFaceName);
    RepaintPreview();
  });
  for (UINT id : {IDC_PT_HEIGHT, IDC_PT_WIDTH})
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatField(*this, static_cast<int>(id), kFieldLength); });
  MapMessage(WM_PRECISION_FIT, [this](WPARAM wParam, LPARAM) -> LRESULT {
    OnFit(wParam != 0);
    return 0;
  });
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (wParam != IDC_PT_PREVIEW || !lParam) return FALSE;
    DrawFacePreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), m_lfPreview, m_strFaceName, kJustifyCentre);
    return TRUE;
  });
}

DlgTemplate CPrecisionTextDlg::Template() {
  constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
  DlgTemplate t;
  t.id = IDD_PRECISION_TEXT;
  t.caption = "Precision Text (Unicode)";
  t.cx = 560;
  t.cy = 420;
  t.items = {
      {DlgItemKind::Static, 0, "Character set", RECT{12, 14, 110, 32}, WS_VISIBLE},
      {DlgItemKind::ComboList, IDC_PT_CHARSET, "", RECT{114, 10, 290, 34}},
      {DlgItemKind::Static, 0, "Font", RECT{12, 46, 110, 64}, WS_VISIBLE},
      {DlgItemKind::ComboList, IDC_PT_FACE, "", RECT{114, 42, 290, 66}},
      {DlgItemKind::Button, IDC_PT_PREVIEW, "", RECT{300, 10, 548, 66}, WS_VISIBLE | BS_OWNERDRAW},
      {DlgItemKind::Static, 0, "Text", RECT{12, 76, 110, 94}, WS_VISIBLE},
      {DlgItemKind::MultiEdit, IDC_PT_TEXT, "", RECT{12, 96, 548, 196}},
      {DlgItemKind::Static, 0, "Height", RECT{12, 212, 70, 230}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_PT_HEIGHT, "", RECT{74, 208, 200, 232}},
      {DlgItemKind::Static, 0, "Width", RECT{220, 212, 280, 230}, WS_VISIBLE},
      {DlgItemKind::Edit, IDC_PT_WIDTH, "", RECT{284, 208, 410, 232}},
      {DlgItemKind::Group, 0, "Output", RECT{12, 244, 548, 366}, WS_VISIBLE},
      {DlgItemKind::Radio, IDC_PT_OUT_CURVES, "Output the text as a series of curves that I can edit",
       RECT{24, 264, 536, 284}, kShown | WS_GROUP},
      {DlgItemKind::Radio, IDC_PT_OUT_CONTOURS,
       "Output the text as a number of contours (so I can add machining later)", RECT{24, 286, 536, 306}},
      {DlgItemKind::Radio, IDC_PT_OUT_PATH, "Output the text as a toolpath without offset", RECT{24, 308, 536, 328}},
      {DlgItemKind::Radio, IDC_PT_OUT_PATH_OFFSET, "Output the text as a toolpath with offset (left or right)",
       RECT{24, 330, 536, 350}},
      {DlgItemKind::Button, IDC_PT_ADVANCED, "Advanced", RECT{12, 382, 112, 408}, kShown | WS_GROUP},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{360, 382, 448, 408}},
      {DlgItemKind::Button, IDCANCEL, "Cancel", RECT{460, 382, 548, 408}},
  };
  return t;
}

// dFitWidth is kept in m_dFitLength in any case, but becomes the starting width just when
// something is picked. With a line picked and dFitWidth 80 the width opens at 80; with nothing
// picked it opens at 0. The text starts as the prompt, not as the record's text.
void CPrecisionTextDlg::Load(const PRECISIONTEXTDATA& r) {
  m_strFaceName = RecordText(r.szFaceName);
  m_nCharset = r.nCharset;
  m_dHeight = r.dHeight;
  const bool picked = r.bPickedLine || r.bPickedArc || r.bPickedCurve;
  m_dWidth = picked ? r.dFitWidth : 0;
  m_dFitLength = r.dFitWidth;
  m_strText = kPrecisionTextPrompt;
  m_nOutput = 0;
  m_dlgAdvanced.m_nPosition = r.nPosition;
  m_dlgAdvanced.m_dStartAngle = r.dAngle;
  m_dlgAdvanced.m_bFit = r.bFit;
  m_dlgAdvanced.m_bLine = r.bPickedLine;
  m_dlgAdvanced.m_bArc = r.bPickedArc;
  m_dlgAdvanced.m_bCurve = r.bPickedCurve;
  m_dlgAdvanced.m_bVertical = 0;
  m_dlgAdvanced.m_bMirror = 0;
}

// Line breaks go into record form here, and both lengths are taken from the stored fields, not
// from the members. dAngle carries the start angle, as it does in Load.
void CPrecisionTextDlg::Store(PRECISIONTEXTDATA& r) const {
  r.nResult = 1;
  r.dAngle = m_dlgAdvanced.m_dStartAngle;
  r.dHeight = m_dHeight;
  r.dWidth = m_dWidth;
  r.nOutput = m_nOutput;
  r.nPosition = m_dlgAdvanced.m_nPosition;
  r.bVertical = m_dlgAdvanced.m_bVertical;
  r.bFit = m_dlgAdvanced.m_bFit;
  r.bMirror = m_dlgAdvanced.m_bMirror;
  r.nCharset = m_nCharset;
  r.nTextLength = StoreRecordText(r.szText, ToRecord(m_strText));
  r.nFaceLength = StoreRecordText(r.szFaceName, m_strFaceName);
}

// The exchange in the base call touches neither combo, so the rule to keep is that each one is
// attached before it is filled.
BOOL CPrecisionTextDlg::OnInitDialog() {
  m_lfPreview = PreviewFont(m_strFaceName, m_nCharset, false);
  m_cbFace.SubclassCombo(IDC_PT_FACE, this);
  m_cbCharset.SubclassCombo(IDC_PT_CHARSET, this);
  FillFaceCombo(m_fonts, m_cbFace, m_nCharset, m_strFaceName);
  CDialog::OnInitDialog();
  FillCharsetCombo(m_cbCharset, m_nCharset);
  return TRUE;
}

void CPrecisionTextDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (pDX->m_bSaveAndValidate) {
    // Names the text field as the current control, so that a failed length check puts the focus
    // there.
    pDX->PrepareEditCtrl(IDC_PT_TEXT);
    m_strText = GetItemText(IDC_PT_TEXT);
    DDV_MaxChars(pDX, m_strText, kMaxTextLength);
  } else {
    SetItemText(IDC_PT_TEXT, ToField(m_strText));
  }
  DDX_Length(pDX, IDC_PT_HEIGHT, m_dHeight);
  DDV_Length(pDX, m_dHeight, 0, kMaxSize);
  DDX_Length(pDX, IDC_PT_WIDTH, m_dWidth);
  DDV_Length(pDX, m_dWidth, 0, kMaxSize);
  DDX_Radio(pDX, IDC_PT_OUT_CURVES, m_nOutput);
}

// Replaces the base OnOK and ends the dialog itself. The base version would run UpdateData again,
// which would read the field afresh and undo the trim. A refused check returns early and leaves
// the dialog open.
void CPrecisionTextDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Emptiness is asked before the blanks go: blanks alone pass as a text.
  if (m_strText.IsEmpty()) {
    FocusItem(IDC_PT_TEXT, true);
    ErrorBox(IDS_NO_TEXT);
    return;
  }
  // Takes spaces off both ends; line breaks are not in the set and stay.
  m_strText.Trim(" ");
  // Both sizes have passed a range check from 0 up, so comparing with exactly 0 is enough. One of
  // them may be 0: height 10 with width 0 goes through.
  if (m_dHeight == 0 && m_dWidth == 0) {
    FocusItem(IDC_PT_TEXT, true);
    ErrorBox(IDS_WIDTH_AND_HEIGHT_ZERO);
    return;
  }
  // DDX_Radio gives -1 when no button of the group is chosen.
  if (m_nOutput < 0) {
    ErrorBox(IDS_NO_OUTPUT_KIND);
    FocusItem(IDC_PT_OUT_CURVES, false);
    return;
  }
  EndDialog(IDOK);
}

// Reads all fields first, because writing them back below would otherwise wipe out what the user
// has typed since the last save. If a field does not pass, the width stays as it is. With
// m_dFitLength 80, ticking gives 80 and unticking gives 0.
void CPrecisionTextDlg::OnFit(bool fit) {
  if (!UpdateData(TRUE)) return;
  m_dWidth = fit ? m_dFitLength : 0;
  UpdateData(FALSE);
}

void CPrecisionTextDlg::RepaintPreview() {
  if (CWnd* preview = GetDlgItem(IDC_PT_PREVIEW)) preview->Invalidate();
}

}  // namespace glyphery
