/*
 * Builds the set-up dialog and its tab pages from one table: PageRows describes each page,
 * PageTemplate turns a row into controls, and CSetupPage walks the same fields to move values
 * between those controls and its own m_record. CSetupDlg holds the main controls and the tabs, and
 * switches machine kind, units and radius display while open. Units and the diameter factor are
 * display state shared by the pages, so a switch first stores the page in front, then changes the
 * state, then shows the page again. The caller fills the members and adds the pages before DoModal
 * and reads them back after OK.
 */
#include <map>
#include <string>

#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "gui/FileDialog.h"
#include "plugin/NumberFields.h"
#include "plugin/PluginDialog.h"
#include "rigprep/SetupDialog.h"

namespace tessaly_rigprep {

using namespace tessaly_plugin;

namespace {

// A page has to fit inside the tab control that CSetupDlg::OnInitDialog creates, which is 680 by
// 310 including the tabs themselves.
constexpr int kPageCx = 670, kPageCy = 236;
// Labels and frames count up from here, clear of the field ids (1010 to 1022) and of kSpinOffset,
// so a label never takes the id of a control that data exchange looks up.
constexpr int kLabelFirst = 1100;
// The main dialog and the work offset pages both use this id. They are separate windows with their
// own WM_NOTIFY handlers, so the spins do not get mixed up.
constexpr int kSpinOffset = 1038;
constexpr int kBrowse = 5006;

using F = SetupField;
// These accessors return references, so the table can hold plain function pointers and data
// exchange can write straight into a page's record.
double& SafeX(SetupRecord& r) { return r.safe[0]; }
double& SafeY(SetupRecord& r) { return r.safe[1]; }
double& SafeZ(SetupRecord& r) { return r.safe[2]; }
// Index 0 of the tool change arrays is the milling position; indices 1 and 2 are the rear and
// front turret of a lathe.
double& ChangeX0(SetupRecord& r) { return r.toolChangeX[0]; }
double& ChangeY0(SetupRecord& r) { return r.toolChangeY[0]; }
double& ChangeZ0(SetupRecord& r) { return r.toolChangeZ[0]; }
double& ChangeX1(SetupRecord& r) { return r.toolChangeX[1]; }
double& ChangeY1(SetupRecord& r) { return r.toolChangeY[1]; }
double& ChangeX2(SetupRecord& r) { return r.toolChangeX[2]; }
double& ChangeY2(SetupRecord& r) { return r.toolChangeY[2]; }
double& OriginX(SetupRecord& r) { return r.origin[0]; }
double& OriginY(SetupRecord& r) { return r.origin[1]; }
double& OriginZ(SetupRecord& r) { return r.origin[2]; }
double& ClearPlane(SetupRecord& r) { return r.clearPlane; }
double& FeedPlane(SetupRecord& r) { return r.feedPlane; }

constexpr const char* kSafeText =
    "The safe position is where the tool is sent to give the operator access to the workpiece.\n"
    "The GOHOME command sends the tool to the safe position.";
constexpr const char* kOriginText =
    "Use the Origin to set the NC program zero point .\nThe post-processor may output this as a Zero shift command "
    "(G92), as a Work offset register (G54 etc), or it may add the origin values to all generated XYZ values.";
constexpr const char* kExtraText =
    "Enter NC program blocks to be output at the start of the program\nYou can enter as many blocks as "
    "required.\nEach block must contain valid codes for the target machine tool and will not be modified by the "
    "post-processor.";
constexpr const char* kTailstockText =
    "Is a drawing of the tail-stock available? Enter its name here.\nThe drawing must be in the application-data "
    "folder.";
constexpr const char* kClearText = "Enter the Z position which is clear of all obstruction";

// A field's group is an index into groups, or -1 for a field outside the frames. A null
// explanation means the page has none.
struct PageRow {
  std::vector<const char*> groups;
  const char* explanation;
  std::vector<SetupField> fields;
};

// The map is built on the first call and lives until the program ends, so references into it stay
// valid. Turning pages cross the axes: the X field edits the record's Y as a diameter and the Z
// field edits the record's X. A rear turret stored as X -20, Y 50 thus shows X 100 and Z -20 in
// diameter display.
const std::map<UINT, PageRow>& PageRows() {
  static const std::map<UINT, PageRow> rows = {
      {5005,
       {{"Safe position"},
        kSafeText,
        {{1010, "X", F::kLength, 0, SafeX}, {1020, "Y", F::kLength, 0, SafeY}, {1021, "Z", F::kLength, 0, SafeZ}}}},
      {143,
       {{"Pozycja zmiany narzędzia"},
        nullptr,
        {{1010, "X", F::kLength, 0, ChangeX0},
         {1020, "Y", F::kLength, 0, ChangeY0},
         {1021, "Z", F::kLength, 0, ChangeZ0},
         {1006, "Zignoruj pozycję zmiany narzędzia XY", F::kFlag, -1, nullptr, kToolChangeIgnoreXY},
         {1007, "Retract to Clearplane before toolchange", F::kFlag, -1, nullptr, kToolChangeRetract},
         {1008, "Zatrzymaj wrzeciono przed zmianą narzędzia", F::kFlag, -1, nullptr, kToolChangeStopSpindle},
         {1009, "Wyłącz chłodziwo przed zmianą narzędzia", F::kFlag, -1, nullptr, kToolChangeCoolantOff},
         {5000, "Descend to Clearplane after toolchange", F::kFlag, -1, nullptr, kToolChangeDescend}}}},
      {5010,
       {{},
        nullptr,
        {{1010, kClearText, F::kLength, -1, ClearPlane},
         {1020, "Enter the Z feed change plane (R plane)", F::kLength, -1, FeedPlane}}}},
      {5007,
       {{"Początek"},
        kOriginText,
        {{1010, "X", F::kLength, 0, OriginX},
         {1020, "Y", F::kLength, 0, OriginY},
         {1021, "Z", F::kLength, 0, OriginZ},
         {1022, "Work Offset Register", F::kWorkOffset, -1}}}},
      {5006,
       {{"Safe position"},
        kSafeText,
        {{1010, "X", F::kDiameter, 0, SafeY}, {1020, "Z", F::kLength, 0, SafeX}}}},
      {5004,
       {{"Rear turret", "Front turret"},
        nullptr,
        {{1010, "X", F::kDiameter, 0, ChangeY1},
         {1020, "Z", F::kLength, 0, ChangeX1},
         {1021, "X", F::kDiameter, 1, ChangeY2},
         {1022, "Z", F::kLength, 1, ChangeX2},
         {1008, "Zatrzymaj wrzeciono przed zmianą narzędzia", F::kFlag, -1, nullptr, kToolChangeStopSpindle},
         {1009, "Wyłącz chłodziwo przed zmianą narzędzia", F::kFlag, -1, nullptr, kToolChangeCoolantOff}}}},
      {5011,
       {{},
        nullptr,
        {{1010, kClearText, F::kLength, -1, ClearPlane},
         {1020, "Enter the Z / X pulloff distance for all canned cycles", F::kLength, -1, FeedPlane}}}},
      {5008,
       {{"Początek"},
        kOriginText,
        {{1010, "X", F::kDiameter, 0, OriginY},
         {1020, "Z", F::kLength, 0, OriginX},
         {1021, "Work Offset Register", F::kWorkOffset, -1}}}},
      {5012, {{}, kTailstockText, {{1010, "", F::kText, -1}}}},
      {5009, {{}, kExtraText, {{1010, "", F::kMultiText, -1}}}},
  };
  return rows;
}

// Edit and check controls get the field's own id, which is how DoDataExchange finds them later. An
// id without a row makes at() throw.
DlgTemplate PageTemplate(UINT id) {
  DlgTemplate t;
  t.id = id;
  t.cx = kPageCx;
  t.cy = kPageCy;
  const PageRow& row = PageRows().at(id);
  int label = kLabelFirst;
  auto& items = t.items;
  // Group frames side by side, each with its fields; then the plain fields
  // and check boxes in a column; the explanation on the right.
  int y = 10;
  // Stays 10 on a page without frames, so its plain fields start at the top.
  int groupBottom = 10;
  for (size_t g = 0; g < row.groups.size(); ++g) {
    const int x = 10 + static_cast<int>(g) * 230;
    int count = 0;
    for (const SetupField& f : row.fields) count += f.group == static_cast<int>(g);
    // Page 5004 has two fields in each frame: height 34 + 2 * 30 = 94, so groupBottom becomes 10 +
    // 94 + 8 = 112 and the first check box sits at y 112, the next at 138.
    const int height = 34 + 30 * count;
    items.push_back(DlgItem(DlgItemKind::Group, label++, row.groups[g], x, 10, 220, height, kLabelStyle));
    int fy = 36;
    for (const SetupField& f : row.fields) {
      if (f.group != static_cast<int>(g)) continue;
      items.push_back(DlgItem(DlgItemKind::Static, label++, f.label, x + 14, fy + 2, 40, 20, kLabelStyle));
      items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", x + 60, fy, 140, 22));
      fy += 30;
    }
    // The tallest frame decides, so that fields below clear all frames when their field counts
    // differ.
    groupBottom = std::max(groupBottom, 10 + height + 8);
  }
  y = groupBottom;
  // Without frames the labels are whole sentences and need the wider column.
  const bool wide = row.groups.empty();
  for (const SetupField& f : row.fields) {
    // Fields with a group were already placed inside their frame above.
    if (f.group >= 0) continue;
    switch (f.kind) {
      case SetupField::kFlag:
        items.push_back(DlgItem(DlgItemKind::Check, f.id, f.label, 10, y, 440, 24,
                                f.id == row.fields.front().id ? kGroupStart : WS_VISIBLE | WS_TABSTOP));
        y += 26;
        break;
      case SetupField::kWorkOffset:
        items.push_back(DlgItem(DlgItemKind::Static, label++, f.label, 10, y + 2, 200, 20, kLabelStyle));
        items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", 210, y, 60, 22));
        items.push_back(DlgItem(DlgItemKind::Spin, kSpinOffset, "", 271, y, 20, 22));
        y += 30;
        break;
      case SetupField::kText:
        // Text fields have a fixed place and do not advance y. That works because such a page has
        // this one field, and the explanation above it ends at y 74.
        items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", 10, 110, 420, 24));
        items.push_back(DlgItem(DlgItemKind::Button, kBrowse, "Browse", 440, 110, 100, 26));
        break;
      case SetupField::kMultiText:
        items.push_back(DlgItem(DlgItemKind::MultiEdit, f.id, "", 10, 80, 640, 146));
        break;
      default:
        items.push_back(DlgItem(DlgItemKind::Static, label++, f.label, 10, y + 2, wide ? 440 : 200, 20, kLabelStyle));
        items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", wide ? 460 : 210, y, 140, 22));
        y += 34;
        break;
    }
  }
  if (row.explanation) {
    // Without frames the explanation runs across the top; otherwise it starts at x 250, right of
    // the first frame, which ends at 230. A second frame would begin at 240, so a page with two
    // frames must have no explanation.
    const bool top = row.groups.empty();
    items.push_back(DlgItem(DlgItemKind::Static, label++, row.explanation, top ? 10 : 250, 10, top ? 640 : 400,
                            top ? 64 : 120, kLabelStyle));
  }
  return t;
}

// The band from y 240 to 550 is left empty for the tab control, which OnInitDialog creates. Ids
// 1010 and 1020 also occur on the pages, but those are windows of their own.
DlgTemplate MainTemplate() {
  DlgTemplate t;
  t.id = IDD_SETUP;
  t.caption = "Setup";
  t.cx = 700;
  t.cy = 600;
  int label = kLabelFirst;
  auto& items = t.items;
  items.push_back(DlgItem(DlgItemKind::Static, IDC_SETUP_PICTURE, "", 480, 46, 200, 150, kLabelStyle));
  items.push_back(DlgItem(DlgItemKind::Static, label++, "Description / ID", 20, 50, 150, 20, kLabelStyle));
  items.push_back(DlgItem(DlgItemKind::Edit, 1010, "", 170, 48, 290, 22, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Static, label++, "Nr programu NC", 20, 82, 150, 20, kLabelStyle));
  items.push_back(DlgItem(DlgItemKind::Edit, 1020, "", 170, 80, 80, 22));
  items.push_back(DlgItem(DlgItemKind::Spin, kSpinOffset, "", 251, 80, 20, 22));
  items.push_back(DlgItem(DlgItemKind::Group, label++, "Jednostki miary", 20, 112, 210, 84, kLabelStyle));
  // The group start on the first radio button of each pair keeps units and machine kind as two
  // independent choices.
  items.push_back(DlgItem(DlgItemKind::Radio, IDC_SETUP_INCHES, "Cale", 34, 134, 180, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Radio, IDC_SETUP_MM, "Milimetry", 34, 160, 180, 24));
  items.push_back(DlgItem(DlgItemKind::Group, label++, "Typ maszyny", 250, 112, 210, 84, kLabelStyle));
  items.push_back(DlgItem(DlgItemKind::Radio, IDC_SETUP_MILL, "Frezarka", 264, 134, 180, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Radio, IDC_SETUP_LATHE, "Tokarka", 264, 160, 180, 24));
  items.push_back(DlgItem(DlgItemKind::Check, IDC_SETUP_RADIUS, "Użyj do programowania promienia", 20, 204, 440, 24,
                          kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 560, 110, 30, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_OPTIONS, "Opcje", 140, 560, 110, 30));
  items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 460, 560, 110, 30));
  items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 580, 560, 110, 30));
  return t;
}

