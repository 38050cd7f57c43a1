/*
 * Runs a set of dialog pages inside one window, as tabs or as a wizard. DoModal measures the pages
 * and builds the sheet's template, OnInitDialog makes the tabs and the frame, and ShowPage creates
 * each page when it first comes up. Tab clicks, wizard buttons and SetActivePage all end in
 * ShowPage, which lets the leaving page refuse. The list of tabs holds the pages now in the sheet,
 * while a second list remembers each page ever added so that its window can be moved and
 * destroyed. Layout has to run after changes to the tabs or pages, since it places everything.
 */
#include "gui/PropertySheet.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>
#include <functional>

#include "core/StringTable.h"

namespace {

constexpr int kMargin = 7;      // round the tabs, the page frame and the buttons
constexpr int kPagePad = 4;     // between the frame and the page
constexpr int kButtonCx = 75;
constexpr int kButtonCy = 23;
constexpr int kButtonGap = 6;
constexpr int kMinTabCx = 40;

}  // namespace

// ---- the tabs ------------------------------------------------------------------

// The tabs of the sheet: in one row over a scrolling tab bar, or stacked in
// rows drawn here. A click asks the sheet, which moves the current tab when
// the pages let it.
class CPropertySheet::CTabStrip : public QWidget {
 public:
  explicit CTabStrip(QWidget* parent) : QWidget(parent) {}

  // Gets the index of the tab the user asked for; the strip itself does not move until SetCurrent
  // is called.
  std::function<void(int)> onClicked;

