/*
 * Builds and runs the drilling dialog: a main dialog for the hole layout, with a tab control of
 * cycle pages below. PageTemplate and MainTemplate lay out the controls in code, DoDataExchange
 * moves values between controls and members, and OnCommand reacts to clicks and to fields losing
 * the focus. The tab control saves a page before leaving it, so the dialog's own save covers just
 * the page in front. A depth edited on a page or in the dialog travels as WM_SETDEPTH through the
 * dialog to the other pages. For free points, the worker supplies and stores the named patterns.
 */
#include "plugin/DrillPages.h"

#include <cstring>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPalette>
#include <QWidget>

#include "core/DataExchange.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "gui/Bitmap.h"
#include "plugin/DrillPointList.h"
#include "plugin/DrillWorker.h"
#include "plugin/NumberFields.h"
#include "plugin/PluginDialog.h"

namespace tessaly_plugin {

namespace {

// Labels count up from 1100, clear of the ids that messages and data exchange use.
enum : int {
  kToolPicture = 1000,
  kSpinTool = 1026,
  kSpinDwell = 1027,
  kSpinPeck = 1028,
  kLabelFirst = 1100,
};
// The room GetPageRect leaves in the dialog: the tab control is 680 by 292, and with margins of 5
// and a tab row 24 high a page gets 670 by 258.
constexpr int kPageCx = 670, kPageCy = 258;

// Lays out the common fields first, then those of the row's cycle. Two ids change meaning with the
// cycle: 1011 is the dwell check, but climb milling for BoreEx and no-reverse for Tap; 1021 is the
// dwell time, but the counterbore diameter for BoreEx. Code that handles them has to look at
// m_kind.
DlgTemplate PageTemplate(const DrillCycleRow& row) {
  DlgTemplate t;
  t.id = row.templateId;
  t.cx = kPageCx;
  t.cy = kPageCy;
  auto& items = t.items;
  int label = kLabelFirst;
  auto add = [&](DlgItemKind kind, int id, const char* text, int x, int y, int cx, int cy,
                 DWORD style = WS_VISIBLE | WS_TABSTOP) { items.push_back(DlgItem(kind, id, text, x, y, cx, cy, style)); };
  // The tool and its three dimensions beside the picture's marks.
  add(DlgItemKind::Static, kToolPicture, "", 8, 8, 190, 220, WS_VISIBLE);
  add(DlgItemKind::Edit, 1016, "", 205, 30, 80, 22);
  add(DlgItemKind::Edit, 1015, "", 205, 150, 80, 22);
  add(DlgItemKind::Edit, 1017, "", 62, 230, 80, 22);
  struct Row {
    int id;
    const char* text;
  };
  const Row fields[] = {{1014, "Numer narzędzia"}, {1018, "Obroty wrzeciona"}, {1019, "Feedrate (u/rev)"},
                        {1020, "Głębokość"}};
  for (int i = 0; i < 4; ++i) {
    // Rows fall at 10, 38, 66 and 94, so the last ends at 116, above the cycle's own controls,
    // which begin at 130.
    const int y = 10 + 28 * i;
    add(DlgItemKind::Static, label++, fields[i].text, 300, y + 2, 150, 20, WS_VISIBLE);
    add(DlgItemKind::Edit, fields[i].id, "", 455, y, 90, 22);
    if (fields[i].id == 1014) add(DlgItemKind::Spin, kSpinTool, "", 546, y, 20, 22);
  }
  add(DlgItemKind::Check, 1008, "Enable", 575, 10, 92, 24, kGroupStart);
  add(DlgItemKind::Check, 1009, "Select only", 575, 34, 92, 24);
  add(DlgItemKind::Check, 1010, "Coolant ON", 575, 58, 92, 24);
  switch (row.kind) {
    case DrillCycleKind::CentreDrill:
      add(DlgItemKind::Check, 1011, "Dwell", 300, 130, 150, 24, kGroupStart);
      add(DlgItemKind::Edit, 1021, "", 455, 130, 90, 22);
      break;
    case DrillCycleKind::PreDrill:
    case DrillCycleKind::Drill:
      add(DlgItemKind::Check, 1011, "Dwell", 300, 130, 150, 24, kGroupStart);
      add(DlgItemKind::Edit, 1021, "", 455, 130, 90, 22);
      add(DlgItemKind::Spin, kSpinDwell, "", 546, 130, 20, 22);
      add(DlgItemKind::Check, 1012, "Peck Drill", 300, 158, 150, 24);
      add(DlgItemKind::Edit, 1022, "", 455, 158, 90, 22);
      add(DlgItemKind::Spin, kSpinPeck, "", 546, 158, 20, 22);
      break;
    case DrillCycleKind::Bore:
      add(DlgItemKind::Check, 1011, "Dwell", 300, 130, 150, 24, kGroupStart);
      add(DlgItemKind::Edit, 1021, "", 455, 130, 90, 22);
      add(DlgItemKind::Radio, 1024, "Drill cycle", 300, 162, 200, 24, kGroupStart);
      add(DlgItemKind::Radio, 1025, "Bore Cycle", 300, 186, 200, 24);
      break;
    case DrillCycleKind::BoreEx:
      add(DlgItemKind::Static, label++, "Średnica pogłębienia", 300, 132, 150, 20, WS_VISIBLE);
      add(DlgItemKind::Edit, 1021, "", 455, 130, 90, 22);
      add(DlgItemKind::Check, 1011, "Użyj frezowania współbieżnego", 300, 160, 300, 24, kGroupStart);
      break;
    case DrillCycleKind::Tap:
      add(DlgItemKind::Check, 1011, "Do not reverse tap", 300, 130, 250, 24, kGroupStart);
      break;
    case DrillCycleKind::Ream: break;
  }
  return t;
}

void PaintLightGrey(CWnd& wnd) {
  QWidget* w = wnd.GetSafeHwnd();
  if (!w) return;
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, QColor(GetRValue(kControlBackground), GetGValue(kControlBackground),
                                            GetBValue(kControlBackground)));
  // The page's controls take the page's palette: their disabled text too.
  SetDisabledTextGrey(palette);
  w->setPalette(palette);
  // Without this a Qt child widget lets its parent show through, and the palette's Window colour
  // is not painted.
  w->setAutoFillBackground(true);
}

// The next control of the page that takes the focus by Tab.
void FocusNextField(QWidget* page) {
  // Qt's focus chain is a ring through the whole window, so the walk accepts descendants of the
  // page alone and ends when it is back at the start. If no other control can take the focus, it
  // stays where it is.
  QWidget* focus = QApplication::focusWidget();
  if (!page || !focus || !page->isAncestorOf(focus)) return;
  for (QWidget* w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace

// Does nothing when the control is missing or is not a QLabel. The pixmap is a conversion of its
// own, so the bitmap can be deleted right after.
void ShowPicture(CWnd* label, UINT bitmapId) {
  auto* w = label ? qobject_cast<QLabel*>(label->GetSafeHwnd()) : nullptr;
  if (!w) return;
  HBITMAP bitmap = LoadBitmapResource(bitmapId);
  if (const QImage* image = GetBitmapImage(bitmap)) w->setPixmap(QPixmap::fromImage(*image));
  DeleteBitmap(bitmap);
}

// ---- The page base ----

CMyPropertyPage::CMyPropertyPage() : CPropertyPage(0, 0) {}
CMyPropertyPage::CMyPropertyPage(UINT templateId) : CPropertyPage(templateId, 0) {}

// Creates the page's window under the tab control and leaves it hidden and disabled until
// SetActivePage shows it. m_pParentWnd is also the way by which a page later reaches the dialog to
// send its depth.
BOOL CMyPropertyPage::CreateChild(CWnd* pParent) {
  m_pParentWnd = pParent;
  if (!CreateFromTemplate(pParent, WS_CHILD)) return FALSE;
  // OnInitDialog may end with the page destroyed. The local copy of the shared flag outlives the
  // page, so it has to be tested before IsWindow or another member is touched.
  const std::shared_ptr<bool> alive = m_alive;
  OnInitDialog();
  if (!*alive || !IsWindow()) return FALSE;
  ShowWindow(SW_HIDE);
  EnableWindow(FALSE);
  return TRUE;
}

BOOL CMyPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PaintLightGrey(*this);
  return TRUE;
}

bool CMyPropertyPage::OnWidgetEvent(QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Press and release are both swallowed, so neither reaches the base class, but the focus moves
    // on the press alone; otherwise one Enter would skip a field.
    if (m_bEnterAsTab && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      if (event->type() == QEvent::KeyPress) FocusNextField(GetSafeHwnd());
      return true;
    }
  }
  return CPropertyPage::OnWidgetEvent(event);
}

// ---- The tab control ----

CTabCtrlEx::CTabCtrlEx() : m_nFirstCaption(IDS_DRILL_FIRST_TAB) {}
CTabCtrlEx::~CTabCtrlEx() = default;

BOOL CTabCtrlEx::AddPage(CWnd* page, UINT templateId) { return AddPage(page, templateId, 0, TRUE); }

// Records the page without creating its window; that waits for CreatePages or RebuildTabs. The
// page is held by pointer and its address goes into the tab item, so it has to outlive the tab. A
// captionId of 0 leaves the caption empty, and InsertPageTab then picks one by position.
BOOL CTabCtrlEx::AddPage(CWnd* page, UINT templateId, UINT captionId, BOOL visible) {
  m_pages.push_back({page, templateId, captionId ? LoadResString(captionId) : CString(), visible, TRUE});
  return m_pages.empty() ? FALSE : TRUE;
}

// A page is created once; later calls return at the first line. A failed try leaves notCreated
// set, so the next call tries again.
BOOL CTabCtrlEx::MakePage(PageRecord& record) {
  if (!record.notCreated) return TRUE;
  auto* page = dynamic_cast<CMyPropertyPage*>(record.page);
  if (!page || !page->CreateChild(this)) return FALSE;
  record.notCreated = FALSE;
  return TRUE;
}

void CTabCtrlEx::InsertPageTab(const PageRecord& record, int position) {
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_PARAM;
  // A default caption goes with the tab's position and not with the page: position 2 loads string
  // m_nFirstCaption + 2, whichever page lands there.
  item.text = record.caption.IsEmpty() ? LoadResString(m_nFirstCaption + static_cast<UINT>(position)) : record.caption;
  item.lParam = reinterpret_cast<LPARAM>(record.page);
  InsertItem(position, item);
}

void CTabCtrlEx::CreatePages() {
  int n = 0;
  for (PageRecord& record : m_pages) {
    if (!MakePage(record)) continue;
    InsertPageTab(record, n++);
  }
}

// Changes the record alone; the tabs follow at the next RebuildTabs.
void CTabCtrlEx::SetPageVisible(UINT templateId, BOOL visible) {
  for (PageRecord& record : m_pages) {
    if (record.templateId == templateId) {
      record.visible = visible;
      return;
    }
  }
}

void CTabCtrlEx::RebuildTabs() {
  if (GetItemCount() > 0) {
    // SetActivePage(nullptr) returns FALSE even when it succeeds, since no page is current
    // afterwards. A refusal is recognised by m_pCurrent still being set.
    if (!SetActivePage(nullptr) && m_pCurrent) {
      // Its message is shown; the page goes all the same.
      m_pCurrent->EnableWindow(FALSE);
      m_pCurrent->ShowWindow(SW_HIDE);
    }
    DeleteAllItems();
    Invalidate();
    UpdateWindow();
    m_pCurrent = nullptr;
  }
  int n = 0;
  for (PageRecord& record : m_pages) {
    if (!record.visible || !MakePage(record)) continue;
    InsertPageTab(record, n++);
  }
  if (n > 0) SetCurSel(0);
  // Switches the page explicitly, because SetCurSel sends no TCN_SELCHANGE in Win32. With no tabs,
  // GetPageAt gives null and no page becomes current.
  SelectPage(0);
}

CWnd* CTabCtrlEx::GetPageAt(int tab) const {
  TCITEM item;
  item.mask = TCIF_PARAM;
  if (!GetItem(tab, item)) return nullptr;
  return reinterpret_cast<CWnd*>(item.lParam);
}

// Works in a fixed order: save and validate the old page, hide it, load the new page's controls
// from its members, then place and show it. If the old page's values are refused, it stays in
// front. TRUE means that a page is current at the end, so a null page gives FALSE.
BOOL CTabCtrlEx::SetActivePage(CWnd* page) {
  if (m_pCurrent) {
    auto* current = dynamic_cast<CDialog*>(m_pCurrent);
    if (current && !current->UpdateData(TRUE)) return FALSE;
    m_pCurrent->EnableWindow(FALSE);
    m_pCurrent->ShowWindow(SW_HIDE);
    m_pCurrent = nullptr;
  }
  m_pCurrent = page;
  if (page) {
    RECT r;
    GetPageRect(&r);
    if (auto* dialog = dynamic_cast<CDialog*>(page)) dialog->UpdateData(FALSE);
    page->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    page->ShowWindow(SW_SHOW);
    page->EnableWindow(TRUE);
  }
  return m_pCurrent ? TRUE : FALSE;
}

BOOL CTabCtrlEx::SelectPage(int tab) { return SetActivePage(GetPageAt(tab)); }

void CTabCtrlEx::RepositionPage() {
  if (!m_pCurrent) return;
  RECT r;
  GetPageRect(&r);
  m_pCurrent->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
}

// No current page counts as success, so an empty tab control does not block the dialog's save.
BOOL CTabCtrlEx::UpdateCurrentPage(BOOL save) {
  auto* dialog = dynamic_cast<CDialog*>(m_pCurrent);
  return dialog ? dialog->UpdateData(save) : TRUE;
}

void CTabCtrlEx::GetTabsRect(RECT* out) const {
  // Starts inside out, left and top at the highest int and right and bottom next to the lowest, so
  // that the first tab's rectangle takes over. With no tabs it is returned that way, and right
  // minus left would overflow; GetPageRect therefore asks for the item count first.
  RECT all{0x7fffffff, 0x7fffffff, static_cast<int>(0x80000001), static_cast<int>(0x80000001)};
  for (int i = 0; i < GetItemCount(); ++i) {
    RECT r;
    if (!GetItemRect(i, &r)) continue;
    all.left = std::min(all.left, r.left);
    all.top = std::min(all.top, r.top);
    all.right = std::max(all.right, r.right);
    all.bottom = std::max(all.bottom, r.bottom);
  }
  *out = all;
}

void CTabCtrlEx::GetPageRect(RECT* out) const {
  const DWORD style = GetStyle();
  RECT tabs, client;
  GetTabsRect(&tabs);
  GetClientRect(&client);
  const int width = GetItemCount() > 0 ? tabs.right - tabs.left : 0;
  const int height = GetItemCount() > 0 ? tabs.bottom - tabs.top : 0;
  int left = 5, top = 5, right = 5, bottom = 5;
  // TCS_RIGHT and TCS_BOTTOM are the same bit in Win32, so TCS_VERTICAL decides which is meant.
  // The side where the tabs sit gets their height or width on top of the margin of 5.
  if ((style & TCS_BOTTOM) && !(style & TCS_VERTICAL)) bottom = height + 5;
  else if ((style & TCS_VERTICAL) && (style & TCS_RIGHT)) right = width + 5;
  else if (style & TCS_VERTICAL) left = width + 5;
  else top = height + 5;
  *out = RECT{client.left + left, client.top + top, client.right - right, client.bottom - bottom};
}

BOOL CTabCtrlEx::OnNotifyReflect(NMHDR& nm, LRESULT* pResult) {
  // A result of 1 keeps the old tab selected, so a page with refused values cannot be left.
  // SetActivePage saves the page once more on TCN_SELCHANGE, when the selection has already moved.
  if (nm.code == TCN_SELCHANGING) {
    *pResult = UpdateCurrentPage(TRUE) ? 0 : 1;
    return TRUE;
  }
  if (nm.code == TCN_SELCHANGE) {
    SelectPage(GetCurSel());
    *pResult = 0;
    return TRUE;
  }
  return FALSE;
}

// ---- The tooltip ----

CToolTipEx::CToolTipEx(CWnd* parent) : m_pParent(parent) {}

void CToolTipEx::AddTool(const char* text) {
  if (QWidget* w = m_pParent ? m_pParent->GetSafeHwnd() : nullptr) w->setToolTip(QString::fromUtf8(text));
}

// ---- The cycle pages ----

CDrillCyclePage::CDrillCyclePage(DrillCycleKind kind) : CMyPropertyPage(DrillCycle(kind).templateId), m_kind(kind) {
  // The template has to be in place before CreateChild builds the window from it.
  SetTemplate(PageTemplate(DrillCycle(kind)));
  MapMessage(WM_SETDEPTH, [this](WPARAM, LPARAM lParam) { return OnSetDepth(lParam); });
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->code != UDN_DELTAPOS) return 0;
    const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
    // The limits for dwell time and peck count repeat the ranges that DoDataExchange enforces;
    // change them together.
    switch (hdr->idFrom) {
      case kSpinTool: SpinEditValue(*this, 1014, delta, 1, 256); break;
      case kSpinDwell: SpinEditValue(*this, 1021, delta, 0, 99); break;
      case kSpinPeck: SpinEditValue(*this, 1022, delta, 1, 100); break;
      default: break;
    }
    return 0;
  });
}

