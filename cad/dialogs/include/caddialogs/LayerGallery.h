// The layer gallery (230): every layer of the drawing in an owner-drawn
// list whose cells change the layer when clicked, headings that change
// all (or the selected) layers, "Nowy", "Usuń", the automatic-layer box and
// the colour for new entities. The rules are CLayerGalleryModel's; the
// gallery answers its questions with the layer dialogs.
#pragma once

#include <functional>
#include <memory>

#include "cadforms/LayerForms.h"
#include "gui/Dialog.h"
#include "gui/ImageList.h"
#include "norvatui/ComboListCtrl.h"

class CVelderDoc;

// The gallery's list: rows drawn from the model with the icons of its
// image lists, heading clicks handed on.
class CLayerListCtrl : public CComboListCtrl {
 public:
  CLayerListCtrl();
  void SetModel(velder::CLayerGalleryModel* model, CVelderDoc* doc) {
    m_pModel = model;
    m_pDoc = doc;
  }
  // Called with the column of a heading click.
  std::function<void(int)> m_onHeading;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  bool OnWidgetEvent(QEvent* event) override;

 private:
  velder::CLayerGalleryModel* m_pModel = nullptr;
  CVelderDoc* m_pDoc = nullptr;
  COLORREF m_crText;
  COLORREF m_crWindow;
};

class CLayerGallery : public CDialog, public velder::ILayerGalleryPrompts {
 public:
  enum : int {
    IDC_NEW = 1039,
    IDC_DELETE = 1043,
    IDC_AUTO = 1066,
    IDC_BY_LAYER = 1295,
    IDC_OWN_COLOUR = 1306,
    IDC_COLOUR = 1044,
  };
  CLayerGallery(CVelderDoc* doc, int colour, CWnd* pParent = nullptr);
  ~CLayerGallery() override;

  CLayerListCtrl& GetList() { return m_list; }
  velder::CLayerGalleryModel& GetModel() { return *m_pModel; }
  // The rows again from the model.
  void RefreshRows();

  // The dialogs the gallery opens.
  bool EditLayer(CVelderLayer* layer) override;
  bool ChooseColour(COLORREF& colour) override;
  int ChooseShowHide(CVelderLayer* layer) override;
  int ConfirmDelete(CVelderLayer* layer, CVelderLayer*& replacement) override;
  bool AskNewName(CString& name) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<int> SelectedRows() const;
  void OnCellClick(int row, int column, POINT at);
  int CurrentColour() const;

  CVelderDoc* m_pDoc;
  COLORREF m_crColour;
  std::unique_ptr<velder::CLayerGalleryModel> m_pModel;
  // The list's icons and layer marks (bitmaps 151 and 157).
  CImageList m_images;
  CImageList m_states;
  CLayerListCtrl m_list;
};

namespace velder {

// The drawing's "Galeria warstw" command, with the drawing's current colour.
int RunLayerGallery(CVelderDoc& doc, CWnd* parent);

}  // namespace velder