// The templates shown for each machine kind (the extras page always).
constexpr UINT kMillingPages[] = {5005, 143, 5010, 5007};
// The turning safe position page, 5006, is not listed, because SetMachineKind keeps it hidden for
// both kinds.
constexpr UINT kTurningPages[] = {5004, 5011, 5008, 5012};

}  // namespace

// ---- The pages ----

CSetupPage::CSetupPage(UINT templateId) : CMyPropertyPage(templateId), m_nTemplate(templateId) {
  SetTemplate(PageTemplate(templateId));
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // NMUPDOWN begins with an NMHDR, so once the code is known to be UDN_DELTAPOS the same pointer
    // can be read as the larger structure below. The spin range 0 to 99 matches the check in
    // DoDataExchange.
    if (!hdr || hdr->code != UDN_DELTAPOS || hdr->idFrom != kSpinOffset) return 0;
    for (const SetupField& f : Fields())
      if (f.kind == SetupField::kWorkOffset)
        SpinEditValue(*this, f.id, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta, 0, 99);
    return 0;
  });
}

const std::vector<SetupField>& CSetupPage::Fields() const { return PageRows().at(m_nTemplate).fields; }

// m_record and m_strText have to be filled before the page's window is created, since this is
// where they first reach the controls.
BOOL CSetupPage::OnInitDialog() {
  CMyPropertyPage::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

// Runs in both directions: the DDX calls load the controls or read them, depending on pDX. The
// accessor in f.value is null for flags, work offset and texts, so it is called for lengths and
// diameters alone.
void CSetupPage::DoDataExchange(CDataExchange* pDX) {
  CMyPropertyPage::DoDataExchange(pDX);
  for (const SetupField& f : Fields()) {
    switch (f.kind) {
      case SetupField::kLength: DDX_Length(pDX, f.id, &f.value(m_record)); break;
      case SetupField::kDiameter: DDX_Diameter(pDX, f.id, &f.value(m_record)); break;
      case SetupField::kWorkOffset: {
        // DDX_Text works on an int, so the 16-bit member goes through a local. Casting back loses
        // nothing: the value is either the member's own or has passed the 0 to 99 check.
        int offset = m_record.workOffset;
        DDX_Text(pDX, f.id, offset);
        DDV_MinMaxInt(pDX, offset, 0, 99);
        m_record.workOffset = static_cast<int16_t>(offset);
        break;
      }
      case SetupField::kFlag: {
        // The bit is written back in both directions; on loading that leaves the flags as they
        // were. Clearing bit 0x02 in 0x1F gives 0x1D, and the other flags on the page are kept.
        int on = (m_record.toolChangeFlags & f.bit) ? 1 : 0;
        DDX_Check(pDX, f.id, on);
        m_record.toolChangeFlags = static_cast<uint16_t>(on ? m_record.toolChangeFlags | f.bit
                                                            : m_record.toolChangeFlags & ~f.bit);
        break;
      }
      case SetupField::kText:
      // A page has one m_strText, so a row may hold at most one text field.
      case SetupField::kMultiText: DDX_Text(pDX, f.id, m_strText); break;
    }
  }
}

BOOL CSetupPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The template is checked as well as the id, because the browse button exists on the tail-stock
  // page alone.
  if (code == BN_CLICKED && id == kBrowse && m_nTemplate == 5012) {
    OnBrowse();
    return TRUE;
  }
  // Leaving a number field reformats what was typed; the last argument tells diameters (1) from
  // lengths (0). The message still goes on to the base class.
  if (code == EN_KILLFOCUS) {
    for (const SetupField& f : Fields()) {
      if (f.id != id) continue;
      if (f.kind == SetupField::kLength) ReformatEditField(*this, id, 0);
      else if (f.kind == SetupField::kDiameter) ReformatEditField(*this, id, 1);
    }
  }
  return CMyPropertyPage::OnCommand(wParam, lParam);
}

