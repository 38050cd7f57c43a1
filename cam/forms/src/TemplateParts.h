// The pieces the CAM dialogs' templates are written with: each control by
// its id, text and box (left, top, width, height in pixels).
#pragma once

#include <initializer_list>

#include "core/DialogItems.h"

namespace templateparts {

// The default style of a control: visible and reached with Tab. kGroupStart adds WS_GROUP, which
// in Windows dialogs bounds the arrow keys' movement.
constexpr DWORD kTabStop = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kGroupStart = WS_VISIBLE | WS_TABSTOP | WS_GROUP;

inline DlgItemTemplate Ctl(DlgItemKind kind, UINT id, const char* text, int x, int y, int w, int h,
                           DWORD style = kTabStop) {
  // Callers give a size, while RECT wants edges: x 10 and w 150 become left 10 and right 160.
  return DlgItemTemplate{kind, id, text, RECT{x, y, x + w, y + h}, style};
}
// The id defaults to 0, which suits fixed labels. A label that code changes or hides needs an id
// of its own.
inline DlgItemTemplate Text(const char* text, int x, int y, int w, int h = 22, UINT id = 0) {
  return Ctl(DlgItemKind::Static, id, text, x, y, w, h, WS_VISIBLE);
}
inline DlgItemTemplate Frame(const char* text, int x, int y, int w, int h) {
  return Ctl(DlgItemKind::Group, 0, text, x, y, w, h, WS_VISIBLE);
}
inline DlgItemTemplate Field(UINT id, int x, int y, int w, int h = 24, DWORD style = kTabStop) {
  return Ctl(DlgItemKind::Edit, id, "", x, y, w, h, style);
}
// No tab stop here: Tab passes over the arrows and goes on to the next field.
inline DlgItemTemplate Spin(UINT id, int x, int y) { return Ctl(DlgItemKind::Spin, id, "", x, y, 20, 24, WS_VISIBLE); }
// Set first on the opening button of a set, so that the set forms a group of its own.
inline DlgItemTemplate Option(UINT id, const char* text, int x, int y, int w, bool first = false, DWORD extra = 0) {
  return Ctl(DlgItemKind::Radio, id, text, x, y, w, 22, (first ? kGroupStart : kTabStop) | extra);
}
inline DlgItemTemplate Box(UINT id, const char* text, int x, int y, int w, int h = 22) {
  return Ctl(DlgItemKind::Check, id, text, x, y, w, h);
}
inline DlgItemTemplate Press(UINT id, const char* text, int x, int y, int w = 150, DWORD extra = 0) {
  return Ctl(DlgItemKind::Button, id, text, x, y, w, 28, kTabStop | extra);
}
// The button Enter presses; it starts a group.
inline DlgItemTemplate DefPress(UINT id, const char* text, int x, int y, int w) {
  return Ctl(DlgItemKind::DefButton, id, text, x, y, w, 28, kGroupStart);
}
inline DlgItemTemplate List(UINT id, int x, int y, int w, int h) {
  return Ctl(DlgItemKind::ListBox, id, "", x, y, w, h, kTabStop | LBS_MULTIPLESEL);
}

// The items are copied into the template, because the storage behind an initializer list ends with
// the caller's expression.
inline DlgTemplate Page(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items) {
  DlgTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = cx;
  t.cy = cy;
  t.items.assign(items);
  return t;
}

}  // namespace templateparts