// Fills the members and not the controls, which take them over at the next UpdateData(FALSE). The
// Bore radios are set in OnInitDialog alone, so for them this must run before the page is created.
void CDrillCyclePage::SetCycle(const DrillCycleData& d) {
  m_nTool = d.nTool;
  m_options = DecodeCycleFlags(d.nFlags);
  m_dblDepth = d.dblDepth;
  m_dblDiameter = d.dblDiameter;
  m_dblLead = d.dblLead;
  m_dblLength = d.dblLength;
  m_dblCutDepth = d.dblCutDepth;
  m_dblSpindle = d.dblSpindle;
  m_dblFeedPerRev = d.dblFeedPerRev;
}

// Reads the members, so UpdateData(TRUE) must have saved the controls beforehand. EncodeCycleFlags
// drops options that this cycle does not have.
void CDrillCyclePage::GetCycle(DrillCycleData& d, BOOL traverse) const {
  d.nTool = m_nTool;
  d.nFlags = EncodeCycleFlags(m_kind, m_options, traverse);
  d.dblDepth = m_dblDepth;
  d.dblDiameter = m_dblDiameter;
  d.dblLength = m_dblLength;
  d.dblCutDepth = m_dblCutDepth;
  d.dblSpindle = m_dblSpindle;
  d.dblFeedPerRev = m_dblFeedPerRev;
}

