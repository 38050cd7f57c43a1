/*
 * Builds the engraving dialog from templates made in code: a main window with font, justification
 * and sizes above a tab control whose pages hold text, position, base line and tool.
 * DoDataExchange moves values between controls and members in both directions, and
 * m_bSaveAndValidate tells a save from a load. Clicks that change what is enabled or drawn are
 * written to the members at once and do not wait for the next save. Saving the main window also
 * saves the open page, and the base-line page asks the main window for the text size through
 * m_pMain, which the main window sets while it initialises.
 */
#include "engraving/EngraveDialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "engraving/EngraveFont.h"
#include "gui/CommonControls.h"
#include "plugin/NumberFields.h"
#include "plugin/PluginDialog.h"

namespace tessaly_engraving {

using namespace tessaly_plugin;

namespace {

constexpr int kPageCx = 670, kPageCy = 236;
// Labels get running ids from 1100, restarted in each template. The control ids written as numbers
// in this code end at 1059, so a label does not collide with them.
constexpr int kLabelFirst = 1100;
constexpr int kToolPicture = 1000;
constexpr int kToolSpin = 1026;

struct Field {
  int id;
  const char* label;
};

// Labelled edit fields in a column.
void AddFields(DlgTemplate& t, int& label, std::initializer_list<Field> fields, int x, int y, int labelCx,
               int step = 30) {
  // The label counter is a reference, so labels the caller adds afterwards go on with unused ids.
  // On the position page the group frame takes 1100, X takes 1101 at y 44, and Y takes 1102 at y
  // 74.
  for (const Field& f : fields) {
    t.items.push_back(DlgItem(DlgItemKind::Static, label++, f.label, x, y + 2, labelCx, 20, kLabelStyle));
    t.items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", x + labelCx, y, 100, 22));
    y += step;
  }
}

DlgTemplate PageFrame(UINT id) {
  DlgTemplate t;
  t.id = id;
  t.cx = kPageCx;
  t.cy = kPageCy;
  return t;
}

DlgTemplate TextTemplate() {
  DlgTemplate t = PageFrame(CEngraveTextPage::IDD);
  t.items.push_back(DlgItem(DlgItemKind::Static, kLabelFirst,
                            "Wprowadź tekst do grawerowania\n\nNaciśnij klawisz <Enter>, \naby utworzyć tekst "
                            "wielowierszowy",
                            10, 10, 200, 120, kLabelStyle));
  t.items.push_back(DlgItem(DlgItemKind::MultiEdit, 1014, "", 220, 10, 430, 200));
  return t;
}

DlgTemplate PositionTemplate() {
  DlgTemplate t = PageFrame(CEngravePosnPage::IDD);
  int label = kLabelFirst;
  t.items.push_back(DlgItem(DlgItemKind::Group, label++, "Początek tekstu", 10, 10, 300, 110, kLabelStyle));
  AddFields(t, label, {{1014, "X"}, {1015, "Y"}}, 30, 44, 60);
  return t;
}

DlgTemplate BaseTemplate() {
  DlgTemplate t = PageFrame(CEngraveBasePage::IDD);
  int label = kLabelFirst;
  int y = 10;
  // One radio button for each row of the base-line table, at y 10, 38, 66 and so on. Only 1024
  // carries kGroupStart, which keeps the rows in one group; the check box after the loop starts
  // the next.
  for (const BaseLineRow& row : BaseLines()) {
    t.items.push_back(DlgItem(DlgItemKind::Radio, row.radioId, row.text, 10, y, 330, 24,
                              row.radioId == 1024 ? kGroupStart : WS_VISIBLE | WS_TABSTOP));
    y += 28;
  }
  t.items.push_back(DlgItem(DlgItemKind::Check, 1008, "Wyrównanie w pionie", 360, 10, 280, 24, kGroupStart));
  AddFields(t, label, {{1014, "Kąt"}, {1015, "Średnica"}, {1016, "Kąt początkowy"}}, 360, 44, 160);
  t.items.push_back(DlgItem(DlgItemKind::Static, label++, "Nazwa konturu", 360, 140, 160, 20, kLabelStyle));
  // The id of the main window's font list is used again here for the contour names. The two combos
  // sit in different windows, so a lookup has to be made on the right one.
  t.items.push_back(DlgItem(DlgItemKind::ComboEdit, IDC_ENGRAVE_FONT, "", 360, 162, 260, 24));
  return t;
}

DlgTemplate ToolTemplate() {
  DlgTemplate t = PageFrame(CEngraveToolPage::IDD);
  int label = kLabelFirst;
  t.items.push_back(DlgItem(DlgItemKind::Static, kToolPicture, "", 8, 8, 190, 220, kLabelStyle));
  // The three dimensions beside the picture's marks: overall length, tip
  // length and tip diameter.
  t.items.push_back(DlgItem(DlgItemKind::Edit, 1016, "", 205, 30, 80, 22));
  t.items.push_back(DlgItem(DlgItemKind::Edit, 1015, "", 205, 150, 80, 22));
  t.items.push_back(DlgItem(DlgItemKind::Edit, 1017, "", 205, 196, 80, 22));
  t.items.push_back(DlgItem(DlgItemKind::Static, label++, "Nr", 300, 12, 150, 20, kLabelStyle));
  t.items.push_back(DlgItem(DlgItemKind::Edit, 1014, "", 455, 10, 90, 22));
  t.items.push_back(DlgItem(DlgItemKind::Spin, kToolSpin, "", 546, 10, 20, 22));
  AddFields(t, label, {{1018, "Obroty wrzeciona"}, {1019, "Feedrate (u/min)"}, {1020, "Z feerate (u / min)"}}, 300,
            40, 155, 28);
  t.items.push_back(
      DlgItem(DlgItemKind::Check, 1009, "Select only (Tool is defined elsewhere)", 300, 130, 340, 24, kGroupStart));
  t.items.push_back(DlgItem(DlgItemKind::Check, 1010, "Switch Coolant ON", 300, 156, 340, 24));
  return t;
}

constexpr int kDialogCx = 700, kDialogCy = 640;

DlgTemplate MainTemplate() {
  DlgTemplate t;
  t.id = IDD_ENGRAVE_MAIN;
  t.caption = "Engraving";
  t.cx = kDialogCx;
  t.cy = kDialogCy;
  int label = kLabelFirst;
  auto& items = t.items;
  items.push_back(DlgItem(DlgItemKind::Static, label++, "Nazwa czcionki", 20, 50, 300, 20, kLabelStyle));
  items.push_back(DlgItem(DlgItemKind::ComboList, IDC_ENGRAVE_FONT, "", 20, 72, 310, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Check, 1009, "Use simple fonts", 20, 108, 310, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Check, 1010, "Italic", 20, 134, 310, 24));
  items.push_back(DlgItem(DlgItemKind::Check, 1011, "Mirror image", 20, 160, 310, 24));
  items.push_back(DlgItem(DlgItemKind::Check, 1012, "Graweruj wewnątrz zarysu znaków", 20, 186, 310, 24));
  items.push_back(DlgItem(DlgItemKind::Check, 1013, "Area clear each character", 20, 212, 310, 24));
  // Owner-drawn, so its picture comes from the WM_DRAWITEM handler set in the CDataDlg
  // constructor.
  items.push_back(DlgItem(DlgItemKind::Button, IDC_ENGRAVE_PREVIEW, "", 20, 266, 660, 56, WS_VISIBLE | BS_OWNERDRAW));
  items.push_back(DlgItem(DlgItemKind::Radio, 1024, "Left", 360, 50, 100, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Radio, 1025, "Centre", 460, 50, 100, 24));
  items.push_back(DlgItem(DlgItemKind::Radio, 1057, "Right", 560, 50, 100, 24));
  AddFields(t, label,
            {{1014, "Work surface"},
             {1015, "Płaszczyzna zmiany posuwu"},
             {1016, "Głębokość całkowita"},
             {1018, "Wysokość"},
             {1019, "Szerokość"}},
            360, 84, 210);
  items.push_back(DlgItem(DlgItemKind::Check, 1008, "Traverse at Clearplane", 360, 236, 300, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 600, 110, 30, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 460, 600, 110, 30));
  items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 580, 600, 110, 30));
  return t;
}

