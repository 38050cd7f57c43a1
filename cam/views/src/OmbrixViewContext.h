// What the view's source files share: the screen colours and the client
// context the drawing layer gets for one operation.
#pragma once

#include <memory>

#include "camapp/OmbrixApp.h"
#include "gui/ScreenDC.h"
#include "sharedviews/LayerClient.h"
#include "views/OmbrixView.h"
#include "display/C3dView.h"

// Screen colours of the view by index, with the defaults of a fresh setup.
inline COLORREF ScreenColor(int index, COLORREF fallback) {
  if (auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp())) return app->GetScreenColor(fallback, index);
  return fallback;
}

// Gives the drawing layer a context on the client area for one operation
// when it has none; the layer gets its context back at the end.
class COmbrixView::CLayerContext : public CLentClientDC<C3dView> {
 public:
  explicit CLayerContext(COmbrixView& view) : CLentClientDC(view, *view.m_pView, view.m_nMapMode) {}
};

