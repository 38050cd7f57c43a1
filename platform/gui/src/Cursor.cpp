/*
 * Keeps a table of cursors registered by number, reads each picture from its path on first
 * request, and applies cursors and mouse capture to windows. A handle from LoadCursorResource
 * points at an object the table owns. The mutex covers registering and loading. The capture is
 * held in two globals outside that lock, one for the widget and one for the window object, which
 * are set and cleared as a pair.
 */
#include "gui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "gui/Wnd.h"

struct CursorObject {
  QImage image;
  POINT hotSpot{0, 0};
};

namespace {

struct Registration {
  std::string path;
  POINT hotSpot{0, 0};
  std::unique_ptr<CursorObject> loaded;
};

std::mutex g_cursorMutex;

std::map<UINT, Registration>& CursorTable() {
  static std::map<UINT, Registration> table;
  return table;
}

// The window that holds the mouse; gone with its widget.
QPointer<QWidget> g_captureWidget;
CWnd* g_captureWnd = nullptr;

}  // namespace

void RegisterCursorResource(UINT id, const char* path, POINT hotSpot) {
  std::lock_guard<std::mutex> lock(g_cursorMutex);
  Registration& r = CursorTable()[id];
  r.path = path ? path : "";
  r.hotSpot = hotSpot;
  // The next load then reads the new path; handles given out earlier for this id end here.
  r.loaded.reset();
}

HCURSOR LoadCursorResource(UINT id) {
  std::lock_guard<std::mutex> lock(g_cursorMutex);
  auto it = CursorTable().find(id);
  if (it == CursorTable().end()) return nullptr;
  Registration& r = it->second;
  if (!r.loaded) {
    QImage image(QString::fromStdString(r.path));
    // A failed read is not remembered, so the next call tries the path again.
    if (image.isNull()) return nullptr;
    auto cursor = std::make_unique<CursorObject>();
    cursor->image = image.convertToFormat(QImage::Format_ARGB32);
    cursor->hotSpot = r.hotSpot;
    r.loaded = std::move(cursor);
  }
  return r.loaded.get();
}

POINT GetCursorHotSpot(HCURSOR cursor) { return cursor ? cursor->hotSpot : POINT{0, 0}; }

SIZE GetCursorSize(HCURSOR cursor) {
  return cursor ? SIZE{cursor->image.width(), cursor->image.height()} : SIZE{0, 0};
}

// ---------------------------------------------------------------------------
// The window's cursor and the mouse capture

void CWnd::SetCursor(HCURSOR cursor) {
  QWidget* widget = GetSafeHwnd();
  if (!widget) return;
  if (!cursor) {
    widget->unsetCursor();
    return;
  }
  widget->setCursor(QCursor(QPixmap::fromImage(cursor->image), cursor->hotSpot.x, cursor->hotSpot.y));
}

CWnd* CWnd::SetCapture() {
  CWnd* previous = GetCapture();
  QWidget* widget = GetSafeHwnd();
  if (!widget) return previous;
  // ReleaseCapture clears both globals, so it has to run before they are set for this window.
  if (g_captureWidget && g_captureWidget != widget) ReleaseCapture();
  g_captureWidget = widget;
  g_captureWnd = this;
  // Platforms without a pointer (offscreen) cannot grab; the capture is
  // then only the window layer's own.
  if (widget->isVisible() && QGuiApplication::platformName() != "offscreen") widget->grabMouse();
  return previous;
}

CWnd* CWnd::GetCapture() {
  // The stored window pointer is only compared, not followed, so a widget that now belongs to
  // another window object counts as no capture.
  if (!g_captureWidget || CWnd::FromWidget(g_captureWidget) != g_captureWnd) return nullptr;
  return g_captureWnd;
}

BOOL CWnd::ReleaseCapture() {
  if (!g_captureWidget) {
    g_captureWnd = nullptr;
    return FALSE;
  }
  if (QGuiApplication::platformName() != "offscreen") g_captureWidget->releaseMouse();
  g_captureWidget = nullptr;
  g_captureWnd = nullptr;
  return TRUE;
}