// Exchanges an angle and then holds it to -360 to 360 degrees. The range check needs the value
// that the exchange has just read, so it comes second.
void CheckAngle(CDataExchange* pDX, int id, double* value) {
  DDX_Angle(pDX, id, value);
  DDV_MinMaxAngle(pDX, value, -360, 360);
}

// Sorts a combo box's strings, letter case ignored.
void SortComboStrings(CDialogItems& items, int id) {
  std::vector<CString> names;
  for (int i = 0; i < items.GetItemStringCount(id); ++i) names.push_back(items.GetItemString(id, i));
  // A stable sort: names that differ only in letter case keep the order in which they were listed,
  // and duplicates stay.
  std::stable_sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  // The list is emptied and refilled, so a selection has to be made after the sort.
  items.ResetItemStrings(id);
  for (const CString& name : names) items.AddItemString(id, name);
}

}  // namespace

// ---- The pages ----

CEngraveTextPage::CEngraveTextPage() : CMyPropertyPage(IDD) { SetTemplate(TextTemplate()); }

void CEngraveTextPage::DoDataExchange(CDataExchange* pDX) {
  CMyPropertyPage::DoDataExchange(pDX);
  // The typing limit is a setting of the control and is needed just once the values are loaded;
  // the length check below repeats the same 2048 for the exchange itself.
  if (!pDX->m_bSaveAndValidate) LimitItemText(1014, 2048);
  DDX_Text(pDX, 1014, m_strText);
  DDV_MaxChars(pDX, m_strText, 2048);
}

