// The digitise dialogs as forms: the operation's dialog (219) with its Copy
// and Edit-sequence buttons, the copy of another sequence (213), the
// sequence editor with its list of points and its own clipboard (215), one
// point (216), one value for a column (218), and the two small dialogs the
// digitising view asks while it adds a drilling point (214) or a Z move
// (217).
//
// The sequence editor's list is reached through CDigitiseRows: the window
// hands its list control over, and headless the form keeps the rows in
// memory (CDigitiseRowList).
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "forms/NcForm.h"
#include "operations/Digitise.h"

enum : UINT {
  IDD_DIGITISE_COPY = 213,
  IDD_DIGITISE_DRILL = 214,
  IDD_DIGITISE_EDIT = 215,
  IDD_DIGITISE_POINT = 216,
  IDD_DIGITISE_ZMOVE = 217,
  IDD_DIGITISE_COLUMN = 218,
  IDD_DIGITISE = 219,
  IDC_DIGITISE_LIST = 1066,
  IDB_DIGITISE_IMAGES = 157,  // the list's small images, 16 pixels wide
  IDS_DIGITISE_NAME_IN_USE = 33585,
  IDS_DIGITISE_ONTO_ITSELF = 33586,
  IDS_DIGITISE_REPLACE = 34451,
  IDS_DIGITISE_NOTHING_SELECTED = 33491,
  IDS_DIGITISE_TOO_MANY_SELECTED = 33493,
  IDS_DIGITISE_DELETE_SELECTED = 34450,
  IDS_DIGITISE_PASTE_BEFORE = 34449,
  IDS_DIGITISE_COLUMN_ACTION = 34020,  // then X, Y, Z and pecks, 34021 to 34024
  IDS_DIGITISE_MOVE_WORD = 34025,
  IDS_DIGITISE_DRILL_WORD = 34026,
  IDS_DIGITISE_UNKNOWN_WORD = 34039,
};

// "Kopiuj sekwencję digitalizacji": the source name and the options.
struct CDigitiseCopyFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DIGITISE_COPY;
  CDigitiseCopyFields() : CNcDialogFields(kDialogId) {}
  CString source;
  int mirrorX = 0, mirrorY = 0, reverse = 0;
};

// "Edycja danych digitalizacji": the working copy of the operation, copied
// back by the caller after OK.
struct CDigitiseEditFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DIGITISE_EDIT;
  CDigitiseEditFields() : CNcDialogFields(kDialogId) {}
  CNC_Digitise operation;
};

// "Nowy punkt": kind 2 milling, 1 drilling (the caller sets it).
struct CDigitisePointFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DIGITISE_POINT;
  CDigitisePointFields() : CNcDialogFields(kDialogId) {}
  double x = 0.0, y = 0.0, z = 0.0;
  int pecks = 0;
  int kind = 0;
};

// "Wprowadź nową wartość".
struct CDigitiseColumnFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DIGITISE_COLUMN;
  CDigitiseColumnFields() : CNcDialogFields(kDialogId) {}
  double value = 0.0;
};

// "Polecenie wiercenie".
struct CDigitiseDrillFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DIGITISE_DRILL;
  CDigitiseDrillFields() : CNcDialogFields(kDialogId) {}
  double depth = 0.0;
  int pecks = 0;
  int peckDrilling = 0;
};

// "Digitalizacja ruchu osi Z": mode 1 up to the clear plane, 2 up to the
// feed change plane, 8 down to the value below the work surface.
struct CDigitiseZMoveFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DIGITISE_ZMOVE;
  CDigitiseZMoveFields() : CNcDialogFields(kDialogId) {}
  double value = 0.0;
  int threeAxis = 0;
  int mode = 0;
};

// The rows of the sequence editor's list: five columns (action, X, Y, Z,
// pecks), an image, a selection and a focused row.
class CDigitiseRows {
 public:
  virtual ~CDigitiseRows() = default;
  virtual int GetRowCount() const = 0;
  // An empty row at the index.
  virtual void InsertRow(int row) = 0;
  virtual void DeleteRow(int row) = 0;
  virtual void DeleteAllRows() = 0;
  virtual void SetCell(int row, int column, const char* text) = 0;
  virtual CString GetCell(int row, int column) const = 0;
  virtual void SetRowImage(int row, int image) = 0;
  virtual int GetRowImage(int row) const = 0;
  virtual bool IsRowSelected(int row) const = 0;
  virtual void SelectRow(int row, bool select) = 0;
  // -1 when no row has the focus.
  virtual int GetFocusRow() const = 0;
  virtual void SetFocusRow(int row) = 0;

  int GetSelectedCount() const;
};

// The rows kept in memory.
class CDigitiseRowList : public CDigitiseRows {
 public:
  int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
  void InsertRow(int row) override;
  void DeleteRow(int row) override;
  void DeleteAllRows() override;
  void SetCell(int row, int column, const char* text) override;
  CString GetCell(int row, int column) const override;
  void SetRowImage(int row, int image) override;
  int GetRowImage(int row) const override;
  bool IsRowSelected(int row) const override;
  void SelectRow(int row, bool select) override;
  int GetFocusRow() const override { return m_nFocus; }
  void SetFocusRow(int row) override { m_nFocus = row; }

 private:
  struct Row {
    CString cells[5];
    int image = 0;
    bool selected = false;
  };
  bool Has(int row) const { return row >= 0 && row < GetRowCount(); }
  std::vector<Row> m_rows;
  int m_nFocus = -1;
};

// The image of a point's row: 4 drilling, 2 move, 44 any other kind.
int GetDigPointImage(int kind);

class CDigitiseEditForm : public CNcForm {
 public:
  CDigitiseEditForm(CDialogItems& items, CDigitiseEditFields& fields, CNcDocument* pDoc);

  // The list to work on; null goes back to the rows in memory.
  void SetRows(CDigitiseRows* rows) { m_pRows = rows ? rows : &m_memory; }
  CDigitiseRows& Rows() { return *m_pRows; }
  CNC_Digitise& Operation() { return m_f.operation; }
  const std::vector<std::unique_ptr<CDigPoint>>& Clipboard() const { return m_clipboard; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;

  void OnCut();
  void OnCopy();
  void OnPaste();
  void OnAdd();
  // A double click on a cell: column 0 opens the point's dialog.
  void OnDblClick(int row, int column);
  // The in-place edit of a cell ended with the text.
  void OnEndCellEdit(int row, int column, const char* text);
  // A click on a column's header: columns 1 to 3 set one value.
  void OnColumnClick(int column);
  // Writes the point's cells and image into the row.
  void SetRow(int row, const CDigPoint& point);

 private:
  void RewriteRows();
  CDigPoint* PointAt(int row);
  CDigitiseEditFields& m_f;
  CDigitiseRowList m_memory;
  CDigitiseRows* m_pRows = &m_memory;
  std::vector<std::unique_ptr<CDigPoint>> m_clipboard;
};

// Registers the seven templates, their forms and their texts (once).
void RegisterDigitiseForms();