  void SetStacked(bool stacked) {
    m_stacked = stacked;
    // Whether the bar exists is what the other methods test to tell one scrolling row from stacked
    // rows, so it is made and deleted here only.
    if (!stacked && !m_bar) {
      m_bar = new QTabBar(this);
      m_bar->setUsesScrollButtons(true);
      m_bar->setExpanding(false);
      m_bar->setElideMode(Qt::ElideNone);
      m_bar->setDrawBase(false);
      // A strip already on the screen does not show a child made later.
      m_bar->setVisible(true);
      QObject::connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // Changes made by the strip's own code must not look like clicks, or they would ask the
        // sheet to switch pages.
        if (m_updating || index < 0 || index == m_current) return;
        // The sheet decides; until then the bar shows the page still up.
        SetBarCurrent(m_current);
        if (onClicked) onClicked(index);
      });
    }
    if (stacked && m_bar) {
      delete m_bar;
      m_bar = nullptr;
    }
    SetLabels(m_labels);
  }

  void SetLabels(const QStringList& labels) {
    m_labels = labels;
    if (m_bar) {
      // Removing and adding tabs makes the bar signal a new current tab; the flag keeps those
      // signals from the sheet.
      m_updating = true;
      while (m_bar->count() > 0) m_bar->removeTab(0);
      for (const QString& label : labels) m_bar->addTab(label);
      m_updating = false;
      SetBarCurrent(m_current);
    }
    Arrange();
  }

  void SetCurrent(int index) {
    m_current = index;
    SetBarCurrent(index);
    Arrange();
  }

  // Where the tab is on the strip (a scrolled row may put it off the
  // strip); empty when there is no such tab.
  QRect TabRect(int index) const {
    // The bar answers in its own coordinates; moving by its position gives the strip's.
    if (m_bar) return m_bar->tabRect(index).translated(m_bar->pos());
    return index >= 0 && index < static_cast<int>(m_rects.size()) ? m_rects[index] : QRect();
  }

  int RowCount() const {
    if (m_labels.isEmpty()) return 0;
    return m_bar ? 1 : static_cast<int>(m_rows.size());
  }

  // The height the tabs need at the width.
  int HeightFor(int width) {
    // The number of rows depends on the width, so the tabs are placed again before the height is
    // read. The sheet calls this before it sets the strip's geometry.
    m_width = width;
    Arrange();
    if (m_bar) return m_bar->sizeHint().height();
    return std::max(1, static_cast<int>(m_rows.size())) * RowHeight();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    m_width = width();
    Arrange();
  }

  void paintEvent(QPaintEvent*) override {
    // The bar is a child widget and paints itself.
    if (m_bar) return;
    QStylePainter painter(this);
    for (size_t i = 0; i < m_rects.size(); ++i) {
      if (static_cast<int>(i) == m_current) continue;
      DrawTab(painter, static_cast<int>(i));
    }
    // The active tab last: it overlaps its neighbours.
    if (m_current >= 0 && m_current < static_cast<int>(m_rects.size())) DrawTab(painter, m_current);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (m_bar || event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    for (size_t i = 0; i < m_rects.size(); ++i) {
      if (m_rects[i].contains(p)) {
        // Pressing the active tab does nothing, and the current tab is not changed here.
        if (static_cast<int>(i) != m_current && onClicked) onClicked(static_cast<int>(i));
        return;
      }
    }
  }

 private:
  QStyleOptionTab TabOption(int i) const {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = m_labels[i];
    opt.position = QStyleOptionTab::Middle;
    return opt;
  }

  // The size the style gives the tab: its label with the style's own room
  // round it, so that the label it draws is never cut.
  QSize TabSize(int i) const {
    const QStyleOptionTab opt = TabOption(i);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, opt.text);
    const QSize contents(text.width() + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this),
                         std::max(text.height(), fontMetrics().height()) +
                             style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
  }

  int RowHeight() const {
    // The font height plus 10 is the least a row gets, also when there are no labels. The tallest
    // tab sets the height for all rows.
    int h = fontMetrics().height() + 10;
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i) h = std::max(h, TabSize(i).height());
    return h;
  }

  void SetBarCurrent(int index) {
    if (!m_bar || index < 0 || index >= m_bar->count()) return;
    m_updating = true;
    m_bar->setCurrentIndex(index);
    m_updating = false;
  }

  void DrawTab(QStylePainter& painter, int i) {
    QStyleOptionTab opt = TabOption(i);
    opt.rect = m_rects[i];
    if (i == m_current) {
      opt.state |= QStyle::State_Selected;
    } else {
      // The other tabs start 2 pixels lower, so the active one stands out above them.
      opt.rect.adjust(0, 2, 0, 0);
    }
    painter.drawControl(QStyle::CE_TabBarTab, opt);
  }

  // Places the tabs: rows filled from the left and, when there are more
  // than one, widened to the full width; the active tab's row comes last,
  // next to the page.
  void Arrange() {
    if (m_bar) {
      m_bar->setGeometry(0, 0, std::max(m_width, 1), m_bar->sizeHint().height());
      update();
      return;
    }
    m_rows.clear();
    const int width = std::max(m_width, kMinTabCx);
    std::vector<int> widths;
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i) {
      // No tab is wider than the strip, so each fits in a row even if it has to stand alone.
      widths.push_back(std::min(width, std::max(kMinTabCx, TabSize(i).width())));
    }
    int used = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      // In a width of 200, tabs of 80 and 70 share a row; one of 60 would make 210 and starts the
      // next.
      if (m_rows.empty() || used + widths[i] > width) {
        m_rows.emplace_back();
        used = 0;
      }
      m_rows.back().push_back(static_cast<int>(i));
      used += widths[i];
    }
    m_rects.assign(m_labels.size(), QRect());
    const int rows = static_cast<int>(m_rows.size());
    // With no current tab the last row stands in, which leaves the rows in their natural order.
    int currentRow = rows - 1;
    for (int r = 0; r < rows; ++r) {
      if (std::find(m_rows[r].begin(), m_rows[r].end(), m_current) != m_rows[r].end()) currentRow = r;
    }
    const int h = RowHeight();
    // Of three rows with the active one first, that row is shown at place 2, the second at 0 and
    // the third at 1. Adding twice the row count keeps the value from going negative before the
    // remainder is taken.
    for (int r = 0; r < rows; ++r) {
      // Rows turn round so that the active one is at the bottom.
      const int shown = (r - currentRow - 1 + 2 * rows) % rows;
      int rowWidth = 0;
      for (int i : m_rows[r]) rowWidth += widths[i];
      const int extra = rows > 1 ? width - rowWidth : 0;
      int x = 0;
      const int n = static_cast<int>(m_rows[r].size());
      for (int k = 0; k < n; ++k) {
        const int i = m_rows[r][k];
        // Spare width is shared evenly and the leftover pixels go to the first tabs: 50 over three
        // tabs gives 17, 17 and 16, so the row ends exactly at the edge.
        const int w = widths[i] + extra / n + (k < extra % n ? 1 : 0);
        m_rects[i] = QRect(x, shown * h, w, h);
        x += w;
      }
    }
    update();
  }

  QStringList m_labels;
  // Set only by SetCurrent; -1 while no page is up.
  int m_current = -1;
  // The width last given by HeightFor or a resize, which may run ahead of the widget's real width.
  int m_width = 0;
  bool m_stacked = true;
  bool m_updating = false;
  QTabBar* m_bar = nullptr;
  // Label indices by row, in label order; the turning of the rows shows only in m_rects.
  std::vector<std::vector<int>> m_rows;
  // One rectangle for each label, by its index; read only while the tabs are stacked.
  std::vector<QRect> m_rects;
};