CEngravePosnPage::CEngravePosnPage() : CMyPropertyPage(IDD) { SetTemplate(PositionTemplate()); }

void CEngravePosnPage::DoDataExchange(CDataExchange* pDX) {
  CMyPropertyPage::DoDataExchange(pDX);
  DDX_Length(pDX, 1014, &m_dX);
  DDX_Length(pDX, 1015, &m_dY);
}

BOOL CEngravePosnPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Both fields of this page are lengths, so a single format code, 0, serves whichever one loses
  // the focus.
  if (HIWORD(wParam) == EN_KILLFOCUS) ReformatEditField(*this, LOWORD(wParam), 0);
  return CMyPropertyPage::OnCommand(wParam, lParam);
}

CEngraveBasePage::CEngraveBasePage(CEngraveWorker* worker) : CMyPropertyPage(IDD), m_pWorker(worker) {
  SetTemplate(BaseTemplate());
}

BOOL CEngraveBasePage::OnInitDialog() {
  CMyPropertyPage::OnInitDialog();
  if (m_pWorker) m_pWorker->FillContourCombo(*this, IDC_ENGRAVE_FONT);
  // Sorting comes before the loop that selects the stored contour, because that loop works with
  // positions in the final list.
  SortComboStrings(*this, IDC_ENGRAVE_FONT);
  m_bContours = GetItemStringCount(IDC_ENGRAVE_FONT) > 0;
  if (m_bContours) {
    for (int i = 0; i < GetItemStringCount(IDC_ENGRAVE_FONT); ++i)
      if (GetItemString(IDC_ENGRAVE_FONT, i).CompareNoCase(m_params.strContour) == 0) SetItemSelection(IDC_ENGRAVE_FONT, i);
  } else if (m_params.nBaseLine == 3 || m_params.nBaseLine == 4) {
    m_params.nBaseLine = 0;
  }
  EnableItem(1058, m_bContours != FALSE);
  EnableItem(1059, m_bContours != FALSE);
  UpdateData(FALSE);
  EnableFields();
  return TRUE;
}

