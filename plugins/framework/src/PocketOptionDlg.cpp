/*
 * Shows the machining options of a pocket: which contours are islands, the clearing strategy, the
 * cut angle and the initial goround. While the page is open the two list boxes hold the island
 * choice, and moving a name takes it from one list and sorts it into the other. OnInitDialog
 * splits m_strIslands into the lists and OnOK joins the list again, so Cancel leaves the string as
 * it was. A click on a strategy radio goes through SetStrategy, which enables the dependent fields
 * and has the owner-drawn picture repainted by OnDrawItem.
 */
#include "plugin/PocketOptionDlg.h"

#include <vector>

#include <QImage>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "gui/Bitmap.h"
#include "gui/CommonControls.h"
#include "plugin/NumberFields.h"
#include "plugin/PocketDlg.h"

namespace tessaly_plugin {

namespace {

// The position in this array is the strategy number. The ids have a gap after 1028, so a strategy
// cannot be had by subtracting the first id.
constexpr int kStrategyRadios[4] = {1028, 1030, 1031, 1032};
// WS_GROUP opens a new radio group. The first strategy radio carries it and the other three do
// not, which makes the four exclude one another.
constexpr DWORD kGroupStart = WS_VISIBLE | WS_TABSTOP | WS_GROUP;

DlgTemplate OptionsTemplate() {
  DlgTemplate t;
  t.id = IDD_POCKET_OPTIONS;
  t.caption = "Pocket : Machining options";
  t.cx = 640;
  t.cy = 560;
  auto add = [&t](DlgItemKind kind, int id, const char* text, int x, int y, int cx, int cy,
                  DWORD style = WS_VISIBLE | WS_TABSTOP) { t.items.push_back(DlgItem(kind, id, text, x, y, cx, cy, style)); };
  int label = 1100;
  add(DlgItemKind::Static, label++, "Wybierz wyspy, których należy unikać, z listy po lewej stronie", 20, 52, 600, 20,
      WS_VISIBLE);
  add(DlgItemKind::Static, label++, "Dostępne kontury", 20, 80, 230, 20, WS_VISIBLE);
  add(DlgItemKind::ListBox, IDC_AVAILABLE_CONTOURS, "", 20, 102, 240, 190, WS_VISIBLE | WS_TABSTOP | LBS_MULTIPLESEL);
  add(DlgItemKind::Button, IDC_ADD_ISLAND, ">>>", 275, 150, 90, 28);
  add(DlgItemKind::Button, IDC_REMOVE_ISLAND, "<<<", 275, 190, 90, 28);
  add(DlgItemKind::Static, label++, "Wyspy", 380, 80, 230, 20, WS_VISIBLE);
  add(DlgItemKind::ListBox, IDC_ISLANDS, "", 380, 102, 240, 190, WS_VISIBLE | WS_TABSTOP | LBS_MULTIPLESEL);
  add(DlgItemKind::Group, label++, "Strategia obróbki", 20, 306, 300, 132);
  const char* names[4] = {"Contouring inwards", "Contouring outwards", "Uni-directional linear",
                          "Bi-directional linear"};
  // The rows start at 328, 354, 380 and 406. The last ends at 430, inside the group box that ends
  // at 438.
  for (int i = 0; i < 4; ++i)
    add(DlgItemKind::Radio, kStrategyRadios[i], names[i], 34, 328 + 26 * i, 270, 24,
        i == 0 ? kGroupStart : WS_VISIBLE | WS_TABSTOP);
  add(DlgItemKind::Static, label++, "Style", 340, 306, 120, 20, WS_VISIBLE);
  add(DlgItemKind::Button, IDC_STRATEGY_PICTURE, "", 340, 328, 160, 110, WS_VISIBLE | BS_OWNERDRAW);
  add(DlgItemKind::Static, label++, "Kąt obróbki (względem osi X)", 20, 456, 240, 20, WS_VISIBLE);
  add(DlgItemKind::Edit, IDC_CUT_ANGLE, "", 264, 454, 100, 22);
  add(DlgItemKind::Check, IDC_INITIAL_GOROUND, "Initial goround ?", 390, 454, 220, 24);
  add(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 508, 110, 32, kGroupStart);
  add(DlgItemKind::DefButton, IDOK, "OK", 400, 508, 110, 32);
  add(DlgItemKind::Button, IDCANCEL, "Anuluj", 520, 508, 110, 32);
  return t;
}

}  // namespace

// Strategies 0 and 1 share style 3, so the style alone does not tell inwards from outwards. An
// unknown strategy gives -1.
short AreaClearStyle(int strategy) {
  switch (strategy) {
    case 0:
    case 1: return 3;
    case 2: return 1;
    case 3: return 2;
    default: return -1;
  }
}

CPocketOptionDlg::CPocketOptionDlg(CWorkerClass& worker, CWizardManager& wizard, CWnd* pParent)
    : CSkinDialogPage(OptionsTemplate(), pParent), m_worker(worker), m_wizard(wizard) {
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) { return OnDrawItem(wParam, lParam); });
}