void CDrillCyclePage::ShowToolPicture() { ShowPicture(GetDlgItem(kToolPicture), DrillCycle(m_kind).bitmapId); }

BOOL CDrillCyclePage::OnInitDialog() {
  CMyPropertyPage::OnInitDialog();
  ShowToolPicture();
  // The two radios take no part in DoDataExchange; from here on OnCommand keeps drillCycle in step
  // with them.
  if (m_kind == DrillCycleKind::Bore) {
    SetItemCheck(1024, m_options.drillCycle ? 1 : 0);
    SetItemCheck(1025, m_options.drillCycle ? 0 : 1);
  }
  EnableControls();
  return TRUE;
}

void CDrillCyclePage::DoDataExchange(CDataExchange* pDX) {
  CMyPropertyPage::DoDataExchange(pDX);
  DrillPageValues& o = m_options;
  DDX_Check(pDX, 1008, o.enable);
  DDX_Check(pDX, 1009, o.selectOnly);
  DDX_Check(pDX, 1010, o.coolant);
  switch (m_kind) {
    case DrillCycleKind::Tap: DDX_Check(pDX, 1011, o.noReverse); break;
    case DrillCycleKind::BoreEx: break;  // its climb check follows the diameter
    case DrillCycleKind::Ream: break;
    default: DDX_Check(pDX, 1011, o.dwell); break;
  }
  // HasItem lets one routine serve pages with different controls; a value without a control keeps
  // what SetCycle gave it.
  if (HasItem(1012)) DDX_Check(pDX, 1012, o.peck);
  DDX_Text(pDX, 1014, m_nTool);
  for (auto [id, value] : {std::pair{1015, &m_dblCutDepth}, std::pair{1016, &m_dblLength},
                           std::pair{1017, &m_dblDiameter}}) {
    DDX_Length(pDX, id, value);
    DDV_MinMaxLength(pDX, value, 0, 9999);
  }
  DDX_SpindleSpeed(pDX, 1018, &m_dblSpindle);
  DDV_MinMaxValue(pDX, &m_dblSpindle, 0, 25000);
  DDX_FeedPerRev(pDX, 1019, &m_dblFeedPerRev);
  DDX_Length(pDX, 1020, &m_dblDepth);
  DDV_MinMaxLength(pDX, &m_dblDepth, 0, 9999);
  if (m_kind == DrillCycleKind::BoreEx) {
    DDX_Length(pDX, 1021, &m_dblCounterBore);
    DDX_Check(pDX, 1011, o.climb);
  } else if (HasItem(1021)) {
    DDX_Text(pDX, 1021, o.dwellTime);
    // This range and the peck count's 1 to 100 fit the byte that EncodeCycleFlags has for each; a
    // dwell time of 128 or more would reach the sign bit of the flags.
    DDV_MinMaxInt(pDX, o.dwellTime, 0, 99);
  }
  if (HasItem(1022)) {
    DDX_Text(pDX, 1022, o.peckCount);
    DDV_MinMaxInt(pDX, o.peckCount, 1, 100);
  }
}