// Row 0 of the table is the straight line, 1 and 2 are circles, 3 and 4 are contours. The line
// takes the vertical check and the angle, a circle its diameter and start angle, a contour its
// name. It has to run after each change of nBaseLine, as it reads the member and not the radio
// buttons.
void CEngraveBasePage::EnableFields() {
  const int kind = m_params.nBaseLine;
  const bool line = kind == 0, circle = kind == 1 || kind == 2, contour = kind == 3 || kind == 4;
  EnableItem(1008, line);
  EnableItem(1014, line);
  EnableItem(1015, circle);
  EnableItem(1016, circle);
  EnableItem(IDC_ENGRAVE_FONT, contour);
}

void CEngraveBasePage::DoDataExchange(CDataExchange* pDX) {
  CMyPropertyPage::DoDataExchange(pDX);
  const std::vector<BaseLineRow>& rows = BaseLines();
  if (pDX->m_bSaveAndValidate) {
    // The stored value is the position in the table, not the radio button's id. If no button is
    // checked, the previous value stays.
    for (size_t i = 0; i < rows.size(); ++i)
      if (GetItemCheck(rows[i].radioId)) m_params.nBaseLine = static_cast<int>(i);
  } else {
    for (size_t i = 0; i < rows.size(); ++i)
      SetItemCheck(rows[i].radioId, static_cast<int>(i) == m_params.nBaseLine ? 1 : 0);
  }
  // The check exchange works on an int, so the flag passes through a local one and comes back as
  // TRUE or FALSE.
  int vertical = m_params.bVertical ? 1 : 0;
  DDX_Check(pDX, 1008, vertical);
  m_params.bVertical = vertical ? TRUE : FALSE;
  CheckAngle(pDX, 1014, &m_params.dAngle);
  DDX_Length(pDX, 1015, &m_params.dDiameter);
  CheckAngle(pDX, 1016, &m_params.dStartAngle);
  // A load ends here. What follows reads the combo and tests the circle, which has meaning for a
  // save alone.
  if (!pDX->m_bSaveAndValidate) return;
  const int selected = GetItemSelection(IDC_ENGRAVE_FONT);
  // With nothing selected the combo gives -1 and the contour name held so far is kept.
  if (selected >= 0) m_params.strContour = GetItemString(IDC_ENGRAVE_FONT, selected);
  double height = 0, width = 0;
  // The circle is tested against the size now in the main window's fields, which may be newer than
  // the main window's own members. Without a main window the test runs with height and width 0.
  if (m_pMain) m_pMain->CurrentTextSize(height, width);
  if (const UINT message = CheckBaseCircle(m_params.nBaseLine, m_params.dDiameter, height, width)) {
    // A result of 0 passes. Otherwise the diameter field is marked before the exchange fails, so
    // that the failure points to that field.
    pDX->PrepareEditCtrl(1015);
    FailExchange(pDX, message);
  }
}

BOOL CEngraveBasePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    const std::vector<BaseLineRow>& rows = BaseLines();
    for (size_t i = 0; i < rows.size(); ++i) {
      // The sender is matched against the table, so clicks on other controls of the page, such as
      // the vertical check box, fall through to the base class untouched.
      if (rows[i].radioId != id) continue;
      m_params.nBaseLine = static_cast<int>(i);
      for (const BaseLineRow& r : rows) SetItemCheck(r.radioId, r.radioId == id ? 1 : 0);
      EnableFields();
    }
  } else if (code == EN_KILLFOCUS) {
    // The format code follows the way the field is exchanged: 0 for the diameter, which is a
    // length, and 3 for the two angles.
    ReformatEditField(*this, id, id == 1015 ? 0 : 3);
  }
  return CMyPropertyPage::OnCommand(wParam, lParam);
}

