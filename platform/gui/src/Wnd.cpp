#include "gui/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <map>
#include <unordered_map>

#include "gui/CommonControls.h"
#include "gui/ScreenDC.h"

namespace {

const char kIdProperty[] = "tessaly.id";

// A message posted to a window, delivered through the event queue.
class CPostedMessageEvent : public QEvent {
 public:
  static QEvent::Type EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  CPostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
      : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
  UINT m_message;
  WPARAM m_wParam;
  LPARAM m_lParam;
};

std::unordered_map<const QWidget*, CWnd*>& PermanentMap() {
  static std::unordered_map<const QWidget*, CWnd*> map;
  return map;
}

QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

UINT MouseFlags(const QSinglePointEvent* e) {
  UINT flags = 0;
  if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (e->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// The mouse message of a button press or release; WM_NULL for the ones the
// widget keeps (the right button's release, the other buttons).
UINT ButtonMessage(const QMouseEvent* e) {
  const bool press = e->type() == QEvent::MouseButtonPress;
  switch (e->button()) {
    case Qt::LeftButton: return press ? UINT{WM_LBUTTONDOWN} : UINT{WM_LBUTTONUP};
    case Qt::RightButton: return press ? UINT{WM_RBUTTONDOWN} : UINT{WM_NULL};
    case Qt::MiddleButton: return press ? UINT{WM_MBUTTONDOWN} : UINT{WM_MBUTTONUP};
    default: return WM_NULL;
  }
}

// The virtual key of a Qt key; 0 for a key without one.
UINT VirtualKeyOf(int key) {
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return static_cast<UINT>(key);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_F2: return VK_F2;
    default: return 0;
  }
}

// The character a key press types (Escape included); 0 for none. With Alt
// held some platforms give no text: a letter or digit key then types its
// character.
UINT TypedCharacter(const QKeyEvent* e) {
  const QString text = e->text();
  if (!text.isEmpty()) return text.at(0).unicode();
  const int key = e->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<UINT>((e->modifiers() & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a');
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>(key);
  return 0;
}

LPARAM PointParam(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return MAKELPARAM(p.x(), p.y());
}

// Whether the widget lies inside root without another top-level window
// between them.
bool InSameWindow(const QWidget* widget, const QWidget* root) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w == root) return true;
    if (w->isWindow()) return false;
  }
  return false;
}

}  // namespace

// Receives the widget's events and the posted messages for one window.
class CWndBridge : public QObject {
 public:
  explicit CWndBridge(CWnd* owner) : m_owner(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_owner->GetSafeHwnd()) return false;
    return m_owner->HandleWidgetEvent(event);
  }

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() != CPostedMessageEvent::EventType()) return;
    auto* posted = static_cast<CPostedMessageEvent*>(event);
    if (m_owner->IsWindow()) m_owner->SendMessage(posted->m_message, posted->m_wParam, posted->m_lParam);
  }

 private:
  CWnd* m_owner;
};

struct CWnd::Impl {
  struct Current {
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };

  QPointer<QWidget> widget;
  std::unique_ptr<CWndBridge> bridge;
  bool owned = false;
  bool permanent = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  bool ownPainting = false;
  bool redrawOnExpose = false;
  QImage backing;
  bool needPaint = true;
  bool needErase = true;
  bool inPaint = false;
  Current current;
  bool passToWidget = false;
  bool dragging = false;
  QPoint dragOffset;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> messageMap;
  std::map<UINT_PTR, QTimer*> timers;
  mutable std::map<const QWidget*, std::unique_ptr<CWnd>> wrappers;
};

namespace {
CWnd* g_pMainWnd = nullptr;
}

bool EnsureWidgetApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static int argc = 1;
  static char name[] = "tessaly";
  static char* argv[] = {name, nullptr};
  // Lives as long as the process, as a program's application object does.
  static QApplication* app = new QApplication(argc, argv);
  return app != nullptr;
}