// Works from m_options and not from the check boxes, so OnCommand has to update the members before
// calling it. Control 1008 is left alone, as it is the one that turns the page back on.
void CDrillCyclePage::EnableControls() {
  const DrillPageValues& o = m_options;
  const bool e = o.enable != 0;
  // Counts through seven fields, from tool number to depth, so their ids must stay consecutive.
  for (int id = 1014; id <= 1020; ++id) EnableDlgItem(*this, id, e);
  EnableDlgItem(*this, 1009, e);
  EnableDlgItem(*this, 1010, e);
  switch (m_kind) {
    case DrillCycleKind::CentreDrill:
      EnableDlgItem(*this, 1021, e && o.dwell);
      EnableDlgItem(*this, 1011, e);
      break;
    case DrillCycleKind::PreDrill:
    case DrillCycleKind::Drill:
      EnableDlgItem(*this, 1021, e && o.dwell);
      EnableDlgItem(*this, 1022, e && o.peck);
      EnableDlgItem(*this, 1011, e);
      EnableDlgItem(*this, 1012, e);
      break;
    case DrillCycleKind::Bore:
      // Dwell goes with the drill cycle here: choosing Bore Cycle disables both the check and its
      // time.
      EnableDlgItem(*this, 1021, e && o.dwell && o.drillCycle);
      EnableDlgItem(*this, 1011, e && o.drillCycle);
      EnableDlgItem(*this, 1024, e);
      EnableDlgItem(*this, 1025, e);
      break;
    case DrillCycleKind::BoreEx:
      EnableDlgItem(*this, 1021, e);
      EnableDlgItem(*this, 1011, TRUE);
      break;
    case DrillCycleKind::Tap: EnableDlgItem(*this, 1011, e); break;
    case DrillCycleKind::Ream: break;
  }
}