CEngraveToolPage::CEngraveToolPage() : CMyPropertyPage(IDD) {
  SetTemplate(ToolTemplate());
  // The spin buttons report a step through WM_NOTIFY, and the step is applied to the tool number
  // in 1014. The limits 1 and 255 are those the exchange checks, so the arrows cannot lead to a
  // number that a save refuses.
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS && hdr->idFrom == kToolSpin)
      SpinEditValue(*this, 1014, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta, 1, 255);
    return 0;
  });
}

BOOL CEngraveToolPage::OnInitDialog() {
  CMyPropertyPage::OnInitDialog();
  ShowPicture(GetDlgItem(kToolPicture), IDB_ENGRAVE_TOOL);
  EnableFields();
  return TRUE;
}

// With "Select only" set the tool is defined elsewhere, so its tip length, overall length and
// diameter are greyed. The tool number, speed and feeds stay open, since they are still used with
// a tool that is only selected.
void CEngraveToolPage::EnableFields() {
  for (int id : {1015, 1016, 1017}) EnableItem(id, !m_params.bSelectOnly);
}

void CEngraveToolPage::DoDataExchange(CDataExchange* pDX) {
  CMyPropertyPage::DoDataExchange(pDX);
  EngraveParams& p = m_params;
  DDX_Text(pDX, 1014, p.nTool);
  DDV_MinMaxInt(pDX, p.nTool, 1, 255);
  DDX_Length(pDX, 1015, &p.dTipLength);
  DDX_Length(pDX, 1016, &p.dToolLength);
  DDX_Length(pDX, 1017, &p.dToolDiameter);
  // Tested on a save only, so a fresh set of parameters with diameter 0 can still be shown. The
  // test is for zero or less, so a negative diameter gets the same message.
  if (pDX->m_bSaveAndValidate && p.dToolDiameter <= 0) {
    pDX->PrepareEditCtrl(1017);
    FailExchange(pDX, IDS_ENGRAVE_TOOL_ZERO);
  }
  DDX_SpindleSpeed(pDX, 1018, &p.dSpindle);
  DDX_FeedPerMin(pDX, 1019, &p.dFeed);
  DDX_FeedPerMin(pDX, 1020, &p.dZfeed);
  int selectOnly = p.bSelectOnly ? 1 : 0, coolant = p.bCoolant ? 1 : 0;
  DDX_Check(pDX, 1009, selectOnly);
  DDX_Check(pDX, 1010, coolant);
  p.bSelectOnly = selectOnly ? TRUE : FALSE;
  p.bCoolant = coolant ? TRUE : FALSE;
}

BOOL CEngraveToolPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id == 1009) {
    // Member and control are changed together, because a later save takes the flag from the
    // control while EnableFields reads the member.
    m_params.bSelectOnly = !m_params.bSelectOnly;
    SetItemCheck(1009, m_params.bSelectOnly ? 1 : 0);
    EnableFields();
  } else if (code == BN_CLICKED && id == 1010) {
    m_params.bCoolant = !m_params.bCoolant;
    SetItemCheck(1010, m_params.bCoolant ? 1 : 0);
  } else if (code == EN_KILLFOCUS) {
    // The format code goes with the kind of value: 0 for the three lengths, 6 for the spindle
    // speed, 4 for the two feeds. The tool number is a whole number and is left as typed.
    switch (id) {
      case 1015:
      case 1016:
      case 1017: ReformatEditField(*this, id, 0); break;
      case 1018: ReformatEditField(*this, id, 6); break;
      case 1019:
      case 1020: ReformatEditField(*this, id, 4); break;
      default: break;
    }
  }
  return CMyPropertyPage::OnCommand(wParam, lParam);
}

// ---- The main dialog ----