// ---- the page ------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

// Works before the page has a window, as the sheet needs captions for tabs of pages not yet
// created. A string resource goes before the template's caption.
CString CPropertyPage::GetCaption() const {
  if (m_nIDCaption != 0) return LoadResString(m_nIDCaption);
  DlgTemplate t;
  return GetDialogTemplate(t) ? t.caption : CString();
}

void CPropertyPage::SetModified(BOOL bChanged) {
  m_bModified = bChanged;
  // Apply depends on all the pages, so the sheet works it out again. Without a sheet only the flag
  // is kept.
  if (m_pSheet) m_pSheet->UpdateButtons();
}

BOOL CPropertyPage::OnSetActive() {
  // The first showing follows straight after CreatePage ran OnInitDialog; only later showings copy
  // the members back into the controls.
  if (m_bFirstSetActive) {
    m_bFirstSetActive = false;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}

// Copies the controls into the members. FALSE, for input that does not pass, keeps the page up and
// stops Apply.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

bool CPropertyPage::OnWidgetEvent(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape and Enter are handed back unhandled and not given to CDialog, because closing is the
    // sheet's business, not that of a single page.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
  }
  return CDialog::OnWidgetEvent(event);
}

BOOL CPropertyPage::CreatePage(CPropertySheet* pSheet) {
  // The links to the sheet are set before OnInitDialog runs, so its code can already call
  // SetModified or reach the sheet.
  m_pSheet = pSheet;
  m_pParentWnd = pSheet;
  if (!CreateFromTemplate(pSheet, WS_CHILD)) return FALSE;
  m_bFirstSetActive = true;
  // OnInitDialog may destroy this very object. The local copy of the shared flag can still be read
  // then, and it must be tested before IsWindow, which needs the object.
  const std::shared_ptr<bool> alive = m_alive;
  OnInitDialog();
  return *alive && IsWindow();
}

// ---- the sheet -----------------------------------------------------------------

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(LoadResString(nIDCaption).GetString(), pParentWnd, iSelectPage) {}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption ? pszCaption : ""), m_nStartPage(static_cast<int>(iSelectPage)) {
  m_pParentWnd = pParentWnd;
}