BOOL CDrillCyclePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  DrillPageValues& o = m_options;
  if (code == BN_CLICKED) {
    bool toggled = true;
    switch (id) {
      // Flips the member instead of reading the box, which relies on the two being equal before
      // the click. The checks for select only, coolant, climb and no-reverse affect no other
      // control and wait for DoDataExchange.
      case 1008: o.enable = !o.enable; break;
      case 1011:
        if (m_kind == DrillCycleKind::CentreDrill || m_kind == DrillCycleKind::PreDrill ||
            m_kind == DrillCycleKind::Drill || m_kind == DrillCycleKind::Bore)
          o.dwell = !o.dwell;
        else
          toggled = false;
        break;
      case 1012: o.peck = !o.peck; break;
      case 1024: o.drillCycle = 1; break;
      case 1025: o.drillCycle = 0; break;
      default: toggled = false; break;
    }
    if (toggled) EnableControls();
  } else if (code == EN_KILLFOCUS) {
    switch (id) {
      case 1015:
      case 1016:
      case 1017: ReformatEditField(*this, id, 0); break;
      case 1018: ReformatEditField(*this, id, 6); break;
      case 1019: ReformatEditField(*this, id, 5); break;
      case 1021:
        if (m_kind == DrillCycleKind::BoreEx) ReformatEditField(*this, id, 0);
        break;
      case 1020: {
        // The edited mark is read before the reformat rewrites the field. It is cleared once the
        // depth is handled, so leaving the field again without a change sends nothing.
        const bool modified = GetItemModify(id);
        ReformatEditField(*this, id, 0);
        double depth = 0;
        if (modified && DrillCycle(m_kind).sendsDepth && GetLengthValue(*this, id, &depth)) {
          m_dblDepth = depth;
          // m_pParentWnd is the tab control and its parent the dialog. The address of the local
          // depth can be passed because SendMessage returns after the handler has run; the page's
          // own pointer lets the dialog leave the sender out when it passes the depth on.
          if (CWnd* owner = m_pParentWnd ? m_pParentWnd->GetParent() : nullptr)
            owner->SendMessage(WM_SETDEPTH, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&depth));
          SetItemModify(id, false);
        }
        break;
      }
      default: break;
    }
  }
  return CMyPropertyPage::OnCommand(wParam, lParam);
}

// Cycles that do not follow the total depth return 0 and keep their own. The member is set even
// without a window, so a page created later starts from the new depth. Nothing is sent back to the
// dialog, which ends the exchange here.
LRESULT CDrillCyclePage::OnSetDepth(LPARAM lParam) {
  if (!DrillCycle(m_kind).followsTotalDepth || !lParam) return 0;
  m_dblDepth = *reinterpret_cast<const double*>(lParam);
  if (IsWindow()) SetLengthText(*this, 1020, m_dblDepth);
  return 1;
}

// Both drill kinds use CDrill, told apart by the constructor argument. A value outside the enum
// gives null.
std::unique_ptr<CDrillCyclePage> MakeDrillPage(DrillCycleKind kind) {
  switch (kind) {
    case DrillCycleKind::CentreDrill: return std::make_unique<CCentreDrill>();
    case DrillCycleKind::PreDrill: return std::make_unique<CDrill>(true);
    case DrillCycleKind::Drill: return std::make_unique<CDrill>();
    case DrillCycleKind::Ream: return std::make_unique<CReam>();
    case DrillCycleKind::Bore: return std::make_unique<CBore>();
    case DrillCycleKind::BoreEx: return std::make_unique<CBoreEx>();
    case DrillCycleKind::Tap: return std::make_unique<CTap>();
  }
  return nullptr;
}

// ---- The main dialog ----

