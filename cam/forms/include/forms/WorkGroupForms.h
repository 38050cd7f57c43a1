// The work-group dialogs as forms: the list of the document's work groups
// (339) with add, edit, delete and release of members, the definition of
// one group and its member geometries (338), the fixture-offset
// operation's dialog (259) and the local origin of an exchange-file import
// (249).
//
// The rows of a list control are reached through CFormListRows: the window
// hands its list control over, and headless the form keeps them in memory
// (CFormListRowMemory). The work groups, geometries and set-up lists come
// from the document's operation services (operations/OperationDocument.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "forms/NcForm.h"
#include "quadrel/C3dPoint.h"

class CGeometry;
class CNcOperationDocument;
class CWorkGroup;

enum : UINT {
  IDD_LOCAL_ORIGIN = 249,
  IDD_FIXTURE_OFFSET = 259,
  IDD_WORK_GROUP_EDIT = 338,
  IDD_WORK_GROUPS = 339,
  IDC_WORK_GROUP_LIST = 1066,
  IDB_WORK_GROUP_IMAGES = 155,  // the rows' small images, 16 pixels wide
  IDB_WORK_GROUP_STATES = 172,  // the rows' state images: 1 empty, 2 with members
  IDS_WG_NAME_COLUMN = 34005,   // "Nazwa"
  IDS_WG_OFFSET_COLUMN = 34010, // "Fixture offset"
  IDS_WG_MEMBERS_COLUMN = 34031,
  IDS_WG_NEW_NAME = 34032,      // "NowaGrupa_%1"
  IDS_WG_NOTHING_SELECTED = 33491,
  IDS_WG_CHANGE = 34445,        // "OK to change parameters for : "%1""
  IDS_WG_DELETE = 34454,        // "Ok to delete : "%1""
  IDS_WG_REGISTER_ZERO = 33620,
  IDS_WG_ASSIGN_NO_REGISTER = 33621,
  IDS_WG_DOUBLE_CLICK = 33877,  // the prompt while the list is open
};

// "Define Work Group": the group's name, register and origin, taken by the
// caller after OK; the membership changes are made by the dialog's own OK.
struct CWorkGroupEditDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_WORK_GROUP_EDIT;
  CWorkGroupEditDlgFields() : CNcDialogFields(kDialogId) {}
  CString strName;
  int nId = 0;
  C3dPoint ptOrigin;
  int bAdjust = 0;          // "Adjust Group members XY position"
  BOOL bHasMembers = FALSE;  // set by OK: the group kept members
};

// The local origin of an imported exchange file: what is imported (shown
// only), the offset of its origin, and the pick flag set by the button
// that ends the dialog with 4.
struct CLocalOriginDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_LOCAL_ORIGIN;
  CLocalOriginDlgFields() : CNcDialogFields(kDialogId) {}
  CString strName;
  double x = 0.0, y = 0.0, z = 0.0;
  BOOL bPick = FALSE;
};

// The rows of a report list: columns, rows of cells with an image, a state
// image and a number of the form's, a selection and a focused row.
class CFormListRows {
 public:
  virtual ~CFormListRows() = default;
  // The list's window width, which the columns are shared out of.
  virtual int GetListWidth() const = 0;
  virtual void AddExtendedStyle(DWORD style) = 0;
  // format: 0 left aligned, 1 right aligned.
  virtual void InsertColumn(int column, const char* heading, int width, int format = 0) = 0;
  virtual int GetColumnWidth(int column) const = 0;
  // Column 0 cannot be edited in place; the in-place editor of a column
  // takes only these characters. Nothing for a list without an editor.
  virtual void SetReadOnlyColumn(int /*column*/) {}
  virtual void SetValidChars(int /*column*/, const char* /*chars*/) {}

  virtual int GetRowCount() const = 0;
  // A row with the text in column 0 at the index; the new row's index.
  virtual int InsertRow(int row, const char* text) = 0;
  virtual void DeleteRow(int row) = 0;
  virtual void DeleteAllRows() = 0;
  virtual void SetCell(int row, int column, const char* text) = 0;
  virtual CString GetCell(int row, int column) const = 0;
  virtual void SetRowImages(int row, int image, int stateImage) = 0;
  virtual int GetRowImage(int row) const = 0;
  virtual int GetRowStateImage(int row) const = 0;
  virtual void SetRowData(int row, uintptr_t data) = 0;
  virtual uintptr_t GetRowData(int row) const = 0;
  virtual bool IsRowSelected(int row) const = 0;
  virtual void SelectRow(int row, bool select) = 0;
  virtual void FocusRow(int row) = 0;
  // -1 when no row has the focus.
  virtual int GetFocusRow() const = 0;