CWnd* AfxGetMainWnd() { return g_pMainWnd; }
void AfxSetMainWnd(CWnd* pWnd) { g_pMainWnd = pWnd; }

void CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
  m_rects.clear();
  UnionRect(RECT{x1, y1, x2, y2});
}

void CRgn::UnionRect(const RECT& rect) {
  if (!rect.IsRectEmpty()) m_rects.push_back(rect);
}

BOOL CRgn::PtInRegion(int x, int y) const {
  for (const RECT& r : m_rects) {
    if (r.PtInRect(POINT{x, y})) return TRUE;
  }
  return FALSE;
}

CWnd::CWnd() : m_p(new Impl) { m_p->bridge = std::make_unique<CWndBridge>(this); }

CWnd::~CWnd() {
  *m_alive = false;
  // A timer may be delivering its own timeout right now.
  for (auto& [id, timer] : m_p->timers) timer->deleteLater();
  m_p->timers.clear();
  QWidget* widget = m_p->widget.data();
  const bool owned = m_p->owned;
  DetachWidget();
  if (widget && owned) {
    widget->hide();
    widget->deleteLater();
  }
}

QWidget* CWnd::GetSafeHwnd() const { return m_p->widget.data(); }

CWnd* CWnd::FromWidget(const QWidget* widget) {
  auto it = PermanentMap().find(widget);
  return it == PermanentMap().end() ? nullptr : it->second;
}

void CWnd::AttachWidget(QWidget* widget, bool bOwned, bool bPermanent) {
  m_p->widget = widget;
  m_p->owned = bOwned;
  m_p->permanent = bPermanent;
  if (!bPermanent) return;
  PermanentMap()[widget] = this;
  widget->installEventFilter(m_p->bridge.get());
  QObject::connect(widget, &QObject::destroyed, m_p->bridge.get(), [this, widget] {
    // Destroyed with its parent: the object lives on without a window.
    PermanentMap().erase(widget);
    m_p->widget = nullptr;
  });
}

void CWnd::DetachWidget() {
  QWidget* widget = m_p->widget.data();
  if (!widget) return;
  if (m_p->permanent) {
    PermanentMap().erase(widget);
    widget->removeEventFilter(m_p->bridge.get());
    QObject::disconnect(widget, nullptr, m_p->bridge.get(), nullptr);
  }
  m_p->widget = nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) { return TRUE; }

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                    CWnd* pParentWnd, UINT nID) {
  if (IsWindow()) return FALSE;
  CREATESTRUCT cs;
  cs.dwExStyle = dwExStyle;
  cs.lpszName = lpszWindowName;
  cs.style = dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.pParent = pParentWnd;
  cs.id = nID;
  if (!PreCreateWindow(cs)) return FALSE;

  QWidget* parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  QWidget* widget = nullptr;
  if (cs.style & WS_CHILD) {
    if (!parent) return FALSE;
    widget = new QWidget(parent);
  } else {
    Qt::WindowFlags flags = Qt::Window;
    if (cs.style & WS_POPUP) flags |= Qt::FramelessWindowHint;
    if (cs.dwExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    widget = new QWidget(parent ? parent->window() : nullptr, flags);
    widget->setWindowTitle(QString::fromUtf8(cs.lpszName.GetString()));
  }
  widget->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
  m_p->style = cs.style;
  m_p->exStyle = cs.dwExStyle;
  AttachWidget(widget, true, true);
  SetDlgCtrlID(static_cast<int>(cs.id));
  if (m_p->ownPainting) widget->setAttribute(Qt::WA_OpaquePaintEvent);
  if (cs.style & WS_DISABLED) widget->setEnabled(false);
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  if (IsWindow() && (cs.style & WS_VISIBLE)) widget->show();
  return IsWindow();
}

BOOL CWnd::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpszWindowName, dwStyle, rect.left, rect.top, rect.Width(), rect.Height(), pParentWnd, nID);
}