// Tokens count from 0: in "A,B" token 1 starts at 2 and is "B". A missing token and an empty one
// both come back as an empty string, so a caller cannot tell them apart.
CString CPocketOptionDlg::GetToken(const CString& text, int n, char separator) {
  if (text.IsEmpty() || n < 0) return CString();
  int start = 0;
  for (int i = 0; i < n; ++i) {
    const int next = text.Find(separator, start);
    if (next < 0) return CString();
    start = next + 1;
  }
  const int end = text.Find(separator, start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

UINT CPocketOptionDlg::GetStrategyBitmapId(int strategy) {
  switch (strategy) {
    case 0: return IDB_STRATEGY_INWARDS;
    case 1: return IDB_STRATEGY_OUTWARDS;
    case 2: return IDB_STRATEGY_ONE_WAY;
    case 3: return IDB_STRATEGY_TWO_WAY;
    default: return 0;
  }
}

BOOL CPocketOptionDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetHelpButton(TRUE, 0);
  SetUpPage(IDB_POCKET_OPTIONS, "Pocket : Machining options");
  SetRadioIndex(kStrategyRadios[0], m_nStrategy >= 0 && m_nStrategy <= 3 ? m_nStrategy : -1);
  // The angle and the goround belong to the linear strategies 2 and 3; for the contouring ones and
  // for no strategy both are disabled.
  EnableDlgItem(*this, IDC_CUT_ANGLE, m_nStrategy > 1);
  EnableDlgItem(*this, IDC_INITIAL_GOROUND, m_nStrategy > 1);
  m_worker.FillContourList(*this, IDC_AVAILABLE_CONTOURS);
  // The pocket's own contour is never an island.
  for (int i = GetItemStringCount(IDC_AVAILABLE_CONTOURS) - 1; i >= 0; --i)
    if (GetItemString(IDC_AVAILABLE_CONTOURS, i).CompareNoCase(m_wizard.m_strContourName) == 0)
      DeleteItemString(*this, IDC_AVAILABLE_CONTOURS, i);
  // The string gives no count, so the first empty token ends the loop: for "A, B" that is token 2,
  // after the blank before B is trimmed. This runs after the pocket's own contour was removed, so
  // a stored list naming it cannot bring it back. Names not among the available contours are
  // dropped.
  for (int n = 0;; ++n) {
    CString token = GetToken(m_strIslands, n, ',');
    token.Trim();
    if (token.IsEmpty()) break;
    MoveListItem(token);
  }
  return TRUE;
}

BOOL CPocketOptionDlg::MoveListItem(const CString& name) {
  for (int i = 0; i < GetItemStringCount(IDC_AVAILABLE_CONTOURS); ++i) {
    const CString entry = GetItemString(IDC_AVAILABLE_CONTOURS, i);
    if (entry.CompareNoCase(name) != 0) continue;
    // The list's own spelling is moved, not the one asked for. The strings are inserted before the
    // deletion shifts the indexes, and the loop ends at the first match because its index no
    // longer holds.
    AddSortedItemStrings(*this, IDC_ISLANDS, {entry});
    DeleteItemString(*this, IDC_AVAILABLE_CONTOURS, i);
    return TRUE;
  }
  return FALSE;
}

void CPocketOptionDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_INITIAL_GOROUND, m_bInitialGoround);
  DDX_Angle(pDX, IDC_CUT_ANGLE, &m_dCutAngle);
  DDV_MinMaxAngle(pDX, &m_dCutAngle, -360, 360);
}