// Cancelling the file dialog leaves m_strText as it was. After a choice the name alone is kept
// without its folder, as the page's explanation asks for a drawing in the application-data folder.
// UpdateData(FALSE) overwrites no other typing, since this page has a single field.
void CSetupPage::OnBrowse() {
  CString initial;
  initial.Format("%s/%s", m_strSetupFolder.GetString(), "*.dra");
  CFileDialog dialog(TRUE, "*.dra", initial,
                     CFileDialog::OFN_NOCHANGEDIR | CFileDialog::OFN_PATHMUSTEXIST | CFileDialog::OFN_FILEMUSTEXIST,
                     "Velder drawing files (*.dra)|*.dra|", nullptr);
  if (dialog.DoModal() != IDOK) return;
  m_strText = DrawingNameOf(dialog.GetPathName());
  UpdateData(FALSE);
}

// ---- The dialog ----

CSetupDlg::CSetupDlg(CSetupWorker* worker, CWnd* pParent) : CSkinDialogPage(MainTemplate(), pParent), m_pWorker(worker) {
  SetHelpButton(TRUE, 0);
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS && hdr->idFrom == kSpinOffset)
      SpinEditValue(*this, 1020, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta, 1, 9999);
    return 0;
  });
}

CSetupDlg::~CSetupDlg() = default;