namespace {
// Set by a dialog on each control it makes from its template.
const char kStyleProperty[] = "tessaly.style";
}  // namespace

BOOL CWnd::SubclassWidget(QWidget* widget) {
  if (!widget || IsWindow() || FromWidget(widget)) return FALSE;
  AttachWidget(widget, false, true);
  // A dialog's control keeps the style its template gave it.
  const QVariant style = widget->property(kStyleProperty);
  if (style.isValid()) m_p->style = style.toUInt();
  if (m_p->ownPainting) widget->setAttribute(Qt::WA_OpaquePaintEvent);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  CWnd* item = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
  if (!item || FromWidget(item->GetSafeHwnd())) return FALSE;
  QWidget* widget = item->GetSafeHwnd();
  // The temporary object gives way to this one.
  pParent->m_p->wrappers.erase(widget);
  return SubclassWidget(widget);
}

BOOL CWnd::DestroyWindow() {
  QWidget* widget = GetSafeHwnd();
  if (!widget) return FALSE;
  SendMessage(WM_DESTROY);
  for (auto& [id, timer] : m_p->timers) {
    timer->stop();
    timer->deleteLater();
  }
  m_p->timers.clear();
  m_p->wrappers.clear();
  const bool owned = m_p->owned;
  DetachWidget();
  if (owned) {
    widget->hide();
    // The widget may be inside one of its own event handlers right now.
    widget->deleteLater();
  }
  m_p->backing = QImage();
  PostNcDestroy();
  return TRUE;
}

int CWnd::GetDlgCtrlID() const {
  QWidget* w = GetSafeHwnd();
  return w ? w->property(kIdProperty).toInt() : 0;
}

void CWnd::SetDlgCtrlID(int nID) {
  if (QWidget* w = GetSafeHwnd()) w->setProperty(kIdProperty, nID);
}

CWnd* CWnd::GetDlgItem(int nID) const {
  QWidget* root = GetSafeHwnd();
  if (!root || nID == 0) return nullptr;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->property(kIdProperty).toInt() != nID || !InSameWindow(w, root) || w->isWindow()) continue;
    if (CWnd* permanent = FromWidget(w)) return permanent;
    std::unique_ptr<CWnd>& wrapper = m_p->wrappers[w];
    if (!wrapper) {
      wrapper = std::make_unique<CWnd>();
      wrapper->AttachWidget(w, false, false);
    }
    return wrapper.get();
  }
  return nullptr;
}

CWnd* CWnd::GetParent() const {
  QWidget* w = GetSafeHwnd();
  QWidget* parent = w ? w->parentWidget() : nullptr;
  return parent ? FromWidget(parent) : nullptr;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent) {
  CWnd* start = pParent && pParent->IsWindow() ? pParent : AfxGetMainWnd();
  if (!start || !start->IsWindow()) return nullptr;
  CWnd* top = FromWidget(start->GetSafeHwnd()->window());
  return top ? top : start;
}

void CWnd::SetWindowText(LPCSTR lpszString) {
  QWidget* w = GetSafeHwnd();
  if (!w) return;
  const QString text = QString::fromUtf8(lpszString ? lpszString : "");
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(text);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
    multi->setPlainText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(combo->findText(text));
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    group->setTitle(text);
  } else {
    w->setWindowTitle(text);
  }
  // A number field written from outside its dialog's number writers reads
  // as its text, even when the text is the same.
  for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
    if (auto* items = dynamic_cast<CDialogItems*>(FromWidget(up))) {
      items->ForgetItemNumber(GetDlgCtrlID());
      break;
    }
  }
}

void CWnd::GetWindowText(CString& rString) const {
  QWidget* w = GetSafeHwnd();
  QString text;
  if (!w) {
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    text = edit->text();
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
    text = multi->toPlainText();
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    text = button->text();
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    text = label->text();
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    text = combo->currentText();
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    text = group->title();
  } else {
    text = w->windowTitle();
  }
  rString = CString(text.toStdString());
}