// The pages may be gone already: the window went at the end of DoModal.
CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) return;
  m_tabPages.push_back(pPage);
  // A page that is removed and added again is remembered only once.
  if (std::find(m_known.begin(), m_known.end(), pPage) == m_known.end()) m_known.push_back(pPage);
  if (!IsWindow()) return;
  FillTabs();
  // A sheet whose pages were all taken away shows the new one.
  if (!m_pActive) ShowPage(GetPageCount() - 1, false);
  Layout();
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return;
  CPropertyPage* page = m_tabPages[nPage];
  if (IsWindow() && page == m_pActive) {
    // Another page comes up in its place, the next one where there is one.
    page->ShowWindow(SW_HIDE);
    // Cleared before ShowPage, so that the removed page is not taken for the one to leave, or to
    // come back to if the new page refuses.
    m_pActive = nullptr;
    m_tabPages.erase(m_tabPages.begin() + nPage);
    FillTabs();
    // Removing the active page 1 of three shows the one that moves into place 1; removing the
    // last, page 2, shows page 1.
    if (!m_tabPages.empty()) ShowPage(std::min(nPage, GetPageCount() - 1), false);
    Layout();
    return;
  }
  // The page's window is kept, hidden, until the sheet goes, so adding the page again finds it
  // ready.
  m_tabPages.erase(m_tabPages.begin() + nPage);
  if (!IsWindow()) {
    // Keeps the start on the same page: with start 2, removing page 0 makes it 1.
    if (m_nStartPage > nPage) --m_nStartPage;
    return;
  }
  FillTabs();
  // The active page stays up, but its index may have moved down by one.
  m_pTabs->SetCurrent(GetActiveIndex());
  Layout();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? m_tabPages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const {
  auto it = std::find(m_tabPages.begin(), m_tabPages.end(), pPage);
  return it == m_tabPages.end() ? -1 : static_cast<int>(it - m_tabPages.begin());
}

// Before the window exists, the page that would come up first counts as the active one.
CPropertyPage* CPropertySheet::GetActivePage() const { return IsWindow() ? m_pActive : GetPage(m_nStartPage); }

