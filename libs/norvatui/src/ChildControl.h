// Making a control of the platform's kind a child window of the suite's.
#pragma once

#include <QWidget>

#include "gui/Wnd.h"

// Places the new widget at rect, gives it to wnd with the id and shows it
// with WS_VISIBLE; FALSE (the widget deleted) when wnd has a window already.
inline BOOL AttachChildControl(CWnd& wnd, QWidget* widget, const RECT& rect, UINT nID, DWORD dwStyle) {
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (!wnd.SubclassWidget(widget)) {
    delete widget;
    return FALSE;
  }
  wnd.SetDlgCtrlID(static_cast<int>(nID));
  if (dwStyle & WS_VISIBLE) widget->show();
  return TRUE;
}