CString CWnd::GetWindowText() const {
  CString s;
  GetWindowText(s);
  return s;
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
  if (CWnd* item = GetDlgItem(nID)) item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  if (CWnd* item = GetDlgItem(nID)) item->GetWindowText(rString);
  return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  CString text;
  if (bSigned) text.Format("%d", static_cast<int>(nValue));
  else text.Format("%u", nValue);
  SetDlgItemText(nID, text);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  CString text;
  GetDlgItemText(nID, text);
  text.Trim();
  bool ok = false;
  const long long value = QString::fromUtf8(text.GetString()).toLongLong(&ok);
  ok = ok && (bSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX);
  if (lpTrans) *lpTrans = ok ? TRUE : FALSE;
  return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
  CWnd* item = GetDlgItem(nIDButton);
  auto* button = item ? qobject_cast<QAbstractButton*>(item->GetSafeHwnd()) : nullptr;
  if (!button) return;
  if (auto* check = qobject_cast<QCheckBox*>(button); check && nCheck == 2) {
    check->setTristate(true);
    check->setCheckState(Qt::PartiallyChecked);
    return;
  }
  // A radio button of an exclusive group cannot be cleared on its own.
  QButtonGroup* group = button->group();
  if (group && group->exclusive() && nCheck == 0 && button->isChecked()) {
    group->setExclusive(false);
    button->setChecked(false);
    group->setExclusive(true);
    return;
  }
  button->setChecked(nCheck != 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  CWnd* item = GetDlgItem(nIDButton);
  auto* button = item ? qobject_cast<QAbstractButton*>(item->GetSafeHwnd()) : nullptr;
  if (!button) return 0;
  if (auto* check = qobject_cast<QCheckBox*>(button); check && check->checkState() == Qt::PartiallyChecked) return 2;
  return button->isChecked() ? 1 : 0;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
  QWidget* w = GetSafeHwnd();
  if (!w) return FALSE;
  const BOOL wasDisabled = !w->isEnabled();
  w->setEnabled(bEnable != FALSE);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return GetSafeHwnd() && GetSafeHwnd()->isEnabled(); }

BOOL CWnd::ShowWindow(int nCmdShow) {
  QWidget* w = GetSafeHwnd();
  if (!w) return FALSE;
  const BOOL wasVisible = w->isVisible();
  w->setVisible(nCmdShow != SW_HIDE);
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return GetSafeHwnd() && GetSafeHwnd()->isVisible(); }

CWnd* CWnd::SetFocus() {
  CWnd* previous = GetFocus();
  if (QWidget* w = GetSafeHwnd()) w->setFocus(Qt::OtherFocusReason);
  return previous;
}

CWnd* CWnd::GetFocus() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return nullptr;
  if (CWnd* wnd = FromWidget(focus)) return wnd;
  // A control of a window: the window's object for its id.
  const int id = focus->property(kIdProperty).toInt();
  for (QWidget* w = focus->parentWidget(); w && id != 0; w = w->parentWidget()) {
    if (CWnd* owner = FromWidget(w)) return owner->GetDlgItem(id);
  }
  return nullptr;
}

void CWnd::GetClientRect(RECT* lpRect) const {
  QWidget* w = GetSafeHwnd();
  *lpRect = w ? RECT{0, 0, w->width(), w->height()} : RECT{};
}

