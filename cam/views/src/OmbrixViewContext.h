// What the view's source files share: the screen colours and the client
// context the drawing layer gets for one operation.
#pragma once

#include <memory>

#include "camapp/OmbrixApp.h"
#include "gui/ScreenDC.h"
#include "views/OmbrixView.h"
#include "display/C3dView.h"

// Screen colours of the view by index, with the defaults of a fresh setup.
inline COLORREF ScreenColor(int index, COLORREF fallback) {
  if (auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp())) return app->GetScreenColor(fallback, index);
  return fallback;
}

// Gives the drawing layer a context on the client area for one operation
// when it has none; the layer gets its context back at the end.
class COmbrixView::CLayerContext {
 public:
  explicit CLayerContext(COmbrixView& view) : m_view(view) {
    if (view.m_pView->m_pDC || !view.IsWindow()) return;
    m_dc = std::make_unique<CClientDC>(&view);
    m_dc->SetMapMode(view.m_nMapMode);
    m_old = view.m_pView->SetDC(m_dc.get());
    m_bSet = true;
  }
  ~CLayerContext() {
    if (m_bSet) m_view.m_pView->SetDC(m_old);
  }
  CLayerContext(const CLayerContext&) = delete;
  CLayerContext& operator=(const CLayerContext&) = delete;

 private:
  COmbrixView& m_view;
  std::unique_ptr<CClientDC> m_dc;
  CDC* m_old = nullptr;
  bool m_bSet = false;
};