void CPocketOptionDlg::SetStrategy(int strategy) {
  if (strategy != m_nStrategy) {
    m_nStrategy = strategy;
    // The repaint request leads to WM_DRAWITEM, where OnDrawItem picks the bitmap for the new
    // strategy. Setting it is therefore needed before this call.
    if (CWnd* picture = GetDlgItem(IDC_STRATEGY_PICTURE)) picture->Invalidate();
  }
  EnableDlgItem(*this, IDC_CUT_ANGLE, m_nStrategy > 1);
  EnableDlgItem(*this, IDC_INITIAL_GOROUND, m_nStrategy > 1);
}

void CPocketOptionDlg::MoveSelected(int from, int to) {
  // The indexes are gathered first because moving an item rebuilds both lists.
  std::vector<int> selected;
  for (int i = 0; i < GetItemStringCount(from); ++i)
    if (IsItemStringSelected(from, i)) selected.push_back(i);
  if (selected.empty()) {
    Beep(MB_ICONASTERISK);
    return;
  }
  // Going backwards keeps the remaining indexes valid. With 1 and 4 selected, 4 goes first and 1
  // still fits; the other way round, item 4 would have slid to 3.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    AddSortedItemStrings(*this, to, {GetItemString(from, *it)});
    DeleteItemString(*this, from, *it);
  }
}

void CPocketOptionDlg::OnAddIsland() { MoveSelected(IDC_AVAILABLE_CONTOURS, IDC_ISLANDS); }
void CPocketOptionDlg::OnRemoveIsland() { MoveSelected(IDC_ISLANDS, IDC_AVAILABLE_CONTOURS); }

BOOL CPocketOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int s = 0; s < 4; ++s)
      if (id == kStrategyRadios[s]) SetStrategy(s);
    if (id == IDC_ADD_ISLAND) OnAddIsland();
    if (id == IDC_REMOVE_ISLAND) OnRemoveIsland();
  } else if (HIWORD(wParam) == EN_KILLFOCUS && id == IDC_CUT_ANGLE) {
    ReformatEditField(*this, id, 3);
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

void CPocketOptionDlg::OnOK() {
  CString islands;
  // The commas carry no blanks, and an empty island list gives an empty string, which OnInitDialog
  // reads as no islands.
  for (int i = 0; i < GetItemStringCount(IDC_ISLANDS); ++i) {
    if (i > 0) islands += ",";
    islands += GetItemString(IDC_ISLANDS, i);
  }
  // The string is stored before the base call, which ends the dialog.
  m_strIslands = islands;
  CSkinDialogPage::OnOK();
}

void CPocketOptionDlg::OnHelp() { ShowHelpTopic(HelpTopic(), IDS_POCKET_HELP_MISSING); }

LRESULT CPocketOptionDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  // FALSE leaves other controls' draw requests unhandled. For the picture the answer is TRUE even
  // when no strategy is set or the bitmap does not load, and then nothing is drawn.
  if (!dis || static_cast<int>(wParam) != IDC_STRATEGY_PICTURE) return FALSE;
  const UINT id = GetStrategyBitmapId(m_nStrategy);
  CBitmap picture;
  if (id == 0 || !picture.LoadBitmap(id)) return TRUE;
  if (const QImage* image = GetBitmapImage(picture.GetSafeHandle())) {
    const int w = dis->rcItem.right - dis->rcItem.left, h = dis->rcItem.bottom - dis->rcItem.top;
    // The picture is stretched to the control's rectangle without keeping its proportions.
    DrawImage(dis->pDC, dis->rcItem.left, dis->rcItem.top, image->scaled(w, h));
  }
  return TRUE;
}

}  // namespace tessaly_plugin
