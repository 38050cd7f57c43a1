// What the program's row lists (geometries, operations, tools) share in
// handling the mouse: the point of a mouse event, a left press on a row
// that becomes a drag once the mouse has moved the desktop's drag distance
// with the button held, and the pop-up menu of a list's commands.
#pragma once

#include <QString>

#include <vector>

#include "core/Types.h"

class QMouseEvent;
class QWidget;

// The event's point in the widget's own coordinates.
POINT MouseEventPoint(const QMouseEvent& event);

class CRowPress {
 public:
  void Press(POINT point, int row) {
    m_point = point;
    m_row = row;
  }
  void Clear() { m_row = -1; }
  // The pressed row when this move with the left button held has gone the
  // drag distance from the press, which then ends; -1 otherwise.
  int DragRow(const QMouseEvent& move);

 private:
  POINT m_point{0, 0};
  int m_row = -1;
};

// One row of a pop-up menu of commands.
struct CPopupCommand {
  UINT id;
  QString text;
  bool enabled;
  bool separator;
};
// Shows the menu at the screen point; the chosen command's id, 0 when
// nothing was chosen.
UINT TrackPopupCommands(QWidget* parent, const std::vector<CPopupCommand>& rows, POINT screenPoint);