namespace {

// A field of the main dialog that sits unlabelled on the layout picture.
struct DrillLayoutField {
  // Must equal the plug-in row's name exactly, or MainTemplate leaves the field out.
  const char* plugin;
  int id;
  int x, y, cx, cy;
  const char* label;
};
const DrillLayoutField kLayoutFields[] = {
#include "DrillLayouts.inc"
};

constexpr int kDialogCx = 700, kDialogCy = 664;
// Ids are unique within one window: 1008 is Enable on a cycle page but the edit check here, and
// 1023 is the point list for Points but an angle field for Grid.
constexpr int kPatternCombo = 1057, kPointList = 1023, kEditPoints = 1008;

// The ids of the work surface, the feed-change plane and the total depth.
struct LevelIds {
  int workSurface, feedPlane, totalDepth;
};
// The grid has two hole counts, 1018 and 1019, which push its level fields up by one id. The
// template, the data exchange and TotalDepthId all ask here, so they stay in step.
LevelIds LevelsOf(DrillLayout layout) {
  return layout == DrillLayout::Grid ? LevelIds{1020, 1021, 1022} : LevelIds{1019, 1020, 1021};
}

// The hole-count spins: spin, edit, limit.
struct CountSpin {
  // Looked up by layout as well as by id, since 1026 serves both the grid and the ring. The limits
  // repeat those in CDataDlg::DoDataExchange.
  DrillLayout layout;
  int spin, edit, maxVal;
};
const CountSpin kCountSpins[] = {
    {DrillLayout::Grid, 1026, 1018, 999}, {DrillLayout::Grid, 1027, 1019, 999}, {DrillLayout::Ring, 1026, 1018, 256}};

DlgTemplate MainTemplate(const DrillPluginRow& row) {
  DlgTemplate t;
  t.id = IDD_DRILL_MAIN;
  t.caption = row.description;
  t.cx = kDialogCx;
  t.cy = kDialogCy;
  auto& items = t.items;
  int label = kLabelFirst;
  for (const DrillLayoutField& f : kLayoutFields) {
    if (std::strcmp(f.plugin, row.name) != 0) continue;
    items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", f.x, f.y, f.cx, f.cy));
    for (const CountSpin& s : kCountSpins)
      if (s.layout == row.layout && s.edit == f.id)
        items.push_back(DlgItem(DlgItemKind::Spin, s.spin, "", f.x + f.cx, f.y, 20, f.cy));
  }
  if (row.layout == DrillLayout::Points) {
    items.push_back(DlgItem(DlgItemKind::Static, label++, "Wybierz nazwę szyku z listy lub wprowadź nową nazwę", 20,
                            50, 430, 20, WS_VISIBLE));
    items.push_back(DlgItem(DlgItemKind::ComboEdit, kPatternCombo, "", 20, 72, 220, 24, kGroupStart));
    items.push_back(DlgItem(DlgItemKind::Check, kEditPoints, "Edit pattern point data", 250, 72, 170, 24));
  }
  const LevelIds levels = LevelsOf(row.layout);
  struct Row {
    int id;
    const char* text;
  };
  std::vector<Row> right = {{levels.workSurface, "Work surface"},
                            {levels.feedPlane, "Płaszczyzna zmiany posuwu"},
                            {levels.totalDepth, "Głębokość całkowita"}};
  if (row.layout == DrillLayout::Grid) {
    right.push_back({1023, "Kąt względem osi X"});
    right.push_back({1024, "Kąt pochylenia"});
  }
  for (size_t i = 0; i < right.size(); ++i) {
    // The first three rows fall at 56, 86 and 116; the extra 34 puts the grid's angles at 180 and
    // 210 and leaves room for the traverse check at 148.
    const int y = 56 + 30 * static_cast<int>(i) + (i >= 3 ? 34 : 0);
    items.push_back(DlgItem(DlgItemKind::Static, label++, right[i].text, 430, y + 2, 190, 20, WS_VISIBLE));
    items.push_back(DlgItem(DlgItemKind::Edit, right[i].id, "", 620, y, 70, 22));
  }
  items.push_back(DlgItem(DlgItemKind::Check, 1009, "Traverse at Clearplane", 430, 148, 230, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Static, label++, "Opcje ...", 20, 304, 200, 18, WS_VISIBLE));
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 626, 110, 30, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 460, 626, 110, 30));
  items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 580, 626, 110, 30));
  return t;
}

}  // namespace

CDataDlg::CDataDlg(const DrillPluginRow& row, CDrillWorker* worker, CWnd* pParent)
    : CSkinDialogPage(MainTemplate(row), pParent), m_row(row), m_pWorker(worker) {
  SetHelpButton(TRUE, 0);
  // A page has sent its depth: it becomes the total depth, appears in the dialog's field and goes
  // to the other pages. wParam names the sender, which is skipped because it already holds the
  // value.
  MapMessage(WM_SETDEPTH, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (!lParam) return 0;
    m_dblTotalDepth = *reinterpret_cast<const double*>(lParam);
    SetLengthText(*this, TotalDepthId(), m_dblTotalDepth);
    SendDepthToPages(m_dblTotalDepth, reinterpret_cast<CWnd*>(wParam));
    return 1;
  });
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->code != UDN_DELTAPOS) return 0;
    for (const CountSpin& s : kCountSpins)
      if (s.layout == m_row.layout && static_cast<UINT_PTR>(s.spin) == hdr->idFrom)
        SpinEditValue(*this, s.edit, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta, 1, s.maxVal);
    return 0;
  });
}

CDataDlg::~CDataDlg() = default;

int CDataDlg::TotalDepthId() const { return LevelsOf(m_row.layout).totalDepth; }

