/*
 * Lets a class draw combo box entries through DrawItem while Qt runs the box. OnAttached installs
 * a delegate for the drop-down list and an event filter for the closed box; both call DrawEntry,
 * which has DrawItem paint into an off-screen image that they then place in the widget. Both
 * helpers are children of the QComboBox and point back to the object that made them.
 */
#include "norvatui/OwnerDrawComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "gui/QtImageDC.h"

namespace {

// A role of its own keeps these pointers apart from data stored under Qt::UserRole itself.
const int kDataRole = Qt::UserRole + 17;

}  // namespace

// The entries of the drop-down list.
class COwnerDrawComboBox::CDelegate : public QStyledItemDelegate {
 public:
  CDelegate(COwnerDrawComboBox* owner, QObject* parent) : QStyledItemDelegate(parent), m_owner(owner) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The highlighted entry of the list counts as focused too.
    const bool focus = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
    const QRect r = option.rect;
    QImage image;
    m_owner->DrawEntry(index.row(), ODA_DRAWENTIRE | (focus ? ODA_FOCUS : 0), focus ? ODS_SELECTED | ODS_FOCUS : 0,
                       RECT{0, 0, r.width(), r.height()}, image);
    painter->drawImage(r.topLeft(), image);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_owner->GetItemHeight());
  }

 private:
  COwnerDrawComboBox* m_owner;
};

// The closed box: the platform's frame and arrow, the selected entry drawn
// by the class in the field.
class COwnerDrawComboBox::CBoxPainter : public QObject {
 public:
  CBoxPainter(COwnerDrawComboBox* owner, QObject* parent) : QObject(parent), m_owner(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* combo = qobject_cast<QComboBox*>(watched);
    // Other events go on to the box; for a paint, the true at the end stops QComboBox from
    // painting as well.
    if (!combo || event->type() != QEvent::Paint) return false;
    QStylePainter painter(combo);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                        combo);
    const bool focus = combo->hasFocus();
    QImage image;
    m_owner->DrawEntry(combo->currentIndex(), ODA_DRAWENTIRE | (focus ? ODA_FOCUS : 0),
                       focus ? ODS_SELECTED | ODS_FOCUS : 0, RECT{0, 0, field.width(), field.height()}, image);
    painter.drawImage(field.topLeft(), image);
    return true;
  }

 private:
  COwnerDrawComboBox* m_owner;
};

COwnerDrawComboBox::COwnerDrawComboBox() = default;

COwnerDrawComboBox::~COwnerDrawComboBox() {
  // The filter belongs to the combo and calls into this object, so it has to come off while this
  // object still exists.
  if (QComboBox* combo = Combo()) combo->removeEventFilter(m_pBoxPainter);
}

void COwnerDrawComboBox::OnAttached() {
  QComboBox* combo = Combo();
  if (!combo) return;
  combo->setItemDelegate(new CDelegate(this, combo));
  auto* painter = new CBoxPainter(this, combo);
  m_pBoxPainter = painter;
  combo->installEventFilter(painter);
}

void COwnerDrawComboBox::SetItemHeight(int height) {
  m_nItemHeight = height > 0 ? height : 1;
  // A new layout makes the view ask sizeHint again, which reports the changed height.
  if (QComboBox* combo = Combo()) combo->view()->doItemsLayout();
}

int COwnerDrawComboBox::SetItemDataPtr(int nIndex, void* pData) {
  QComboBox* combo = Combo();
  if (!combo || nIndex < 0 || nIndex >= combo->count()) return CB_ERR;
  // The pointer is stored as a number and is not freed here. Reading an entry that has none gives
  // null, as an empty QVariant converts to 0.
  combo->setItemData(nIndex, QVariant::fromValue(reinterpret_cast<quintptr>(pData)), kDataRole);
  return 0;
}

void* COwnerDrawComboBox::GetItemDataPtr(int nIndex) const {
  QComboBox* combo = Combo();
  if (!combo || nIndex < 0 || nIndex >= combo->count()) return nullptr;
  return reinterpret_cast<void*>(combo->itemData(nIndex, kDataRole).value<quintptr>());
}

void COwnerDrawComboBox::DrawEntry(int nIndex, UINT action, UINT state, const RECT& rect, QImage& image) {
  CQtImageDC dc(rect.Width(), rect.Height(), GetSysColor(COLOR_WINDOW));
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
  // With no selection currentIndex is -1, so itemID becomes 0xFFFFFFFF and itemData null; DrawItem
  // has to expect that.
  dis.itemID = static_cast<UINT>(nIndex);
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = this;
  dis.pDC = &dc;
  dis.rcItem = rect;
  dis.itemData = reinterpret_cast<LPARAM>(GetItemDataPtr(nIndex));
  DrawItem(&dis);
  // A deep copy, so the image does not depend on dc, which ends here.
  image = dc.GetImage().copy();
}
