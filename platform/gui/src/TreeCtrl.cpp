#include "gui/TreeCtrl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include "gui/ImageList.h"

namespace {
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;
constexpr int kPictureGap = 2;  // between the state image and the icon
constexpr int kPictureMargin = 4;  // left of the pictures inside a row

UINT MouseFlags(const QMouseEvent* event) {
  UINT flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}
}  // namespace

// The viewport's mouse events as the control's notifications and messages.
class CTreeCtrl::CRelay : public QObject {
 public:
  explicit CRelay(CTreeCtrl& tree) : m_tree(tree) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint q = static_cast<QWidget*>(watched)->mapTo(m_tree.GetSafeHwnd(), mouse->position().toPoint());
    const POINT pt{q.x(), q.y()};
    const LPARAM lp = MAKELPARAM(pt.x, pt.y);
    const std::shared_ptr<bool> alive = m_tree.m_alive;
    m_tree.m_ptNotify = pt;
    NMHDR nm;
    switch (type) {
      case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
          m_press = pt;
          m_hPressed = m_tree.HitTest(pt);
          m_bDragSent = false;
          return false;
        }
        if (mouse->button() == Qt::RightButton) {
          m_tree.SendNotify(nm, NM_RCLICK);
          return true;
        }
        return false;
      case QEvent::MouseMove: {
        if ((mouse->buttons() & Qt::LeftButton) && m_hPressed && !m_bDragSent &&
            (QPoint(pt.x, pt.y) - QPoint(m_press.x, m_press.y)).manhattanLength() >= QApplication::startDragDistance()) {
          m_bDragSent = true;
          NMTREEVIEW drag;
          drag.hItem = m_hPressed;
          drag.ptDrag = m_press;
          m_tree.SendNotify(drag.hdr, TVN_BEGINDRAG);
          if (!*alive) return true;
        }
        m_tree.SendMessage(WM_MOUSEMOVE, MouseFlags(mouse), lp);
        return m_bDragSent;
      }
      case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::RightButton) {
          m_tree.SendMessage(WM_RBUTTONUP, MouseFlags(mouse), lp);
          return true;
        }
        if (mouse->button() != Qt::LeftButton) return false;
        if (!m_bDragSent) {
          m_tree.SendNotify(nm, NM_CLICK);
          if (!*alive) return true;
        }
        m_hPressed = nullptr;
        m_tree.SendMessage(WM_LBUTTONUP, MouseFlags(mouse), lp);
        return m_bDragSent;
      case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::LeftButton) return false;
        m_tree.SendNotify(nm, NM_DBLCLK);
        return true;
      default: return false;
    }
  }

 private:
  CTreeCtrl& m_tree;
  POINT m_press{0, 0};
  HTREEITEM m_hPressed = nullptr;
  bool m_bDragSent = false;
};

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl() {
  if (m_pTree) m_pTree->viewport()->removeEventFilter(m_pRelay.get());
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_dwTreeStyle = dwStyle & 0xFFFF;
  return CWnd::Create("", (dwStyle & 0xFFFF0000) | WS_CHILD, rect, pParentWnd, nID);
}

int CTreeCtrl::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pTree = new QTreeWidget(GetSafeHwnd());
  const std::shared_ptr<bool> gone = m_alive;
  QObject::connect(m_pTree, &QObject::destroyed, [this, gone] {
    if (*gone) m_pTree = nullptr;
  });
  m_pTree->setHeaderHidden(true);
  m_pTree->setColumnCount(1);
  m_pTree->setRootIsDecorated((m_dwTreeStyle & TVS_LINESATROOT) != 0);
  m_pTree->setItemsExpandable((m_dwTreeStyle & TVS_HASBUTTONS) != 0);
  m_pTree->setMouseTracking(true);
  m_pTree->viewport()->setMouseTracking(true);
  m_pTree->setGeometry(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
  m_pTree->show();
  m_pRelay = std::make_unique<CRelay>(*this);
  m_pTree->viewport()->installEventFilter(m_pRelay.get());
  return 0;
}

void CTreeCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pTree) m_pTree->setGeometry(0, 0, cx, cy);
}

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONUP) {
    OnRButtonUp(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CTreeCtrl::OnRButtonUp(UINT /*nFlags*/, POINT /*point*/) {}

BOOL CTreeCtrl::OnNotifyReflect(NMHDR& /*nm*/, LRESULT* /*pResult*/) { return FALSE; }

LRESULT CTreeCtrl::SendNotify(NMHDR& nm, int code) {
  return SendControlNotify(*this, nm, code, m_alive,
                           [this](NMHDR& n, LRESULT* pResult) { return OnNotifyReflect(n, pResult); });
}

QTreeWidgetItem* CTreeCtrl::Item(HTREEITEM hItem) const {
  if (!m_pTree || !hItem || hItem == TVI_ROOT || hItem == TVI_FIRST || hItem == TVI_LAST) return nullptr;
  return reinterpret_cast<QTreeWidgetItem*>(hItem);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  if (!m_pTree) return nullptr;
  QTreeWidgetItem* parent = hParent == TVI_ROOT || hParent == nullptr ? m_pTree->invisibleRootItem() : Item(hParent);
  if (!parent) return nullptr;
  auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf8(lpszItem ? lpszItem : "")));
  item->setData(0, kImageRole, nImage);
  item->setData(0, kStateRole, 0);
  item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(0));
  int index = parent->childCount();
  if (hInsertAfter == TVI_FIRST) index = 0;
  else if (QTreeWidgetItem* after = Item(hInsertAfter); after && after->parent() == (parent == m_pTree->invisibleRootItem() ? nullptr : parent))
    index = parent->indexOfChild(after) + 1;
  parent->insertChild(index, item);
  UpdateIcon(item);
  if (parent != m_pTree->invisibleRootItem()) parent->setExpanded(true);
  return Handle(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return FALSE;
  for (QTreeWidgetItem* p = Item(m_hDrop); p; p = p->parent())
    if (p == item) m_hDrop = nullptr;
  delete item;
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  if (!m_pTree) return FALSE;
  m_hDrop = nullptr;
  m_pTree->clear();
  return TRUE;
}

UINT CTreeCtrl::GetCount() const {
  if (!m_pTree) return 0;
  UINT count = 0;
  for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) ++count;
  return count;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  return m_pTree && m_pTree->topLevelItemCount() > 0 ? Handle(m_pTree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  return item && item->childCount() > 0 ? Handle(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return nullptr;
  QTreeWidgetItem* parent = item->parent() ? item->parent() : m_pTree->invisibleRootItem();
  const int next = parent->indexOfChild(item) + 1;
  return next < parent->childCount() ? Handle(parent->child(next)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  return item && item->parent() ? Handle(item->parent()) : nullptr;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  return item ? CString(item->text(0).toUtf8().constData()) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem) {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return FALSE;
  item->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
  return TRUE;
}

intptr_t CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  return item ? static_cast<intptr_t>(item->data(0, kDataRole).toLongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, intptr_t dwData) {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return FALSE;
  item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(dwData));
  return TRUE;
}

int CTreeCtrl::GetItemImage(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  return item ? item->data(0, kImageRole).toInt() : 0;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage) {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return FALSE;
  item->setData(0, kImageRole, nImage);
  UpdateIcon(item);
  return TRUE;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return FALSE;
  if (nStateMask & TVIS_BOLD) {
    QFont font = item->font(0);
    font.setBold((nState & TVIS_BOLD) != 0);
    item->setFont(0, font);
  }
  if (nStateMask & TVIS_STATEIMAGEMASK) {
    item->setData(0, kStateRole, static_cast<int>((nState & TVIS_STATEIMAGEMASK) >> 12));
    UpdateIcon(item);
  }
  if (nStateMask & TVIS_DROPHILITED) {
    if (nState & TVIS_DROPHILITED) SelectDropTarget(hItem);
    else if (m_hDrop == hItem) SelectDropTarget(nullptr);
  }
  if (nStateMask & TVIS_SELECTED) item->setSelected((nState & TVIS_SELECTED) != 0);
  return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return 0;
  UINT state = static_cast<UINT>(item->data(0, kStateRole).toInt()) << 12;
  if (item->font(0).bold()) state |= TVIS_BOLD;
  if (m_hDrop == hItem) state |= TVIS_DROPHILITED;
  if (item->isSelected()) state |= TVIS_SELECTED;
  return state & nStateMask;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
  if (!m_pTree) return FALSE;
  QTreeWidgetItem* item = Item(hItem);
  m_pTree->setCurrentItem(item);
  return item != nullptr || hItem == nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const { return m_pTree ? Handle(m_pTree->currentItem()) : nullptr; }

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) {
  if (QTreeWidgetItem* old = Item(m_hDrop)) {
    old->setBackground(0, QBrush());
    old->setForeground(0, QBrush());
  }
  m_hDrop = Item(hItem) ? hItem : nullptr;
  if (QTreeWidgetItem* item = Item(m_hDrop)) {
    const QPalette palette = m_pTree->palette();
    item->setBackground(0, palette.brush(QPalette::Highlight));
    item->setForeground(0, palette.brush(QPalette::HighlightedText));
  }
  return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem) {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return FALSE;
  item->setExpanded(true);
  return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return FALSE;
  m_pTree->scrollToItem(item);
  return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  if (nImageListType != TVSIL_NORMAL && nImageListType != TVSIL_STATE) return nullptr;
  CImageList* old = m_pImageLists[nImageListType];
  m_pImageLists[nImageListType] = pImageList;
  RefreshIcons();
  return old;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
  return nImageListType == TVSIL_NORMAL || nImageListType == TVSIL_STATE ? m_pImageLists[nImageListType] : nullptr;
}

void CTreeCtrl::RefreshIcons() {
  if (!m_pTree) return;
  int cx = 0, cy = 0, width = 0, height = 0;
  if (m_pImageLists[TVSIL_STATE] && m_pImageLists[TVSIL_STATE]->GetIconSize(cx, cy)) {
    width += cx + kPictureGap;
    height = cy;
  }
  if (m_pImageLists[TVSIL_NORMAL] && m_pImageLists[TVSIL_NORMAL]->GetIconSize(cx, cy)) {
    width += cx;
    height = std::max(height, cy);
  }
  m_pTree->setIconSize(QSize(width, height));
  for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) UpdateIcon(*it);
}