// RunDialog has already added the pages, but the tab control has no window until Create, so
// RebuildTabs must come after it.
BOOL CSetupDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(IDB_SETUP_BACKGROUND, "Setup");
  RECT r{10, 240, 690, 550};
  m_tabs.Create(WS_VISIBLE | WS_TABSTOP, r, this, IDC_SETUP_TABS);
  m_tabs.RebuildTabs();
  SetItemCheck(IDC_SETUP_MILL, m_nMachineKind == 1 ? 1 : 0);
  SetItemCheck(IDC_SETUP_LATHE, m_nMachineKind == 2 ? 1 : 0);
  // Units are 1 for inches and 0 for millimetres, as in the record.
  SetItemCheck(IDC_SETUP_INCHES, m_nUnits == 1 ? 1 : 0);
  SetItemCheck(IDC_SETUP_MM, m_nUnits == 0 ? 1 : 0);
  ShowMachine();
  return TRUE;
}

// Brings the radius box, picture and title in line with m_nMachineKind. For milling the box is
// greyed but m_bRadius is not touched, so the choice survives a change to milling and back.
void CSetupDlg::ShowMachine() {
  const bool milling = m_nMachineKind == 1;
  EnableItem(IDC_SETUP_RADIUS, !milling);
  ShowPicture(GetDlgItem(IDC_SETUP_PICTURE), milling ? IDB_SETUP_MILL : IDB_SETUP_LATHE);
  SetDialogTitleXY(0, 7);
  SetDialogTitleString(milling ? "Setup Mill" : "Setup Lathe");
  Invalidate(TRUE);
}

