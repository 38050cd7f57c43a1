// The drawing program's owner-drawn controls: the line-type combo, which
// shows each line type of a drawing as a sample drawn through the drawing
// device, and the program's layer combo (a colour swatch and the name of
// each layer, sorted by name without regard to case). Also the colour
// choice the layer dialogs use and the fitting of names into cells.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "norvatui/OwnerDrawComboBox.h"

class CLineType;
class CVelderDoc;
class CVelderLayer;
class CWnd;

// A line type's sample, as the combo and the gallery draw it: a line across
// the middle of the rectangle through a drawing device in low-metric
// mapping, 7 logical units per world unit, pen width 0.5 in the colour.
void DrawLineTypeSample(CDC& dc, const RECT& rect, const CLineType* lineType, COLORREF colour);

class CLineTypeComboBox : public COwnerDrawComboBox {
 public:
  static constexpr int kEntryHeight = 20;
  CLineTypeComboBox();

  // One entry per line type of the drawing (the entry's index is the line
  // type's), the given index selected.
  void Fill(CVelderDoc* doc, int selection);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 private:
  CVelderDoc* m_pDoc = nullptr;
  COLORREF m_crText;
  COLORREF m_crWindow;
};

namespace velder {

class CLayerComboBox : public COwnerDrawComboBox {
 public:
  static constexpr int kEntryHeight = 20;
  static constexpr COLORREF kSwatchFrame = 0x00FFE1FF;
  CLayerComboBox();

  // All the drawing's layers, the current one selected.
  void SetDocument(CVelderDoc* doc);
  // Selects the first entry after nStartAfter whose layer has the name
  // (letter case ignored); its index, or -1.
  int SelectLayerName(int nStartAfter, const char* name);
  // The selected layer's name and index; -1 (name unchanged) without one.
  int GetSelectedLayerName(CString& name) const;
  CVelderLayer* GetSelectedLayer() const;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 private:
  CVelderDoc* m_pDoc = nullptr;
  COLORREF m_crText;
  COLORREF m_crWindow;
};

// The colour dialog (CColorDialog) starting at the colour, offering the
// drawing's custom colours and keeping the user's changes to them; true
// with the colour chosen.
bool ChooseColour(COLORREF& colour, CVelderDoc& doc, CWnd* parent);

// A colour button's face: a push-button frame, a black frame 2 pixels
// inside and the colour in the rest (nothing inside for -1).
void DrawColourButton(CDC& dc, const RECT& rect, COLORREF colour);

}  // namespace velder