void CTreeCtrl::UpdateIcon(QTreeWidgetItem* item) const {
  const QSize size = m_pTree->iconSize();
  if (size.width() <= 0 || size.height() <= 0) return;
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  int x = 0;
  if (CImageList* states = m_pImageLists[TVSIL_STATE]) {
    int cx = 0, cy = 0;
    states->GetIconSize(cx, cy);
    const int s = item->data(0, kStateRole).toInt();
    if (const QImage* image = s > 0 ? states->GetImage(s - 1) : nullptr) painter.drawImage(0, 0, *image);
    x = cx + kPictureGap;
  }
  if (CImageList* icons = m_pImageLists[TVSIL_NORMAL])
    if (const QImage* image = icons->GetImage(item->data(0, kImageRole).toInt())) painter.drawImage(x, 0, *image);
  painter.end();
  item->setIcon(0, QIcon(QPixmap::fromImage(picture)));
}

int CTreeCtrl::IconLeft(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  if (!item) return 0;
  const QRect rect = m_pTree->visualItemRect(item);
  return m_pTree->viewport()->mapTo(GetSafeHwnd(), rect.topLeft()).x() + kPictureMargin;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, RECT* lpRect, BOOL bTextOnly) const {
  QTreeWidgetItem* item = Item(hItem);
  if (!item || !lpRect) return FALSE;
  const QRect rect = m_pTree->visualItemRect(item);
  if (rect.isEmpty()) return FALSE;
  const QPoint topLeft = m_pTree->viewport()->mapTo(GetSafeHwnd(), rect.topLeft());
  *lpRect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + rect.width(), topLeft.y() + rect.height()};
  if (bTextOnly) lpRect->left = IconLeft(hItem) + m_pTree->iconSize().width() + kPictureGap;
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* pFlags) const {
  if (pFlags) *pFlags = TVHT_NOWHERE;
  if (!m_pTree) return nullptr;
  const QPoint q = m_pTree->viewport()->mapFrom(GetSafeHwnd(), QPoint(pt.x, pt.y));
  QTreeWidgetItem* item = m_pTree->itemAt(q);
  if (!item) return nullptr;
  const HTREEITEM hItem = Handle(item);
  if (pFlags) {
    const int left = IconLeft(hItem);
    int stateWidth = 0, cx = 0, cy = 0;
    if (m_pImageLists[TVSIL_STATE] && m_pImageLists[TVSIL_STATE]->GetIconSize(cx, cy)) stateWidth = cx + kPictureGap;
    if (pt.x < left) *pFlags = TVHT_ONITEMINDENT;
    else if (pt.x < left + stateWidth) *pFlags = TVHT_ONITEMSTATEICON;
    else if (pt.x < left + m_pTree->iconSize().width()) *pFlags = TVHT_ONITEMICON;
    else *pFlags = TVHT_ONITEMLABEL;
  }
  return hItem;
}

std::unique_ptr<CImageList> CTreeCtrl::CreateDragImage(HTREEITEM hItem) const {
  QTreeWidgetItem* item = Item(hItem);
  if (!item || !m_pTree) return nullptr;
  const QSize iconSize = m_pTree->iconSize();
  const QFont font = item->font(0);
  const QFontMetrics metrics(font);
  const QString text = item->text(0);
  const int iconWidth = std::max(iconSize.width(), 0);
  const int textLeft = iconWidth > 0 ? iconWidth + kPictureGap : 0;
  const int width = textLeft + metrics.horizontalAdvance(text) + 2;
  const int height = std::max({iconSize.height(), metrics.height(), 1});
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  if (iconWidth > 0 && !item->icon(0).isNull())
    painter.drawPixmap(0, (height - iconSize.height()) / 2, item->icon(0).pixmap(iconSize));
  painter.setFont(font);
  painter.setPen(m_pTree->palette().color(QPalette::Text));
  painter.drawText(QRect(textLeft, 0, width - textLeft, height), Qt::AlignLeft | Qt::AlignVCenter, text);
  painter.end();
  auto list = std::make_unique<CImageList>();
  if (!list->Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0) || list->Add(picture) < 0) return nullptr;
  return list;
}