void CSetupDlg::SetMachineKind(int kind) {
  // Clicking the kind already chosen must not rebuild the tabs.
  if (kind == m_nMachineKind) return;
  m_nMachineKind = kind;
  for (UINT id : {5006u}) m_tabs.SetPageVisible(id, FALSE);
  for (UINT id : kTurningPages) m_tabs.SetPageVisible(id, kind == 2);
  for (UINT id : kMillingPages) m_tabs.SetPageVisible(id, kind == 1);
  m_tabs.RebuildTabs();
  SetItemCheck(IDC_SETUP_MILL, kind == 1 ? 1 : 0);
  SetItemCheck(IDC_SETUP_LATHE, kind == 2 ? 1 : 0);
  ShowMachine();
}

// Text is read and written in the current units, hence the order. 25.4 shown in millimetres is
// stored first and then shown as 1 in inches; switching first would read the typed 25.4 as inches.
void CSetupDlg::SetUnits(int units) {
  m_tabs.UpdateCurrentPage(TRUE);
  m_nUnits = units;
  SetItemCheck(IDC_SETUP_INCHES, units == 1 ? 1 : 0);
  SetItemCheck(IDC_SETUP_MM, units == 0 ? 1 : 0);
  // Without a worker the radio buttons change but the host's number formats do not.
  if (m_pWorker) m_pWorker->ResetDisplayParams(units);
  // The host's formats carry its own radius choice; the dialog's stays.
  SetDiameterFactor(m_bRadius);
  m_tabs.UpdateCurrentPage(FALSE);
}

