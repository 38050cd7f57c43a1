// The layer dialogs of the drawing program without their windows: the
// properties of one layer, the show/hide choice, the delete question with
// its replacement layer, the name of a new layer, the line type and line
// width for new entities, and the layer gallery's rules (row texts, clicks
// on cells and headings, new and delete, closing).
#pragma once

#include <functional>
#include <vector>

#include "cadforms/VelderForm.h"
#include "core/CString.h"
#include "core/Types.h"

class CVelderDoc;
class CVelderLayer;

namespace velder {

enum LayerDialogId : UINT {
  IDD_LINE_WIDTH = 206,
  IDD_LINE_TYPE = 207,
  IDD_NEW_ITEM_NAME = 205,
  IDD_LAYER_DELETE = 229,
  IDD_LAYER_GALLERY = 230,
  IDD_LAYER_PROPERTIES = 231,
  IDD_SHOW_LAYER = 318,
};

enum LayerString : UINT {
  kIdsLayerExists = 34404,
  kIdsNoLayerSelected = 34405,
  kIdsNoReplacement = 34406,
  kIdsReplacementIsSelf = 34407,
  kIdsEmptyName = 34414,
  kIdsLayerTitle = 34683,
  kIdsDeleteLayerText = 35254,
  kIdsShowAll = 35256,
  kIdsHideAll = 35257,
  kIdsLockAll = 35258,
  kIdsUnlockAll = 35259,
  kIdsNoPrint = 35260,
  kIdsPrint = 35261,
  kIdsToggleAuto = 35264,
  kIdsLineTypeCombo = 35650,
  kIdsLayerCombo = 35651,
};

// Names of layers are limited to this many characters in the dialogs.
inline constexpr int kLayerNameChars = 32;

// The automatic-kind radio buttons of the properties dialog, their kind ids
// and their icons in the gallery's image list.
struct LayerKindButton {
  int control;
  int kind;
  int icon;
  const char* text;
};
const std::vector<LayerKindButton>& LayerKindButtons();
// The gallery icon of a kind id (7 for any id without a button).
int LayerKindIcon(int kind);

// The gallery's icons in its image list (bitmap 151, 16 x 16, white left
// out) and its marks in the state list (bitmap 157, red left out).
enum LayerGalleryImage : int {
  kImageLayer = 0,
  kImagePrinted = 1,
  kImageVisible = 4,
  kImageEditable = 5,
  kImageNotPrinted = 6,
  kImageNone = 7,
  kImageHidden = 9,
  kImageLocked = 10,
  kStateOtherLayer = 1,
  kStateCurrentLayer = 2,
};
inline constexpr UINT kLayerIconsBitmap = 151;
inline constexpr UINT kLayerMarksBitmap = 157;

// Line width for new entities (206): one scaled length.
class CLineWidthForm : public CVelderForm {
 public:
  enum : int { IDC_WIDTH = 1143 };
  using CVelderForm::CVelderForm;
  void DoDataExchange(CDataExchange* pDX) override;
  double m_dWidth = 0.0;
};

// Line type for new entities (207): the index into the drawing's list.
class CLineTypeForm : public CVelderForm {
 public:
  enum : int { IDC_LINE_TYPE = 1201 };
  CLineTypeForm(CDialogItems& items, CVelderDoc* doc) : CVelderForm(items), m_pDoc(doc) {}
  void OnInitDialog() override;
  bool OnCommand(UINT id, UINT code) override;
  CVelderDoc* m_pDoc;
  int m_nIndex = 0;
};

// The drawing's "Typ linii" and "Grubość linii" commands after OK.
void SetCurrentLineType(CVelderDoc& doc, int index);
double GetCurrentLineWidth(const CVelderDoc& doc);
void SetCurrentLineWidth(CVelderDoc& doc, double width);

// Fills a combo with the drawing's line-type names in list order (the item
// index is the line type's index) and selects the index.
void FillLineTypeCombo(CDialogItems& items, int nIDC, const CVelderDoc& doc, int index);

// Properties of one layer (231).
class CLayerPropertiesForm : public CVelderForm {
 public:
  enum : int {
    IDC_NAME = 1143,
    IDC_LINE_TYPE = 1193,
    IDC_WIDTH = 1197,
    IDC_COLOUR = 1179,
    IDC_USE_WIDTH = 1198,
    IDC_USE_LINE_TYPE = 1194,
    IDC_VISIBLE = 1196,
    IDC_LOCKED = 1192,
    IDC_PRINTABLE = 1191,
  };
  CLayerPropertiesForm(CDialogItems& items, CVelderDoc* doc, CVelderLayer* layer);

  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitDialog() override;
  bool OnCommand(UINT id, UINT code) override;
  bool OnOK() override;

  // Asked by "Zmień kolor": true with the chosen colour.
  std::function<bool(COLORREF&)> m_chooseColour;

