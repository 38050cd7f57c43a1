/*
 * Turns Qt mouse events and a popup menu into the plain points, row numbers and command ids that
 * row lists work with.
 */
#include "views/RowListInput.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

POINT MouseEventPoint(const QMouseEvent& event) {
  const QPoint q = event.position().toPoint();
  return POINT{q.x(), q.y()};
}

int CRowPress::DragRow(const QMouseEvent& move) {
  const QPoint q = move.position().toPoint();
  if (!((move.buttons() & Qt::LeftButton) && m_row >= 0 &&
        (q - QPoint(m_point.x, m_point.y)).manhattanLength() >= QApplication::startDragDistance()))
    return -1;
  const int row = m_row;
  // Forgetting the row lets one press start at most one drag; later moves return -1.
  m_row = -1;
  return row;
}

UINT TrackPopupCommands(QWidget* parent, const std::vector<CPopupCommand>& rows, POINT screenPoint) {
  QMenu menu(parent);
  for (const CPopupCommand& row : rows) {
    if (row.separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(row.text);
    action->setData(static_cast<uint>(row.id));
    action->setEnabled(row.enabled);
  }
  QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
  // A menu closed without a choice gives 0, so 0 cannot serve as a command id.
  return chosen ? chosen->data().toUInt() : 0;
}