BOOL CDataDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(IDB_DRILL_BACKGROUND, m_row.title);
  RECT r{10, 324, 690, 616};
  m_tabs.Create(WS_VISIBLE | WS_TABSTOP, r, this, IDC_DRILL_TABS);
  // Takes the pages that AddPage has recorded so far, so they have to be added before the dialog
  // is initialised.
  m_tabs.CreatePages();
  if (m_row.layout == DrillLayout::Points) {
    m_pList = std::make_unique<CEditListCtrl>();
    RECT lr{20, 104, 420, 296};
    m_pList->Create(WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, lr, this,
                    kPointList);
    m_pList->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT);
    if (m_pWorker) m_pWorker->FillPatternNames(*this, kPatternCombo);
    int found = -1;
    for (int i = 0; i < GetItemStringCount(kPatternCombo) && found < 0; ++i)
      if (GetItemString(kPatternCombo, i).CompareNoCase(m_strPattern) == 0) found = i;
    if (found >= 0) SetItemSelection(kPatternCombo, found);
    // Set after the selection, so the box shows the stored spelling, and also a name that the list
    // does not hold.
    SetItemText(kPatternCombo, m_strPattern);
    // The list is 400 wide, so this gives 396 and columns of 66, 132 and 132.
    const int width = lr.right - lr.left - 4;
    m_pList->InsertColumn(0, LoadResString(IDS_DRILL_COLUMN_LINE), LVCFMT_LEFT, width / 6);
    m_pList->InsertColumn(1, LoadResString(IDS_DRILL_COLUMN_X), LVCFMT_LEFT, width / 3);
    m_pList->InsertColumn(2, LoadResString(IDS_DRILL_COLUMN_Y), LVCFMT_LEFT, width / 3);
    LoadPatternPoints();
    m_bEditPoints = FALSE;
    EnablePointList();
    SetItemCheck(kEditPoints, 0);
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kPatternCombo) ? GetDlgItem(kPatternCombo)->GetSafeHwnd()
                                                                            : nullptr)) {
      if (QLineEdit* edit = combo->lineEdit()) {
        // textEdited fires for user input and not for text set by code, so SetItemText in
        // ChangePatternName does not lead back here. With the line edit as context object, the
        // connections end when it is destroyed.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { OnPatternNameEdited(); });
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [this] { OnPatternNameEdited(); });
      }
    }
  }
  m_tabs.SelectPage(0);
  return TRUE;
}

void CDataDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  // The other pages were saved when their tabs were left, so the page in front is what remains. If
  // it refuses, the whole save fails and OnOK does not go on.
  if (pDX->m_bSaveAndValidate && !m_tabs.UpdateCurrentPage(TRUE)) {
    pDX->PrepareCtrl(IDC_DRILL_TABS);
    pDX->Fail();
  }
  int traverse = m_bTraverse ? 1 : 0;
  DDX_Check(pDX, 1009, traverse);
  m_bTraverse = traverse ? TRUE : FALSE;
  const LevelIds levels = LevelsOf(m_row.layout);
  DDX_Length(pDX, levels.workSurface, &m_dblWorkSurface);
  DDX_Length(pDX, levels.feedPlane, &m_dblFeedPlane);
  DDX_Length(pDX, levels.totalDepth, &m_dblTotalDepth);
  DrillLayoutValues& l = m_layout;
  // Hole counts outside the spins' ranges are refused here too.
  if (m_row.layout == DrillLayout::Grid) {
    // The layouts reuse ids: 1014 is the first X here and the diameter on the ring, 1017 a pitch
    // here and an angle there. OnCommand tests the layout along with the id for that reason.
    DDX_Length(pDX, 1014, &l.firstX);
    DDX_Length(pDX, 1015, &l.firstY);
    DDX_Length(pDX, 1016, &l.pitch1);
    DDX_Length(pDX, 1017, &l.pitch2);
    DDX_Text(pDX, 1018, l.holes1);
    DDV_MinMaxInt(pDX, l.holes1, 1, 999);
    DDX_Text(pDX, 1019, l.holes2);
    DDV_MinMaxInt(pDX, l.holes2, 1, 999);
    DDX_Angle(pDX, 1023, &l.angle);
    DDX_Angle(pDX, 1024, &l.skew);
  } else if (m_row.layout == DrillLayout::Ring) {
    DDX_Length(pDX, 1014, &l.diameter);
    DDV_MinMaxLength(pDX, &l.diameter, 0, 9999);
    DDX_Length(pDX, 1015, &l.centreX);
    DDX_Length(pDX, 1016, &l.centreY);
    DDX_Angle(pDX, 1017, &l.firstAngle);
    DDX_Text(pDX, 1018, l.holes);
    DDV_MinMaxInt(pDX, l.holes, 1, 256);
  }
}