  CVelderDoc* m_pDoc;
  CVelderLayer* m_pLayer;
  CString m_strName;
  int m_nLineType = 0;
  double m_dWidth = 0.0;
  COLORREF m_crColour = 0;
  int m_bUseWidth = 0;
  int m_bUseLineType = 0;
  int m_bVisible = 0;
  int m_bLocked = 0;
  int m_bPrintable = 0;
  int m_nKind = 0;
};

// Show or hide (318): 1 show this, 3 hide this, 2 show the others and hide
// this, 4 hide the others and show this.
class CShowLayerForm : public CVelderForm {
 public:
  enum : int { IDC_SHOW = 1295, IDC_HIDE = 1306, IDC_SHOW_OTHERS = 1308, IDC_HIDE_OTHERS = 1309 };
  CShowLayerForm(CDialogItems& items, const CVelderLayer* layer);
  void OnInitDialog() override;
  bool OnOK() override;
  const CVelderLayer* m_pLayer;
  int m_nChoice = 0;
};
// Applies a show/hide choice to the drawing's layers.
void ApplyShowChoice(CVelderDoc& doc, CVelderLayer* layer, int choice);

// The delete question (229): "Tak" (IDOK, ends with IDYES), "Nie" (ends
// with IDNO), "Anuluj" (IDCANCEL).
class CLayerDeleteForm : public CVelderForm {
 public:
  enum : int { IDC_TEXT = 1143, IDC_REPLACEMENT = 1076, IDC_NO = 7 };
  CLayerDeleteForm(CDialogItems& items, CVelderDoc* doc, CVelderLayer* layer);
  void OnInitDialog() override;
  bool OnCommand(UINT id, UINT code) override;
  bool OnOK() override;
  CVelderDoc* m_pDoc;
  CVelderLayer* m_pLayer;
  CVelderLayer* m_pReplacement = nullptr;
};
// The drawing's layers in list order into a combo (names), the current one
// selected.
void FillLayerCombo(CDialogItems& items, int nIDC, const CVelderDoc& doc);

// The name of a new layer (205, layer mode).
class CNewItemNameForm : public CVelderForm {
 public:
  enum : int { IDC_NAME = 1143 };
  CNewItemNameForm(CDialogItems& items, const CVelderDoc* doc) : CVelderForm(items), m_pDoc(doc) {}
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnOK() override;
  const CVelderDoc* m_pDoc;
  CString m_strName;
};

// What the gallery asks its dialogs; a window supplies them, a test fakes
// them.
class ILayerGalleryPrompts {
 public:
  // The properties dialog; true after OK.
  virtual bool EditLayer(CVelderLayer* layer) = 0;
  // The colour dialog; true with the chosen colour.
  virtual bool ChooseColour(COLORREF& colour) = 0;
  // The show/hide dialog: the choice 1-4, 0 when cancelled.
  virtual int ChooseShowHide(CVelderLayer* layer) = 0;
  // The delete dialog: IDYES with the replacement, IDNO or IDCANCEL.
  virtual int ConfirmDelete(CVelderLayer* layer, CVelderLayer*& replacement) = 0;
  // The new-name dialog, proposing the name; true after OK.
  virtual bool AskNewName(CString& name) = 0;

 protected:
  ~ILayerGalleryPrompts() = default;
};

// The layer gallery's rules over the drawing. Rows are the drawing's
// layers in list order.
class CLayerGalleryModel {
 public:
  enum Column : int {
    kColName,
    kColColour,
    kColVisible,
    kColLocked,
    kColWidth,
    kColLineType,
    kColAuto,
    kColPrint,
    kColumnCount,
  };
  static constexpr int kClickStateImage = -1;

  CLayerGalleryModel(CVelderDoc& doc, ILayerGalleryPrompts& prompts);

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  CVelderLayer* GetLayer(int row) const;
  static UINT ColumnTitle(int column);
  // A cell's text.
  CString CellText(int row, int column) const;
  // The icon a cell shows from the gallery's image list (bitmap 151), -1
  // where the cell shows its text, colour or line-type sample instead.
  int CellIcon(int row, int column) const;
  bool IsCurrent(int row) const;

  // A click on a cell (column kClickStateImage: left of the row's icon).
  void ClickCell(int row, int column);
  // The end of the in-place edit of a width: the text in display units.
  void EndWidthEdit(int row, const char* text);
  // A click on a heading with the selected rows (none: all rows).
  void ClickHeading(int column, const std::vector<int>& selected);
  // "Nowy": the new row's index, -1 when none was made.
  int NewLayer();
  // "Usuń" over the selected rows in order.
  void DeleteLayers(const std::vector<int>& selected);
  // Closing: with OK the automatic-layer setting is stored; when anything
  // changed the current colour (-1 by layer) is stored, the drawing marked
  // modified and redrawn.
  void Close(bool ok, int autoLayers, int colour);

  bool IsChanged() const { return m_bChanged; }

 private:
  void Refill();
  void Changed() { m_bChanged = true; }

  CVelderDoc& m_doc;
  ILayerGalleryPrompts& m_prompts;
  std::vector<CVelderLayer*> m_rows;
  bool m_bChanged = false;
};

// Moves every entity of the drawing on the layer onto the replacement,
// takes the layer out of the list and deletes it. The replacement becomes
// current when the layer was.
void DeleteLayer(CVelderDoc& doc, CVelderLayer* layer, CVelderLayer* replacement);

}  // namespace velder
