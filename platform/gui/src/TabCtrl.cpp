#include "gui/TabCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

// The tab bar asks the control before it moves its selection.
class CTabCtrl::CTabBar : public QTabBar {
 public:
  CTabBar(CTabCtrl& owner, QWidget* parent) : QTabBar(parent), m_owner(owner) {
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QTabBar::mousePressEvent(event);
    const int tab = tabAt(event->position().toPoint());
    if (tab >= 0 && tab != currentIndex()) m_owner.ChooseTab(tab);
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    int step = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Up) step = -1;
    if (key == Qt::Key_Right || key == Qt::Key_Down) step = 1;
    if (step == 0) return QTabBar::keyPressEvent(event);
    const int tab = currentIndex() + step;
    if (tab >= 0 && tab < count()) m_owner.ChooseTab(tab);
    event->accept();
  }
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }

 private:
  CTabCtrl& m_owner;
};

CTabCtrl::CTabCtrl() = default;
CTabCtrl::~CTabCtrl() = default;

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_dwTabStyle = dwStyle & 0xFFFF;
  return CWnd::Create("", (dwStyle & 0xFFFF0000) | WS_CHILD, rect, pParentWnd, nID);
}

DWORD CTabCtrl::GetStyle() const { return (CWnd::GetStyle() & 0xFFFF0000) | m_dwTabStyle; }

int CTabCtrl::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pBar = new CTabBar(*this, GetSafeHwnd());
  QTabBar::Shape shape = QTabBar::RoundedNorth;
  if (m_dwTabStyle & TCS_VERTICAL)
    shape = (m_dwTabStyle & TCS_RIGHT) ? QTabBar::RoundedEast : QTabBar::RoundedWest;
  else if (m_dwTabStyle & TCS_BOTTOM)
    shape = QTabBar::RoundedSouth;
  m_pBar->setShape(shape);
  for (const Item& item : m_items) m_pBar->addTab(QString::fromUtf8(item.text.GetString()));
  Layout();
  m_pBar->show();
  return 0;
}

void CTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

void CTabCtrl::Layout() {
  QWidget* w = GetSafeHwnd();
  if (!m_pBar || !w) return;
  const QSize hint = m_pBar->sizeHint();
  const int width = w->width(), height = w->height();
  if (m_dwTabStyle & TCS_VERTICAL) {
    const int cx = std::min(hint.width(), width);
    m_pBar->setGeometry((m_dwTabStyle & TCS_RIGHT) ? width - cx : 0, 0, cx, height);
  } else {
    const int cy = std::min(hint.height(), height);
    m_pBar->setGeometry(0, (m_dwTabStyle & TCS_BOTTOM) ? height - cy : 0, width, cy);
  }
}

int CTabCtrl::InsertItem(int nItem, const TCITEM& item) {
  if (nItem < 0) return -1;
  nItem = std::min(nItem, GetItemCount());
  Item added;
  if (item.mask & TCIF_TEXT) added.text = item.text;
  if (item.mask & TCIF_PARAM) added.data = item.lParam;
  m_items.insert(m_items.begin() + nItem, added);
  if (m_pBar) {
    m_bSyncing = true;
    m_pBar->insertTab(nItem, QString::fromUtf8(added.text.GetString()));
    m_bSyncing = false;
    Layout();
  }
  return nItem;
}

int CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.text = lpszItem ? lpszItem : "";
  return InsertItem(nItem, item);
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM& item) const {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  if (item.mask & TCIF_TEXT) item.text = m_items[nItem].text;
  if (item.mask & TCIF_PARAM) item.lParam = m_items[nItem].data;
  return TRUE;
}

BOOL CTabCtrl::DeleteItem(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  m_items.erase(m_items.begin() + nItem);
  if (m_pBar) m_pBar->removeTab(nItem);
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  while (!m_items.empty()) DeleteItem(GetItemCount() - 1);
  return TRUE;
}

int CTabCtrl::GetCurSel() const { return m_pBar && !m_items.empty() ? m_pBar->currentIndex() : -1; }

int CTabCtrl::SetCurSel(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount() || !m_pBar) return -1;
  const int previous = m_pBar->currentIndex();
  m_pBar->setCurrentIndex(nItem);
  return previous;
}

BOOL CTabCtrl::GetItemRect(int nItem, RECT* lpRect) const {
  if (!lpRect || !m_pBar || nItem < 0 || nItem >= GetItemCount()) return FALSE;
  const QRect r = m_pBar->tabRect(nItem).translated(m_pBar->pos());
  *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL CTabCtrl::ChooseTab(int nItem) {
  if (!m_pBar || nItem < 0 || nItem >= GetItemCount()) return FALSE;
  if (nItem == GetCurSel()) return TRUE;
  const std::shared_ptr<bool> alive = m_alive;
  if (Notify(TCN_SELCHANGING) != 0 || !*alive) return FALSE;
  m_pBar->setCurrentIndex(nItem);
  Notify(TCN_SELCHANGE);
  return *alive && GetCurSel() == nItem;
}

LRESULT CTabCtrl::Notify(int code) {
  NMHDR nm;
  return SendControlNotify(*this, nm, code, m_alive,
                           [this](NMHDR& n, LRESULT* pResult) { return OnNotifyReflect(n, pResult); });
}

BOOL CTabCtrl::OnNotifyReflect(NMHDR& /*nm*/, LRESULT* /*pResult*/) { return FALSE; }