CDataDlg::CDataDlg(CEngraveWorker* worker, CWnd* pParent)
    : CSkinDialogPage(MainTemplate(), pParent), m_pWorker(worker) {
  SetHelpButton(TRUE, 0);
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // Drawing requests for other controls, or without a device context, are answered FALSE,
    // meaning not handled.
    if (wParam != IDC_ENGRAVE_PREVIEW || !dis || !dis->pDC) return FALSE;
    DrawPreview(dis->pDC, dis->rcItem);
    return TRUE;
  });
}

CDataDlg::~CDataDlg() = default;

BOOL CDataDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(IDB_ENGRAVE_BACKGROUND, "Engraving");
  m_previewFont = LOGFONT{};
  m_previewFont.lfHeight = 24;
  m_previewFont.lfWeight = 400;
  m_previewFont.lfItalic = m_params.bItalicText ? 1 : 0;
  m_previewFont.lfCharSet = 0;
  m_previewFont.lfOutPrecision = 4;  // OUT_TT_PRECIS
  // The structure was cleared above and the copy stops one short of the array's size, so the face
  // name stays terminated even when the font's name is longer.
  std::strncpy(m_previewFont.lfFaceName, m_params.strFont, sizeof m_previewFont.lfFaceName - 1);
  // The folder has to be known before FillFontCombo, which lists the stroke fonts from it.
  if (m_pWorker) m_strFontFolder = m_pWorker->FontFolder();
  FillFontCombo();
  EnableGlyphChecks();
  // Linked before the tabs are built, so the base-line page can ask for the text size from its
  // first save on.
  if (m_pBase) m_pBase->m_pMain = this;
  RECT r{10, 330, 690, 590};
  m_tabs.Create(WS_VISIBLE | WS_TABSTOP, r, this, IDC_ENGRAVE_TABS);
  m_tabs.RebuildTabs();
  return TRUE;
}

void CDataDlg::FillFontCombo() {
  ResetItemStrings(IDC_ENGRAVE_FONT);
  // The list holds either stroke-font files or TrueType families. The files arrive already sorted
  // from ListFontFiles; the families are added in the order of their source and are sorted here.
  if (m_params.bSimpleFonts) {
    ListFontFiles(*this, IDC_ENGRAVE_FONT, m_strFontFolder);
  } else {
    CEnumFontFamily families;
    families.FillComboBox(nullptr, *this, IDC_ENGRAVE_FONT, 0, nullptr, kTrueTypeFontType);
    SortComboStrings(*this, IDC_ENGRAVE_FONT);
  }
  // A stored font that is not in the present list leaves the combo without a selection. The member
  // is not changed here; TakeFontFromCombo does that when the caller wants it.
  if (m_params.strFont.IsEmpty()) SetItemSelection(IDC_ENGRAVE_FONT, -1);
  else if (SelectItemStringPrefix(IDC_ENGRAVE_FONT, m_params.strFont) < 0) SetItemSelection(IDC_ENGRAVE_FONT, -1);
}

void CDataDlg::EnableGlyphChecks() {
  EnableItem(1012, !m_params.bSimpleFonts);
  EnableItem(1013, !m_params.bSimpleFonts);
}

void CDataDlg::TakeFontFromCombo() {
  const int selected = GetItemSelection(IDC_ENGRAVE_FONT);
  // No selection gives an empty name, and DrawPreview then shows the frame alone.
  m_params.strFont = selected >= 0 ? GetItemString(IDC_ENGRAVE_FONT, selected) : CString();
  // The whole name is cleared first, so that a shorter name does not keep the tail of a longer
  // one.
  std::memset(m_previewFont.lfFaceName, 0, sizeof m_previewFont.lfFaceName);
  std::strncpy(m_previewFont.lfFaceName, m_params.strFont, sizeof m_previewFont.lfFaceName - 1);
  RepaintPreview();
}

void CDataDlg::RepaintPreview() {
  if (CWnd* preview = GetDlgItem(IDC_ENGRAVE_PREVIEW)) preview->Invalidate();
}

