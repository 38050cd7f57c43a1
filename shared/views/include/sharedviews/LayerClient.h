// What the graphics views of the CAM program and the gear designer share
// with their drawing layer: a context on the client area lent to the layer
// for one operation when it has none (it gets its own back when the loan
// ends), and the client area in the layer's logical units.
#pragma once

#include <memory>

#include "gui/ScreenDC.h"
#include "gui/Wnd.h"

// Layer: anything with a context pointer m_pDC and SetDC (which answers
// the context it had).
template <class Layer>
class CLentClientDC {
 public:
  CLentClientDC(CWnd& window, Layer& layer, int mapMode) : m_layer(layer) {
    if (layer.m_pDC || !window.IsWindow()) return;
    m_dc = std::make_unique<CClientDC>(&window);
    m_dc->SetMapMode(mapMode);
    m_old = layer.SetDC(m_dc.get());
    m_bSet = true;
  }
  ~CLentClientDC() {
    if (m_bSet) m_layer.SetDC(m_old);
  }
  CLentClientDC(const CLentClientDC&) = delete;
  CLentClientDC& operator=(const CLentClientDC&) = delete;

 private:
  Layer& m_layer;
  std::unique_ptr<CClientDC> m_dc;
  CDC* m_old = nullptr;
  bool m_bSet = false;
};

// The client area in the layer's logical units; without a window (a
// picture in memory) the surface of the layer's context; empty when there
// is neither.
template <class Layer>
RECT ClientLogicalRect(const CWnd& window, const Layer& layer) {
  RECT rect{0, 0, 0, 0};
  if (window.IsWindow()) {
    window.GetClientRect(&rect);
    layer.DeviceToLogical(rect);
  } else if (layer.m_pDC) {
    layer.m_pDC->GetClipBox(&rect);
  }
  return rect;
}