int CPropertySheet::GetActiveIndex() const { return IsWindow() ? GetPageIndex(m_pActive) : m_nStartPage; }

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  // Without a window the choice is only noted for the next DoModal. With one, the page now up may
  // refuse.
  if (!IsWindow()) {
    m_nStartPage = nPage;
    return TRUE;
  }
  return ShowPage(nPage, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::EnableStackedTabs(BOOL bStacked) {
  m_bStacked = bStacked;
  if (!IsWindow() || !m_pTabs) return;
  m_pTabs->SetStacked(bStacked != FALSE);
  // A bar just made does not know the current tab, and the new height of the strip calls for a new
  // layout.
  m_pTabs->SetCurrent(GetActiveIndex());
  Layout();
}

int CPropertySheet::GetTabRowCount() const { return IsWindow() && m_pTabs ? m_pTabs->RowCount() : 0; }

RECT CPropertySheet::GetTabRect(int nTab) const {
  if (!IsWindow() || !m_pTabs) return RECT{};
  const QRect r = m_pTabs->TabRect(nTab).translated(m_pTabs->pos());
  if (r.isEmpty()) return RECT{};
  // The right and bottom of a QRect lie inside it, those of a RECT just outside: a tab 80 wide at
  // 0 ends at 79 in the one and at 80 in the other.
  return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

DlgTemplate CPropertySheet::SheetTemplate() const {
  DlgTemplate t;
  t.caption = m_strCaption;
  // A page of 200 by 100 gives 222 by 152. This is a first size without the tabs; Layout sets the
  // final one.
  t.cx = m_nPageCx + 2 * (kMargin + kPagePad);
  t.cy = m_nPageCy + 2 * kPagePad + 3 * kMargin + kButtonCy;
  std::vector<DlgItemTemplate> buttons;
  auto add = [&](DlgItemKind kind, int id, const char* text, DWORD style) {
    // The rectangle stays empty because Layout places the buttons.
    buttons.push_back(DlgItemTemplate{kind, static_cast<UINT>(id), text, RECT{}, style});
  };
  if (m_bWizard) {
    add(DlgItemKind::Button, ID_WIZBACK, "< &Wstecz", WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_DISABLED);
    add(DlgItemKind::DefButton, ID_WIZNEXT, "&Dalej >", WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
    add(DlgItemKind::Button, ID_WIZFINISH, "Zakończ", WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
    add(DlgItemKind::Button, IDCANCEL, "Anuluj", WS_VISIBLE | WS_TABSTOP);
    if (m_psh.dwFlags & PSH_HASHELP) add(DlgItemKind::Button, IDHELP, "Pomoc", WS_VISIBLE | WS_TABSTOP);
    t.items = std::move(buttons);
    return t;
  }
  add(DlgItemKind::DefButton, IDOK, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP);
  add(DlgItemKind::Button, IDCANCEL, "Anuluj", WS_VISIBLE | WS_TABSTOP);
  if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) add(DlgItemKind::Button, ID_APPLY_NOW, "&Zastosuj", WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
  if (m_psh.dwFlags & PSH_HASHELP) add(DlgItemKind::Button, IDHELP, "Pomoc", WS_VISIBLE | WS_TABSTOP);
  t.items = std::move(buttons);
  return t;
}

int CPropertySheet::DoModal() {
  if (m_tabPages.empty() || IsWindow()) return -1;
  // Every page must be makeable before anything is shown.
  m_nPageCx = 0;
  m_nPageCy = 0;
  // Removed pages are measured too, as they may be added again; the largest width and height
  // decide the size for all.
  for (CPropertyPage* page : m_known) {
    DlgTemplate t;
    if (!page->GetDialogTemplate(t)) return -1;
    m_nPageCx = std::max(m_nPageCx, t.cx);
    m_nPageCy = std::max(m_nPageCy, t.cy);
  }
  // The template depends on the page size just measured, so it must be set after the loop and
  // before CDialog opens the window.
  SetTemplate(SheetTemplate());
  m_pActive = nullptr;
  return CDialog::DoModal();
}

BOOL CPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  QWidget* w = GetSafeHwnd();
  m_pFrame = new QFrame(w);
  static_cast<QFrame*>(m_pFrame)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  m_pFrame->show();
  m_pTabs = new CTabStrip(w);
  m_pTabs->SetStacked(m_bStacked != FALSE);
  m_pTabs->onClicked = [this](int index) { ShowPage(index, true); };
  m_pTabs->setVisible(!m_bWizard);
  // The labels come before ShowPage, which picks the current tab among them.
  FillTabs();
  // DoModal has refused a sheet without pages, so the upper bound is at least 0; a start past the
  // end opens the last page.
  const int start = std::clamp(m_nStartPage, 0, GetPageCount() - 1);
  if (!ShowPage(start, false) || !m_pActive) {
    CDialog::EndDialog(-1);
    return FALSE;
  }
  UpdateButtons();
  Layout();
  CenterWindow();
  // The first control of the page takes the keys.
  for (QWidget* c : m_pActive->GetSafeHwnd()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isEnabled() && !c->isHidden() && (c->focusPolicy() & Qt::TabFocus)) {
      c->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  return FALSE;
}

void CPropertySheet::FillTabs() {
  if (!m_pTabs) return;
  QStringList labels;
  for (CPropertyPage* page : m_tabPages) labels << QString::fromUtf8(page->GetCaption().GetString());
  m_pTabs->SetLabels(labels);
}

void CPropertySheet::Layout() {
  QWidget* w = GetSafeHwnd();
  if (!w || !m_pTabs) return;
  const int frameCx = m_nPageCx + 2 * kPagePad;
  const int frameCy = m_nPageCy + 2 * kPagePad;
  // A wizard counts the hidden strip as 1 pixel high, so the frame begins exactly at the margin.
  const int tabsCy = m_bWizard ? 1 : m_pTabs->HeightFor(frameCx);
  m_pTabs->setGeometry(kMargin, kMargin, frameCx, tabsCy);
  // The frame starts 1 pixel under the lower edge of the tabs, and the strip is raised above it,
  // so the active tab joins the page.
  const int frameTop = kMargin + tabsCy - 1;
  m_pFrame->setGeometry(kMargin, frameTop, frameCx, frameCy);
  m_pTabs->raise();
  // Hidden and removed pages are moved as well, so they are in place when they are shown again.
  for (CPropertyPage* page : m_known) {
    if (page->IsWindow()) page->GetSafeHwnd()->move(kMargin + kPagePad, frameTop + kPagePad);
  }
  // The buttons from the right: Help, Apply, Cancel, OK (a wizard's Help,
  // Cancel, Finish, Next, Back).
  const int buttonTop = frameTop + frameCy + kMargin;
  // For a page 200 wide this starts at 215, and the buttons go to 140 and 59. A button the sheet
  // does not have takes no room.
  int x = kMargin + frameCx;
  const std::vector<int> ids = m_bWizard ? std::vector<int>{IDHELP, IDCANCEL, ID_WIZFINISH, ID_WIZNEXT, ID_WIZBACK}
                                         : std::vector<int>{IDHELP, ID_APPLY_NOW, IDCANCEL, IDOK};
  for (int id : ids) {
    CWnd* button = GetDlgItem(id);
    // The sheet's own button, not a page's control of that id.
    if (!button || button->GetParent() != this) continue;
    x -= kButtonCx;
    button->MoveWindow(x, buttonTop, kButtonCx, kButtonCy, FALSE);
    x -= kButtonGap;
  }
  w->resize(frameCx + 2 * kMargin, buttonTop + kButtonCy + kMargin);
}

BOOL CPropertySheet::ShowPage(int nPage, bool bAskActive) {
  CPropertyPage* target = GetPage(nPage);
  if (!target || !IsWindow()) return FALSE;
  CPropertyPage* previous = m_pActive;
  if (target == previous) return TRUE;
  // The leaving page is asked before anything changes, so a refusal leaves the sheet as it was.
  if (bAskActive && previous && !previous->OnKillActive()) return FALSE;
  if (!target->IsWindow()) {
    const std::shared_ptr<bool> alive = m_alive;
    if (!target->CreatePage(this)) {
      // The page's own start-up code may have destroyed the sheet; the copied flag tells whether
      // it can still be touched. If so, a page that cannot be made ends the whole sheet with -1.
      if (*alive) CDialog::EndDialog(-1);
      return FALSE;
    }
    Layout();
  }
  if (previous && previous->IsWindow()) previous->ShowWindow(SW_HIDE);
  // The new page is active before its OnSetActive runs, so code there that asks for the active
  // page or sets wizard buttons already acts for it.
  m_pActive = target;
  target->ShowWindow(SW_SHOW);
  m_pTabs->SetCurrent(nPage);
  UpdateButtons();
  // Without a page to return to, as at the start or after the active page was removed, the new
  // page stays up even if it refuses.
  if (!target->OnSetActive() && previous && GetPageIndex(previous) >= 0) {
    // The page would not come up: back to the one it came from.
    target->ShowWindow(SW_HIDE);
    m_pActive = previous;
    previous->ShowWindow(SW_SHOW);
    m_pTabs->SetCurrent(GetPageIndex(previous));
    UpdateButtons();
    return FALSE;
  }
  return TRUE;
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
  // Kept until the next call, so moving to another page does not change the wizard buttons by
  // itself.
  m_dwWizardButtons = dwFlags;
  UpdateButtons();
}

void CPropertySheet::UpdateButtons() {
  if (!IsWindow()) return;
  if (m_bWizard) {
    EnableItem(ID_WIZBACK, (m_dwWizardButtons & PSWIZB_BACK) != 0);
    EnableItem(ID_WIZNEXT, (m_dwWizardButtons & PSWIZB_NEXT) != 0);
    EnableItem(ID_WIZFINISH, (m_dwWizardButtons & PSWIZB_FINISH) != 0);
    EnableItem(IDHELP, m_pActive && (m_pActive->m_psp.dwFlags & PSP_HASHELP));
    return;
  }
  bool modified = false;
  // One changed page is enough to enable Apply.
  for (CPropertyPage* page : m_tabPages) modified = modified || page->IsModified();
  EnableItem(ID_APPLY_NOW, modified);
  EnableItem(IDHELP, m_pActive && (m_pActive->m_psp.dwFlags & PSP_HASHELP));
}

BOOL CPropertySheet::Apply() {
  // The active page's input is checked first. Other pages passed their own check when they were
  // left by a tab click, or were left without one.
  if (m_pActive && !m_pActive->OnKillActive()) return FALSE;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_tabPages[i];
    // Pages never shown have no window and so nothing to apply.
    if (!page->IsWindow()) continue;
    if (!page->OnApply()) {
      // The refusing page is brought up without asking the active one again. Pages before it have
      // already applied their changes.
      ShowPage(i, false);
      return FALSE;
    }
  }
  return TRUE;
}

void CPropertySheet::PressOK() {
  // Calls CDialog's version, as the sheet's own EndDialog would tell the pages that they were
  // cancelled.
  if (Apply()) CDialog::EndDialog(IDOK);
}

void CPropertySheet::PressWizardButton(int id) {
  if (!m_pActive || !IsItemEnabled(id)) return;
  if (id == ID_WIZFINISH) {
    if (m_pActive->OnWizardFinish()) CDialog::EndDialog(ID_WIZFINISH);
    return;
  }
  const int index = GetActiveIndex();
  const LRESULT answer = id == ID_WIZNEXT ? m_pActive->OnWizardNext() : m_pActive->OnWizardBack();
  // A page answers -1 to stay, 0 for the neighbouring page, or a template id to jump to that page.
  if (answer == -1) return;
  int target = id == ID_WIZNEXT ? index + 1 : index - 1;
  if (answer != 0) {
    // An id that matches no page leaves the target at -1, and the wizard stays where it is.
    target = -1;
    for (int i = 0; i < GetPageCount(); ++i) {
      DlgTemplate t;
      if (m_tabPages[i]->GetDialogTemplate(t) && static_cast<LRESULT>(t.id) == answer) target = i;
    }
  }
  if (target < 0 || target >= GetPageCount()) return;
  // Next lets the page check what it holds; Back leaves it as it is.
  ShowPage(target, id == ID_WIZNEXT);
}

void CPropertySheet::EndDialog(int nEndID) {
  for (CPropertyPage* page : m_tabPages) {
    // Pages that were never created have nothing to cancel.
    if (page->IsWindow()) page->OnCancel();
  }
  CDialog::EndDialog(nEndID);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(static_cast<DWORD>(wParam));
  const UINT code = HIWORD(static_cast<DWORD>(wParam));
  // The general command handling goes first, so a handler there can take over a button before the
  // cases below.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case IDOK:
      if (!m_bWizard) PressOK();
      // In a wizard, OK is swallowed: it neither closes the sheet nor goes further.
      return TRUE;
    case ID_WIZBACK:
    case ID_WIZNEXT:
    case ID_WIZFINISH:
      if (m_bWizard) PressWizardButton(static_cast<int>(id));
      return TRUE;
    case IDCANCEL: EndDialog(IDCANCEL); return TRUE;
    case ID_APPLY_NOW:
      if (Apply()) {
        // The flags are cleared directly and the buttons updated once, where SetModified would
        // update them for each page. This happens only when no page refused.
        for (CPropertyPage* page : m_tabPages) page->m_bModified = FALSE;
        UpdateButtons();
      }
      return TRUE;
    case IDHELP:
      // The active page gets the Help command as if the button were its own.
      if (m_pActive) m_pActive->SendMessage(WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED));
      return TRUE;
    default: return FALSE;
  }
}

void CPropertySheet::OnDestroy() {
  // Page objects can outlive the sheet, so each is cut loose: its window goes and its pointer to
  // the sheet is cleared, which keeps a later SetModified from reaching it.
  for (CPropertyPage* page : m_known) {
    if (page->IsWindow()) page->DestroyWindow();
    page->m_pSheet = nullptr;
  }
  m_pActive = nullptr;
  // The tabs and the frame go with the sheet's window.
  m_pTabs = nullptr;
  m_pFrame = nullptr;
  CDialog::OnDestroy();
}
