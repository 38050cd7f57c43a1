// A context on a window's client area lent to a drawing layer that has
// none, for one operation: the layer gets its own context back when the
// loan ends. The graphics views of the CAM program and the gear designer
// lend their layer one around each drawing command.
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
