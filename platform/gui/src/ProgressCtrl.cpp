/*
 * Wraps a QProgressBar in a window with the old control's interface. Each method finds the bar
 * afresh through Bar and does little or nothing when there is none; range, position and step all
 * live in the bar itself.
 */
#include "gui/ProgressCtrl.h"

#include <QProgressBar>

#include <algorithm>

namespace {

// The step is kept as a property of the bar; until SetStep stores one, it counts as 10.
const char kStepProperty[] = "tessaly.step";

}  // namespace

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CProgressCtrl::OnCreate(CREATESTRUCT* lpCreateStruct) {
  // The plain window made by CreateEx carries the bar, filling it.
  auto* bar = new QProgressBar(GetSafeHwnd());
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setGeometry(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
  bar->show();
  return CWnd::OnCreate(lpCreateStruct);
}

// The handle may be the bar itself or the plain window from Create that has the bar as a direct
// child.
QProgressBar* CProgressCtrl::Bar() const {
  QWidget* w = GetSafeHwnd();
  if (!w) return nullptr;
  if (auto* bar = qobject_cast<QProgressBar*>(w)) return bar;
  return w->findChild<QProgressBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  // A reversed range shrinks to its lower end: 50 to 10 becomes 50 to 50.
  if (QProgressBar* bar = Bar()) bar->setRange(nLower, std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  QProgressBar* bar = Bar();
  nLower = bar ? bar->minimum() : 0;
  nUpper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos) {
  QProgressBar* bar = Bar();
  if (!bar) return 0;
  const int previous = GetPos();
  // QProgressBar ignores a value outside its range, so it is clamped to move to the nearest end.
  bar->setValue(std::clamp(nPos, bar->minimum(), bar->maximum()));
  return previous;
}

int CProgressCtrl::GetPos() const {
  QProgressBar* bar = Bar();
  // A bar that was never set answers -1 below its range: it is at the start.
  return bar ? std::max(bar->value(), bar->minimum()) : 0;
}

int CProgressCtrl::OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }

int CProgressCtrl::SetStep(int nStep) {
  QProgressBar* bar = Bar();
  if (!bar) return 0;
  const QVariant step = bar->property(kStepProperty);
  const int previous = step.isValid() ? step.toInt() : 10;
  bar->setProperty(kStepProperty, nStep);
  return previous;
}

int CProgressCtrl::StepIt() {
  QProgressBar* bar = Bar();
  if (!bar) return 0;
  const QVariant step = bar->property(kStepProperty);
  const int previous = GetPos();
  // Added in 64 bits, so a large step cannot overflow.
  long long next = static_cast<long long>(previous) + (step.isValid() ? step.toInt() : 10);
  const long long lower = bar->minimum(), span = static_cast<long long>(bar->maximum()) - lower;
  // Past the end the bar wraps round: in 0 to 100, stepping 10 from 95 gives 105 and then 5. An
  // empty range goes to its lower end, which avoids dividing by zero. A negative step stops at the
  // lower end instead of wrapping.
  if (next > bar->maximum()) next = span > 0 ? lower + (next - lower) % span : lower;
  bar->setValue(static_cast<int>(std::max<long long>(next, bar->minimum())));
  return previous;
}