  // The selected rows, top to bottom.
  std::vector<int> GetSelectedRows() const;
};

// The rows kept in memory, in a list of the given width.
class CFormListRowMemory : public CFormListRows {
 public:
  explicit CFormListRowMemory(int width = 420) : m_nWidth(width) {}
  int GetListWidth() const override { return m_nWidth; }
  void AddExtendedStyle(DWORD style) override { m_dwExStyle |= style; }
  DWORD GetExtendedStyle() const { return m_dwExStyle; }
  void InsertColumn(int column, const char* heading, int width, int format = 0) override;
  int GetColumnFormat(int column) const;
  int GetColumnWidth(int column) const override;
  CString GetColumnHeading(int column) const;
  void SetReadOnlyColumn(int column) override { m_nReadOnly = column; }
  int GetReadOnlyColumn() const { return m_nReadOnly; }
  void SetValidChars(int column, const char* chars) override;
  CString GetValidChars(int column) const;

  int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
  int InsertRow(int row, const char* text) override;
  void DeleteRow(int row) override;
  void DeleteAllRows() override { m_rows.clear(); }
  void SetCell(int row, int column, const char* text) override;
  CString GetCell(int row, int column) const override;
  void SetRowImages(int row, int image, int stateImage) override;
  int GetRowImage(int row) const override { return Has(row) ? m_rows[row].image : -1; }
  int GetRowStateImage(int row) const override { return Has(row) ? m_rows[row].state : -1; }
  void SetRowData(int row, uintptr_t data) override;
  uintptr_t GetRowData(int row) const override { return Has(row) ? m_rows[row].data : 0; }
  bool IsRowSelected(int row) const override { return Has(row) && m_rows[row].selected; }
  void SelectRow(int row, bool select) override;
  void FocusRow(int row) override { m_nFocus = row; }
  int GetFocusRow() const override { return m_nFocus; }

 private:
  struct Column {
    CString heading;
    int width = 0;
    CString chars;
    int format = 0;
  };
  struct Row {
    std::vector<CString> cells;
    int image = 0;
    int state = 0;
    uintptr_t data = 0;
    bool selected = false;
  };
  bool Has(int row) const { return row >= 0 && row < GetRowCount(); }
  int m_nWidth;
  DWORD m_dwExStyle = 0;
  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
  int m_nReadOnly = -1;
  int m_nFocus = -1;
};

// A form with one report list: the window gives its control, headless the
// rows stay in memory.
class CListForm : public CNcForm {
 public:
  using CNcForm::CNcForm;
  // Null goes back to the rows in memory.
  void SetRows(CFormListRows* rows) { m_pRows = rows ? rows : &m_memory; }
  CFormListRows& Rows() { return *m_pRows; }
  CFormListRowMemory& MemoryRows() { return m_memory; }

 private:
  CFormListRowMemory m_memory;
  CFormListRows* m_pRows = &m_memory;
};

// A geometry of the document with the work group it had when the edit
// dialog opened (the dialog owns the pair, not the geometry).
struct CTempData {
  CGeometry* pGeometry = nullptr;
  int nGroup = 0;
};

// "Work groups / fixture offsets": it works on the document alone, so any
// fields of its dialog id run it.
class CWorkGroupForm : public CListForm {
 public:
  using CListForm::CListForm;

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  // A double click on a row edits its group.
  BOOL OnNotify(UINT id, int code, int value) override;

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnRemoveMembers();
  // Edits the group of the row; false when it was not stored (Cancel or
  // No).
  bool EditRow(int row);
  // Rebuilds the rows from the document's work groups.
  void FillList();

 private:
  CNcOperationDocument* Doc() const;
  CWorkGroup* GroupOfRow(int row);
};

// Registers the templates, forms and texts of the four dialogs (once).
void RegisterWorkGroupForms();