void CWnd::GetWindowRect(RECT* lpRect) const {
  QWidget* w = GetSafeHwnd();
  if (!w) {
    *lpRect = RECT{};
    return;
  }
  const QPoint origin = w->isWindow() ? w->pos() : w->mapToGlobal(QPoint(0, 0));
  const QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
  *lpRect = RECT{origin.x(), origin.y(), origin.x() + size.width(), origin.y() + size.height()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  QWidget* w = GetSafeHwnd();
  if (!w) return;
  w->setGeometry(x, y, std::max(nWidth, 0), std::max(nHeight, 0));
  if (bRepaint) Invalidate();
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  QWidget* w = GetSafeHwnd();
  if (!w) return FALSE;
  if (!(nFlags & SWP_NOMOVE)) w->move(x, y);
  if (!(nFlags & SWP_NOSIZE)) w->resize(std::max(cx, 0), std::max(cy, 0));
  if (pWndInsertAfter && !(nFlags & SWP_NOZORDER)) w->raise();
  return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  QWidget* w = GetSafeHwnd();
  if (!w) return;
  QWidget* owner = pAlternateOwner ? pAlternateOwner->GetSafeHwnd() : w->parentWidget();
  QRect area;
  if (owner && owner->isVisible()) {
    owner = owner->window();
    area = owner->frameGeometry();
  } else if (QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isEmpty()) return;
  const QPoint topLeft = area.center() - QPoint(w->width() / 2, w->height() / 2);
  if (w->isWindow()) w->move(topLeft);
  else w->move(w->parentWidget()->mapFromGlobal(topLeft));
}

void CWnd::ClientToScreen(POINT* lpPoint) const {
  if (QWidget* w = GetSafeHwnd()) {
    const QPoint p = w->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{p.x(), p.y()};
  }
}

void CWnd::ScreenToClient(POINT* lpPoint) const {
  if (QWidget* w = GetSafeHwnd()) {
    const QPoint p = w->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{p.x(), p.y()};
  }
}

DWORD CWnd::GetStyle() const {
  QWidget* w = GetSafeHwnd();
  if (!w) return 0;
  DWORD style = m_p->style & ~(WS_VISIBLE | WS_DISABLED);
  if (w->isVisible()) style |= WS_VISIBLE;
  if (!w->isEnabled()) style |= WS_DISABLED;
  return style;
}

DWORD CWnd::GetExStyle() const { return m_p->exStyle; }

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd) {
  if (!IsWindow()) return FALSE;
  const DWORD old = m_p->exStyle;
  m_p->exStyle = (old & ~dwRemove) | dwAdd;
  return m_p->exStyle != old;
}

int CWnd::SetWindowRgn(const CRgn* pRgn, BOOL bRedraw) {
  QWidget* w = GetSafeHwnd();
  if (!w) return 0;
  if (!pRgn) {
    w->clearMask();
  } else {
    QRegion region;
    for (const RECT& r : pRgn->Rects()) region += ToQRect(r);
    // An empty mask would mean "no mask" to Qt; a region without pixels
    // leaves one pixel outside the window instead.
    w->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
  }
  if (bRedraw) w->update();
  return 1;
}

BOOL CWnd::GetWindowRgn(CRgn& rgn) const {
  QWidget* w = GetSafeHwnd();
  rgn.SetEmpty();
  if (!w || w->mask().isEmpty()) return FALSE;
  for (const QRect& r : w->mask()) rgn.UnionRect(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  return TRUE;
}

void CWnd::SetWindowAlpha(BYTE alpha) {
  if (QWidget* w = GetSafeHwnd()) w->setWindowOpacity(alpha / 255.0);
}

void CWnd::Invalidate(BOOL bErase) {
  m_p->needPaint = true;
  if (bErase) m_p->needErase = true;
  if (QWidget* w = GetSafeHwnd()) w->update();
}

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase) {
  m_p->needPaint = true;
  if (bErase) m_p->needErase = true;
  if (QWidget* w = GetSafeHwnd()) {
    if (lpRect) w->update(ToQRect(*lpRect));
    else w->update();
  }
}

void CWnd::UpdateWindow() {
  QWidget* w = GetSafeHwnd();
  if (w && m_p->needPaint && w->isVisible()) w->repaint();
}