void CDataDlg::CurrentTextSize(double& height, double& width) {
  // The members are the starting values, and are the answer as long as the window does not exist.
  // Once it does, the fields are read directly, without the checks and side effects of a full
  // exchange.
  height = m_params.dTextHeight;
  width = m_params.dTextWidth;
  if (!IsWindow()) return;
  GetLengthValue(*this, 1018, &height);
  GetLengthValue(*this, 1019, &width);
}

void CDataDlg::DrawPreview(CDC* pDC, const RECT& item) {
  // The frame lies 2 inside the button and the drawing area 1 inside the frame: a button 660 by 56
  // leaves 654 by 50 for the text.
  const RECT frame{item.left + 2, item.top + 2, item.right - 2, item.bottom - 2};
  const RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush white;
  white.CreateSolidBrush(RGB(255, 255, 255));
  CPen* oldPen = pDC->SelectObject(&black);
  CBrush* oldBrush = pDC->SelectObject(&white);
  pDC->Rectangle(frame);
  // The old brush and pen go back before the local ones are destroyed, since GDI does not delete
  // an object that is still selected in a device context.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  if (m_params.strFont.IsEmpty()) return;
  if (m_params.bSimpleFonts) {
    // A stroke font is not known to the system, so it is drawn line by line from its file. A
    // weight of 400, set in OnInitDialog, counts as not bold.
    DrawStrokePreview(pDC, inner, m_strFontFolder, m_params.strFont, m_params.nJustify,
                      m_previewFont.lfWeight > 400, m_previewFont.lfItalic != 0);
    return;
  }
  CFont font;
  // Created anew for each drawing, so a changed face or italic flag shows at the next repaint.
  font.CreateFontIndirect(m_previewFont);
  CFont* oldFont = pDC->SelectObject(&font);
  const COLORREF oldColour = pDC->SetTextColor(RGB(0, 0, 0));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const int width = inner.right - inner.left;
  CString text = kPreviewSample;
  // Too long for one line: cut with an ellipsis at the end.
  while (text.GetLength() > 0 && pDC->GetTextExtent(text).cx > width) {
    CString shorter = text.Left(text.GetLength() - (text.Right(3) == "..." ? 4 : 1));
    text = shorter + "...";
    // Ends the loop when the dots alone are still too wide; they would otherwise be cut and added
    // again without end.
    if (shorter.IsEmpty()) break;
  }
  const SIZE extent = pDC->GetTextExtent(text);
  // Centred unless justified left or right. In a width of 654, a text 254 wide starts 200 from the
  // left edge when centred and 400 when set right.
  int x = inner.left + (width - extent.cx) / 2;
  if (m_params.nJustify == 0) x = inner.left;
  else if (m_params.nJustify == 2) x = inner.right - extent.cx;
  pDC->TextOut(x, inner.top + (inner.bottom - inner.top - extent.cy) / 2, text);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColour);
  pDC->SelectObject(oldFont);
}

void CDataDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  EngraveParams& p = m_params;
  // Pairs a check box with a pointer to its flag, so one loop serves both directions of the
  // exchange. A new flag needs a row here and a control of that id in the template.
  struct Check {
    int id;
    BOOL EngraveParams::*flag;
  };
  for (const Check& c : {Check{1008, &EngraveParams::bTraverseAtRplane}, Check{1009, &EngraveParams::bSimpleFonts},
                         Check{1010, &EngraveParams::bItalicText}, Check{1011, &EngraveParams::bMirrorText},
                         Check{1012, &EngraveParams::bInsideGlyph}, Check{1013, &EngraveParams::bAreaClearGlyph}}) {
    int value = p.*c.flag ? 1 : 0;
    DDX_Check(pDX, c.id, value);
    p.*c.flag = value ? TRUE : FALSE;
  }
  if (pDX->m_bSaveAndValidate) {
    // If neither 1025 nor 1057 is checked the result is 0, left.
    p.nJustify = GetItemCheck(1025) ? 1 : GetItemCheck(1057) ? 2 : 0;
  } else {
    // A stored value above 2 is shown as left: a 5 checks 1024, and the next save turns it into 0.
    SetItemCheck(1024, p.nJustify == 0 || p.nJustify > 2 ? 1 : 0);
    SetItemCheck(1025, p.nJustify == 1 ? 1 : 0);
    SetItemCheck(1057, p.nJustify == 2 ? 1 : 0);
  }
  DDX_Length(pDX, 1014, &p.dWorkSurface);
  DDX_Length(pDX, 1015, &p.dRplane);
  DDX_Length(pDX, 1016, &p.dDepth);
  DDX_Length(pDX, 1018, &p.dTextHeight);
  DDX_Length(pDX, 1019, &p.dTextWidth);
  // The open page is saved last, after this window's own fields have passed. A page that refuses
  // its values makes the whole save fail, so OK does not close the dialog over it.
  if (pDX->m_bSaveAndValidate && !m_tabs.UpdateCurrentPage(TRUE)) {
    pDX->PrepareCtrl(IDC_ENGRAVE_TABS);
    pDX->Fail();
  }
}

BOOL CDataDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case 1009:
        m_params.bSimpleFonts = !m_params.bSimpleFonts;
        SetItemCheck(1009, m_params.bSimpleFonts ? 1 : 0);
        FillFontCombo();
        // The refilled list decides which name is kept. A TrueType name missing among the
        // stroke-font files leaves nothing selected, so the font becomes empty and the user has to
        // choose again.
        TakeFontFromCombo();
        if (m_params.bSimpleFonts) {
          // The two glyph options do not apply to stroke fonts. They are cleared as well as
          // greyed, since a greyed box that stayed checked would still be saved.
          m_params.bInsideGlyph = m_params.bAreaClearGlyph = FALSE;
          SetItemCheck(1012, 0);
          SetItemCheck(1013, 0);
        }
        EnableGlyphChecks();
        return TRUE;
      case 1010:
        m_params.bItalicText = !m_params.bItalicText;
        SetItemCheck(1010, m_params.bItalicText ? 1 : 0);
        m_previewFont.lfItalic = m_params.bItalicText ? 1 : 0;
        RepaintPreview();
        return TRUE;
      case 1012:
      case 1013: {
        BOOL& clicked = id == 1012 ? m_params.bInsideGlyph : m_params.bAreaClearGlyph;
        // The two options exclude each other, but both may be off. With 1012 set, a click on 1013
        // moves the mark there, and a second click on 1013 clears both.
        BOOL& other = id == 1012 ? m_params.bAreaClearGlyph : m_params.bInsideGlyph;
        clicked = !clicked;
        other = FALSE;
        SetItemCheck(1012, m_params.bInsideGlyph ? 1 : 0);
        SetItemCheck(1013, m_params.bAreaClearGlyph ? 1 : 0);
        return TRUE;
      }
      case 1024:
      case 1025:
      case 1057:
        m_params.nJustify = id == 1024 ? 0 : id == 1025 ? 1 : 2;
        SetItemCheck(1024, id == 1024 ? 1 : 0);
        SetItemCheck(1025, id == 1025 ? 1 : 0);
        SetItemCheck(1057, id == 1057 ? 1 : 0);
        RepaintPreview();
        return TRUE;
      default: break;
    }
  } else if (code == CBN_SELCHANGE && id == IDC_ENGRAVE_FONT) {
    TakeFontFromCombo();
    return TRUE;
  } else if (code == EN_KILLFOCUS) {
    // The edit fields of this window are all exchanged as lengths, so one format code is enough.
    ReformatEditField(*this, id, 0);
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

void CDataDlg::OnHelp() { ShowHelpTopic(HelpTopic(), IDS_ENGRAVE_HELP_MISSING); }

}  // namespace tessaly_engraving
