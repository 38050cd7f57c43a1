// glyphery::CLayerComboBox: the layers of an NC engraving request, each
// entry a swatch of the layer's colour and its name, sorted by name with
// letter case ignored. The entries point to the application's layer list,
// which outlives the combo box.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "norvatui/OwnerDrawComboBox.h"
#include "unicodex/UnicodeExchange.h"

namespace glyphery {

class CLayerComboBox : public COwnerDrawComboBox {
 public:
  static constexpr int kEntryHeight = 20;
  static constexpr int kSwatchWidth = 16;
  static constexpr COLORREF kSwatchFrame = 0x00FFE1FF;

  CLayerComboBox();

  // The first n - 1 layers of a list of n: the requester's last entry is
  // not offered.
  void AddLayers(const std::vector<std::unique_ptr<LAYERDATA>>& layers);
  // Selects the first entry after nStartAfter whose layer name equals the
  // name, letter case ignored; its index, or -1 with the selection kept.
  int SelectLayerName(int nStartAfter, const char* name);
  // The selected entry's index and layer name; -1 and no name without one.
  int GetSelectedLayerName(CString& name) const;
  // The name as it fits the width in the context's font: whole, or cut
  // from the end with "..." after it (one character at the least). The
  // text lives in the control's one buffer until the next call.
  const CString& FitText(CDC& dc, const CString& name, int width);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 private:
  CString m_strFitted;
  COLORREF m_crText;
  COLORREF m_crWindow;
};

}  // namespace glyphery
