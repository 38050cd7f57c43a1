#include "views/MyToolTip.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

// Watches the tools' windows: the mouse over a window with a tool arms the
// tip (the tip window watches the tool's window itself).
class CMyToolTip::Watcher : public QObject {
 public:
  explicit Watcher(CMyToolTip& tip) : m_tip(tip) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    CWnd* wnd = widget ? CWnd::FromWidget(widget) : nullptr;
    if (!wnd) return false;
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      m_tip.MouseAt(wnd, POINT{at.x(), at.y()});
    } else if (event->type() == QEvent::Leave) {
      m_tip.MouseAt(nullptr, POINT{0, 0});
    }
    return false;
  }

 private:
  CMyToolTip& m_tip;
};

CMyToolTip::CMyToolTip(CWnd* pOwner) {
  if (!pOwner || !pOwner->IsWindow()) return;
  m_bWindow = true;
  m_watcher = std::make_unique<Watcher>(*this);
  // Not a child of the owner's widget: the tip may outlive the window.
  m_timer = new QTimer;
  m_timer->setSingleShot(true);
  QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { ShowPending(); });
}

CMyToolTip::~CMyToolTip() {
  RemoveAll();
  delete m_timer;
}

void CMyToolTip::SetDelayTimes(int initial, int autoPop, int reshow) {
  m_nInitial = initial;
  m_nAutoPop = autoPop;
  m_nReshow = reshow;
}

void CMyToolTip::SetTool(CWnd* pWnd, const RECT& rect, const char* text) {
  if (!m_bWindow || !pWnd || !pWnd->IsWindow()) return;
  for (Record& record : m_records) {
    if (record.window != pWnd || record.widget.data() != pWnd->GetSafeHwnd()) continue;
    if (record.text.CompareNoCase(text ? text : "") != 0) record.text = text ? text : "";
    record.rect = rect;
    return;
  }
  m_records.push_back(Record{pWnd, pWnd->GetSafeHwnd(), static_cast<UINT>(m_records.size() + 1), text ? text : "", rect});
  pWnd->GetSafeHwnd()->setMouseTracking(true);
  pWnd->GetSafeHwnd()->installEventFilter(m_watcher.get());
}

void CMyToolTip::RemoveAll() {
  for (const Record& record : m_records)
    if (QWidget* w = record.widget.data()) w->removeEventFilter(m_watcher.get());
  m_records.clear();
  m_pPendingWnd = nullptr;
  if (m_timer) m_timer->stop();
}

void CMyToolTip::RelayEvent(const CTipRelayEvent& event) {
  if (!m_bWindow || event.message != WM_MOUSEMOVE) return;
  MouseAt(event.window, POINT{GET_X_LPARAM(event.lParam), GET_Y_LPARAM(event.lParam)});
}

void CMyToolTip::MouseAt(CWnd* pWnd, POINT point) {
  const auto found = std::find_if(m_records.begin(), m_records.end(), [&](const Record& r) {
    return r.window == pWnd && point.x >= r.rect.left && point.x < r.rect.right && point.y >= r.rect.top &&
           point.y < r.rect.bottom;
  });
  if (found == m_records.end()) {
    if (m_pPendingWnd && QToolTip::isVisible()) m_lastHidden = QDateTime::currentMSecsSinceEpoch();
    m_pPendingWnd = nullptr;
    m_timer->stop();
    return;
  }
  if (m_pPendingWnd == pWnd && (m_timer->isActive() || QToolTip::isVisible())) return;
  m_pPendingWnd = pWnd;
  m_ptPending = point;
  // Soon after a tip went, the next one comes after the reshow delay.
  const bool recent = QDateTime::currentMSecsSinceEpoch() - m_lastHidden < m_nAutoPop;
  m_timer->start(recent ? m_nReshow : m_nInitial);
}

void CMyToolTip::ShowPending() {
  if (!m_pPendingWnd) return;
  for (const Record& record : m_records) {
    QWidget* w = record.widget.data();
    if (record.window != m_pPendingWnd || !w) continue;
    const QRect area(record.rect.left, record.rect.top, record.rect.Width(), record.rect.Height());
    QToolTip::showText(w->mapToGlobal(QPoint(m_ptPending.x, m_ptPending.y)),
                       QString::fromUtf8(WrapText(record.text).GetString()), w, area, m_nAutoPop);
    return;
  }
}

CString CMyToolTip::WrapText(const CString& text) const {
  if (m_nMaxWidth <= 0) return text;
  const QFontMetrics metrics(QToolTip::font());
  QString out;
  for (const QString& line : QString::fromUtf8(text.GetString()).split('\n')) {
    QString current;
    for (const QString& word : line.split(' ')) {
      const QString tried = current.isEmpty() ? word : current + ' ' + word;
      if (!current.isEmpty() && metrics.horizontalAdvance(tried) > m_nMaxWidth) {
        out += current + '\n';
        current = word;
      } else {
        current = tried;
      }
    }
    out += current + '\n';
  }
  out.chop(1);
  return CString(out.toUtf8().constData());
}