BOOL CWnd::RedrawWindow(UINT flags) {
  QWidget* w = GetSafeHwnd();
  if (!w) return FALSE;
  if (flags & RDW_INVALIDATE) Invalidate((flags & RDW_ERASE) != 0);
  if (flags & RDW_ALLCHILDREN) {
    for (QWidget* child : w->findChildren<QWidget*>()) {
      if (CWnd* c = FromWidget(child)) c->Invalidate((flags & RDW_ERASE) != 0);
      else child->update();
    }
  }
  if (flags & RDW_UPDATENOW) UpdateWindow();
  return TRUE;
}

CDC* CWnd::GetDC() { return IsWindow() ? new CClientDC(this) : nullptr; }

int CWnd::ReleaseDC(CDC* pDC) {
  if (!pDC) return 0;
  delete pDC;
  return 1;
}

QImage& CWnd::GetBackingImage() {
  QWidget* w = GetSafeHwnd();
  const QSize size = w ? w->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
  if (m_p->backing.size() != size) {
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(w ? w->palette().color(QPalette::Window) : QColor(Qt::white));
    m_p->backing = fresh;
    m_p->needPaint = m_p->needErase = true;
  }
  return m_p->backing;
}

void CWnd::ShowBacking(const RECT& rect) {
  QWidget* w = GetSafeHwnd();
  if (!w || m_p->inPaint || rect.IsRectEmpty() || !w->isVisible()) return;
  w->repaint(ToQRect(rect));
}

void CWnd::RunPaintCycle() {
  QImage& backing = GetBackingImage();
  if (!m_p->needPaint) return;
  m_p->needPaint = false;
  m_p->inPaint = true;
  if (m_p->needErase) {
    m_p->needErase = false;
    CScreenDC dc(backing);
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(&dc)));
  }
  SendMessage(WM_PAINT);
  m_p->inPaint = false;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow()) return 0;
  const Impl::Current saved = m_p->current;
  m_p->current = Impl::Current{message, wParam, lParam};
  const std::shared_ptr<bool> alive = m_alive;
  const LRESULT result = WindowProc(message, wParam, lParam);
  // The handler may have deleted the object.
  if (*alive) m_p->current = saved;
  return result;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow()) return FALSE;
  QCoreApplication::postEvent(m_p->bridge.get(), new CPostedMessageEvent(message, wParam, lParam));
  return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  QWidget* root = GetSafeHwnd();
  if (!root) return;
  std::vector<QPointer<QWidget>> children;
  for (QObject* o : root->children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child && !child->isWindow()) children.emplace_back(child);
  }
  for (const QPointer<QWidget>& child : children) {
    if (!child) continue;
    if (CWnd* c = FromWidget(child)) {
      c->SendMessage(message, wParam, lParam);
      if (bDeep && c->IsWindow()) c->SendMessageToDescendants(message, wParam, lParam, TRUE);
    } else if (bDeep) {
      // A plain widget between windows: look further down through it.
      CWnd relay;
      relay.AttachWidget(child, false, false);
      relay.SendMessageToDescendants(message, wParam, lParam, TRUE);
      relay.m_p->widget = nullptr;
    }
  }
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) {
  if (!IsWindow()) return 0;
  QTimer*& timer = m_p->timers[nIDEvent];
  if (!timer) {
    timer = new QTimer;
    // A coarse timer may fire 5 % early: a five-second splash would close
    // a quarter of a second too soon.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, m_p->bridge.get(), [this, nIDEvent] { SendMessage(WM_TIMER, nIDEvent); });
  }
  timer->start(static_cast<int>(std::min<UINT>(nElapse, INT32_MAX)));
  return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  auto it = m_p->timers.find(nIDEvent);
  if (it == m_p->timers.end()) return FALSE;
  it->second->stop();
  it->second->deleteLater();
  m_p->timers.erase(it);
  return TRUE;
}

void CWnd::MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
  m_p->messageMap[message] = std::move(handler);
}

