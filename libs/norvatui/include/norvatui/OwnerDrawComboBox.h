// COwnerDrawComboBox: a drop-down list whose entries its class draws, in
// the list and in the closed box. Every entry is GetItemHeight pixels high
// and may carry a pointer of its owner's (the combo box never frees it).
// DrawItem gets a context on the entry's pixels: itemID the entry (-1 for
// an empty closed box), itemAction ODA_DRAWENTIRE with ODA_FOCUS for the
// entry under the mouse in the list and for the closed box with the focus,
// itemState ODS_SELECTED | ODS_FOCUS with it, itemData the pointer.
#pragma once

#include "gui/CommonControls.h"
#include "norvatui/AutoComboBox.h"

class QObject;

// Owner drawing of combo boxes beside the codes of gui/CommonControls.h.
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

class COwnerDrawComboBox : public CComboWnd {
 public:
  COwnerDrawComboBox();
  ~COwnerDrawComboBox() override;

  void SetItemHeight(int height);
  int GetItemHeight() const { return m_nItemHeight; }
  int SetItemDataPtr(int nIndex, void* pData);
  void* GetItemDataPtr(int nIndex) const;

  // Draws an entry.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) = 0;
  // Draws the entry into an image of the rectangle's size (for tests and
  // for the painting of the list and the box).
  void DrawEntry(int nIndex, UINT action, UINT state, const RECT& rect, class QImage& image);

 protected:
  void OnAttached() override;

 private:
  class CDelegate;
  class CBoxPainter;
  int m_nItemHeight = 16;
  QObject* m_pBoxPainter = nullptr;
};