BOOL CDataDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    const bool angle = (m_row.layout == DrillLayout::Grid && (id == 1023 || id == 1024)) ||
                       (m_row.layout == DrillLayout::Ring && id == 1017);
    // Hole counts are whole numbers and stay as typed; edit fields that are neither count nor
    // angle are reformatted as lengths.
    const bool count = m_row.layout != DrillLayout::Points && (id == 1018 || (m_row.layout == DrillLayout::Grid && id == 1019));
    if (id == TotalDepthId()) {
      const bool modified = GetItemModify(id);
      ReformatEditField(*this, id, 0);
      double depth = 0;
      if (modified && GetLengthValue(*this, id, &depth)) {
        m_dblTotalDepth = depth;
        // There is no sender to leave out, as the depth was typed in the dialog itself.
        SendDepthToPages(depth, nullptr);
        SetItemModify(id, false);
      }
    } else if (angle) {
      ReformatEditField(*this, id, 3);
    } else if (!count && GetItemKind(id) == DlgItemKind::Edit) {
      ReformatEditField(*this, id, 0);
    }
  } else if (code == BN_CLICKED && id == kEditPoints && m_row.layout == DrillLayout::Points) {
    m_bEditPoints = !m_bEditPoints;
    EnablePointList();
  } else if (code == CBN_SELCHANGE && id == kPatternCombo) {
    OnPatternNameSelected();
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

// Reaches pages that have a tab, in front or not; each decides in OnSetDepth whether to follow.
void CDataDlg::SendDepthToPages(double depth, CWnd* sender) {
  for (int tab = 0; tab < m_tabs.GetItemCount(); ++tab) {
    CWnd* page = m_tabs.GetPageAt(tab);
    if (page && page != sender)
      page->SendMessage(WM_SETDEPTH, 0, reinterpret_cast<LPARAM>(&depth));
  }
}

void CDataDlg::OnHelp() { ShowHelpTopic(HelpTopic()); }

// Closes the dialog once the checks have passed. Free points need a name, and an empty list is
// refused unless the worker already knows the pattern. Without a worker SavePattern fails, so that
// layout cannot be closed with OK.
void CDataDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_row.layout == DrillLayout::Points) {
    if (m_strPattern.IsEmpty()) {
      AfxMessageBox(IDS_DRILL_NO_PATTERN_NAME, MB_OK | MB_ICONEXCLAMATION, 0);
      FocusItem(kPatternCombo, true);
      return;
    }
    std::vector<HolePoint> existing;
    const bool exists = m_pWorker && m_pWorker->PatternPoints(m_strPattern, existing);
    if (!exists && (!m_pList || m_pList->GetItemCount() == 0)) {
      AfxMessageBox(IDS_DRILL_NO_PATTERN, MB_OK | MB_ICONEXCLAMATION, 0);
      FocusItem(kPatternCombo, true);
      return;
    }
    // A pattern the host did not take keeps the dialog open, points and all.
    if (!SavePattern()) {
      AfxMessageBox(IDS_DRILL_PATTERN_NOT_SAVED, MB_OK | MB_ICONEXCLAMATION, 0);
      return;
    }
  }
  EndDialog(IDOK);
}

// ---- The pattern of the free-points plug-in ----

void CDataDlg::LoadPatternPoints() {
  if (!m_pList) return;
  std::vector<HolePoint> points;
  // Without a worker the vector stays empty, so the previous name's points are not kept in the
  // list.
  if (m_pWorker) m_pWorker->PatternPoints(m_strPattern, points);
  m_pList->SetPoints(points);
}

// Stores the list under m_strPattern, the name it belongs to; CreatePattern reports success as 0.
BOOL CDataDlg::SavePattern() {
  if (!m_pWorker || !m_pList) return FALSE;
  return m_pWorker->CreatePattern(m_pList->Points(), 0, 0, m_strPattern) == 0 ? TRUE : FALSE;
}

// Makes name the current pattern and loads its points, asking first if edited points would be
// lost. Typing calls this at each keystroke, so the question comes with the first changed letter.
// Yes saves under the old name, which is why m_strPattern is changed last; No drops the edits;
// Cancel puts the old name back in the box. A change of case alone returns at once and keeps the
// list.
void CDataDlg::ChangePatternName(const CString& name) {
  if (name.CompareNoCase(m_strPattern) == 0) return;
  if (m_pList && m_pList->IsModified()) {
    CString question;
    AfxFormatString1(question, IDS_DRILL_SAVE_CHANGES, m_strPattern);
    const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
      SetItemText(kPatternCombo, m_strPattern);
      return;
    }
    if (answer == IDYES && !SavePattern()) {
      // The unsaved points stay under the old name.
      AfxMessageBox(IDS_DRILL_PATTERN_NOT_SAVED, MB_OK | MB_ICONEXCLAMATION, 0);
      SetItemText(kPatternCombo, m_strPattern);
      return;
    }
  }
  m_strPattern = name;
  LoadPatternPoints();
}

void CDataDlg::OnPatternNameEdited() {
  const CString text = GetItemText(kPatternCombo);
  ChangePatternName(text);
  // A name not in the list turns editing on, a listed one turns it off: with "Flange" listed,
  // "Flang" sets the check and "flange" clears it.
  m_bEditPoints = TRUE;
  for (int i = 0; i < GetItemStringCount(kPatternCombo); ++i)
    if (GetItemString(kPatternCombo, i).CompareNoCase(text) == 0) m_bEditPoints = FALSE;
  SetItemCheck(kEditPoints, m_bEditPoints ? 1 : 0);
  EnablePointList();
}

void CDataDlg::OnPatternNameSelected() {
  const int selected = GetItemSelection(kPatternCombo);
  if (selected < 0) return;
  // Read from the list entry, because at CBN_SELCHANGE a Win32 combo box still has the old text in
  // its edit part.
  const CString text = GetItemString(kPatternCombo, selected);
  ChangePatternName(text);
  m_bEditPoints = FALSE;
  SetItemCheck(kEditPoints, 0);
  EnablePointList();
}

void CDataDlg::EnablePointList() {
  // The list exists for the Points layout alone, and there from OnInitDialog on.
  if (m_pList) m_pList->EnableWindow(m_bEditPoints);
}

}  // namespace tessaly_plugin