void CWnd::SetOwnPainting(bool bOwn) {
  m_p->ownPainting = bOwn;
  if (QWidget* w = GetSafeHwnd()) w->setAttribute(Qt::WA_OpaquePaintEvent, bOwn);
}

bool CWnd::HasOwnPainting() const { return m_p->ownPainting; }

void CWnd::SetRedrawOnExpose(bool bRedraw) { m_p->redrawOnExpose = bRedraw; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto it = m_p->messageMap.find(message); it != m_p->messageMap.end()) return it->second(wParam, lParam);
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_PAINT: OnPaint(); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), point); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_MBUTTONDOWN: OnMButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_MBUTTONUP: OnMButtonUp(static_cast<UINT>(wParam), point); return 0;
    case WM_MOUSEWHEEL:
      return OnMouseWheel(LOWORD(static_cast<DWORD>(wParam)), static_cast<short>(HIWORD(static_cast<DWORD>(wParam))),
                          point);
    case WM_SETCURSOR:
      return OnSetCursor(reinterpret_cast<CWnd*>(wParam), LOWORD(static_cast<DWORD>(lParam)),
                         HIWORD(static_cast<DWORD>(lParam)));
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: {
      const UINT nChar = static_cast<UINT>(wParam);
      const UINT nRepCnt = LOWORD(static_cast<DWORD>(lParam));
      const UINT nFlags = HIWORD(static_cast<DWORD>(lParam));
      if (message == WM_KEYDOWN) OnKeyDown(nChar, nRepCnt, nFlags);
      else if (message == WM_KEYUP) OnKeyUp(nChar, nRepCnt, nFlags);
      else if (message == WM_CHAR) OnChar(nChar, nRepCnt, nFlags);
      else OnSysChar(nChar, nRepCnt, nFlags);
      return 0;
    }
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    default: break;
  }
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(m_p->current.message, m_p->current.wParam, m_p->current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* w = GetSafeHwnd();
  switch (message) {
    case WM_ERASEBKGND:
      if (auto* pDC = reinterpret_cast<CDC*>(wParam); pDC && w) {
        if (auto* screen = dynamic_cast<CScreenDC*>(pDC)) {
          const QColor c = w->palette().color(QPalette::Window);
          screen->FillSolidRect(RECT{0, 0, w->width(), w->height()}, RGB(c.red(), c.green(), c.blue()));
        }
      }
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      m_p->passToWidget = true;
      return 0;
    case WM_SETCURSOR:
      return FALSE;
    case WM_NCLBUTTONDOWN:
      if (w && wParam == HTCAPTION) {
        QWidget* window = w->window();
        const bool systemMove = window->windowHandle() && window->windowHandle()->startSystemMove();
        if (!systemMove) {
          // The platform cannot drag: follow the mouse until the button is
          // up. The message carries the point pressed, in client units.
          const QPoint pressed = w->mapToGlobal(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
          m_p->dragging = true;
          m_p->dragOffset = pressed - window->pos();
        }
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    default:
      return 0;
  }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
  return OnCmdMsg(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)), nullptr);
}