// Same order as SetUnits: a turret stored as 50 and shown as 100 is read back with factor 2 before
// the factor becomes 1 and it shows as 50. Read after the switch, the 100 would be stored as it
// stands.
void CSetupDlg::ToggleRadius() {
  m_tabs.UpdateCurrentPage(TRUE);
  m_bRadius = !m_bRadius;
  // The member decides and the box follows it, whatever state the click left the box in.
  SetItemCheck(IDC_SETUP_RADIUS, m_bRadius ? 1 : 0);
  SetDiameterFactor(m_bRadius);
  m_tabs.UpdateCurrentPage(FALSE);
}

void CSetupDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  DDX_Text(pDX, 1010, m_strDescription);
  DDX_Text(pDX, 1020, m_nProgramNumber);
  DDV_MinMaxInt(pDX, m_nProgramNumber, 1, 9999);
  int radius = m_bRadius ? 1 : 0;
  DDX_Check(pDX, IDC_SETUP_RADIUS, radius);
  m_bRadius = radius ? TRUE : FALSE;
  // On OK the page in front still holds typed text, so it is stored here. If it refuses, Fail
  // abandons the exchange with the tab control as the culprit, and the dialog stays open.
  if (pDX->m_bSaveAndValidate && !m_tabs.UpdateCurrentPage(TRUE)) {
    pDX->PrepareCtrl(IDC_SETUP_TABS);
    pDX->Fail();
  }
}

// The radio buttons and the radius box are handled here at once, not at OK; other commands, OK and
// Cancel among them, go to the base class.
BOOL CSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case IDC_SETUP_MILL: SetMachineKind(1); return TRUE;
      case IDC_SETUP_LATHE: SetMachineKind(2); return TRUE;
      case IDC_SETUP_INCHES: SetUnits(1); return TRUE;
      case IDC_SETUP_MM: SetUnits(0); return TRUE;
      case IDC_SETUP_RADIUS: ToggleRadius(); return TRUE;
      default: break;
    }
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

void CSetupDlg::OnHelp() { ShowHelpTopic(HelpTopic(), IDS_SETUP_HELP_MISSING); }

}  // namespace tessaly_rigprep