int CWnd::OnCreate(CREATESTRUCT* /*lpCreateStruct*/) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC* /*pDC*/) { return static_cast<BOOL>(Default()); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnLButtonDown(UINT /*nFlags*/, POINT /*point*/) { Default(); }
void CWnd::OnLButtonUp(UINT /*nFlags*/, POINT /*point*/) { Default(); }
void CWnd::OnMouseMove(UINT /*nFlags*/, POINT /*point*/) { Default(); }
void CWnd::OnRButtonDown(UINT /*nFlags*/, POINT /*point*/) { Default(); }
void CWnd::OnMButtonDown(UINT /*nFlags*/, POINT /*point*/) { Default(); }
void CWnd::OnMButtonUp(UINT /*nFlags*/, POINT /*point*/) { Default(); }
BOOL CWnd::OnMouseWheel(UINT /*nFlags*/, short /*zDelta*/, POINT /*pt*/) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnKeyUp(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnChar(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnSysChar(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnTimer(UINT_PTR /*nIDEvent*/) { Default(); }
void CWnd::OnClose() { Default(); }

bool CWnd::OnWidgetEvent(QEvent* /*event*/) { return false; }

bool CWnd::HandleWidgetEvent(QEvent* event) {
  QWidget* w = GetSafeHwnd();
  {
    const std::shared_ptr<bool> alive = m_alive;
    if (OnWidgetEvent(event)) return true;
    if (!*alive || !IsWindow()) return true;
  }
  switch (event->type()) {
    case QEvent::Paint: {
      if (!m_p->ownPainting) return false;
      if (m_p->redrawOnExpose) m_p->needPaint = true;
      const std::shared_ptr<bool> alive = m_alive;
      RunPaintCycle();
      if (!*alive || !IsWindow()) return true;
      QPainter painter(w);
      const QRect area = static_cast<QPaintEvent*>(event)->rect();
      painter.drawImage(area, m_p->backing, area);
      return true;
    }
    case QEvent::Resize: {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      if (m_p->ownPainting) {
        m_p->needPaint = m_p->needErase = true;
      }
      SendMessage(WM_SIZE, 0, MAKELPARAM(size.width(), size.height()));
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (m_p->dragging) {
        if (event->type() == QEvent::MouseMove) w->window()->move(mouse->globalPosition().toPoint() - m_p->dragOffset);
        else m_p->dragging = false;
        return true;
      }
      const UINT message = event->type() == QEvent::MouseMove ? WM_MOUSEMOVE : ButtonMessage(mouse);
      if (message == WM_NULL) return false;
      const std::shared_ptr<bool> alive = m_alive;
      if (message == WM_MOUSEMOVE) {
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(this), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        if (!*alive || !IsWindow()) return true;
      }
      m_p->passToWidget = false;
      SendMessage(message, MouseFlags(mouse), PointParam(mouse));
      return !*alive || !IsWindow() || !m_p->passToWidget;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      const int delta = wheel->angleDelta().y();
      if (delta == 0) return false;
      const UINT flags = MouseFlags(wheel);
      const QPoint screen = wheel->globalPosition().toPoint();
      m_p->passToWidget = false;
      const std::shared_ptr<bool> alive = m_alive;
      SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(static_cast<short>(delta))),
                  MAKELPARAM(screen.x(), screen.y()));
      return !*alive || !IsWindow() || !m_p->passToWidget;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      const UINT vk = VirtualKeyOf(key->key());
      const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
      const WORD keyFlags = static_cast<WORD>((alt ? UINT{KF_ALTDOWN} : 0u) | (key->isAutoRepeat() ? UINT{KF_REPEAT} : 0u));
      const LPARAM lParam = MAKELPARAM(std::max(key->count(), 1), keyFlags);
      const std::shared_ptr<bool> alive = m_alive;
      // The widget has the event too when nothing was sent or when the
      // default processing of any message sent asked for it.
      bool pass = true;
      bool sent = false;
      const auto send = [&](UINT message, WPARAM wParam) {
        m_p->passToWidget = false;
        SendMessage(message, wParam, lParam);
        if (!*alive || !IsWindow()) return false;
        pass = (sent && pass) || m_p->passToWidget;
        sent = true;
        return true;
      };
      if (event->type() == QEvent::KeyRelease) {
        if (vk && !send(WM_KEYUP, vk)) return true;
        return !pass;
      }
      if (vk && !send(WM_KEYDOWN, vk)) return true;
      // The character follows its key, as a system character with Alt.
      if (const UINT ch = TypedCharacter(key); ch && !send(alt ? WM_SYSCHAR : WM_CHAR, ch)) return true;
      return !pass;
    }
    case QEvent::Close:
      // Closing is the window's own business (WM_CLOSE).
      event->ignore();
      SendMessage(WM_CLOSE);
      return true;
    default:
      return false;
  }
}
