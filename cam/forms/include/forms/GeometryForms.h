// The geometry dialogs as forms: the geometry manager (229, a list of the
// document's machining geometries with in-place editing, visibility and
// commands), a geometry's parameters (230), the visibility of a choice of
// geometries (231), the choice of a contour or profile to open (232); and
// the cycle-time table (207), one row per executed operation.
//
// The geometries come from the document's operation services
// (operations/OperationDocument.h); the rows of the lists are reached
// through CFormListRows, so the logic runs in a window and headless alike.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/DialogItems.h"
#include "core/Types.h"
#include "forms/CycleTimeForms.h"
#include "forms/WorkGroupForms.h"

class CNC_Data;

enum : UINT {
  IDD_GEOMETRY = 229,
  IDD_GEOMETRY_EDIT = 230,
  IDD_GEOMETRY_STATUS = 231,
  IDD_GEOM_OPEN = 232,
  IDC_GEOMETRY_LIST = 1066,
  IDC_CYCLE_TIME_LIST = 1066,
  IDC_CYCLE_TIME_PRINT = 1008,

  IDS_GEO_NAME_COLUMN = 34005,     // "Nazwa"
  IDS_GEO_GROUP_COLUMN = 34006,    // "Grupa"
  IDS_GEO_OFFSET_COLUMN = 34010,   // "Fixture offset"
  IDS_GEO_SURFACE_COLUMN = 34035,  // "WorkSurface"
  IDS_GEO_DEPTH_COLUMN = 34036,    // "Głębokość"
  IDS_GEO_NOT_APPLICABLE = 34037,  // "N/A"
  IDS_GEO_NOTHING_SELECTED = 33491,
  IDS_GEO_CANNOT_REVERSE = 33536,
  IDS_GEO_NAME_IN_USE = 33719,
  IDS_GEO_CHANGE = 34445,          // "OK to change parameters for : "%1""
  IDS_GEO_DUPLICATES = 34446,
  IDS_GEO_DELETE = 34454,          // "Ok to delete : "%1""
};

// ---- fields ---------------------------------------------------------------------

// The manager works on the document itself; it tells its caller whether
// the list of geometries changed (names, kinds, visibility, deletions), so
// that the views holding rows for them rebuild them.
struct CGeometryDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_GEOMETRY;
  CGeometryDlgFields() : CNcDialogFields(kDialogId) {}
  bool bListChanged = false;
};

// One geometry's parameters; kind 1 contour, 2 profile, 3 pattern (0: none
// of them, the geometry keeps its kind).
struct CGeometryEditDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_GEOMETRY_EDIT;
  CGeometryEditDlgFields() : CNcDialogFields(kDialogId) {}
  CString strName;
  int bVisible = 1;
  int nGroup = 0;
  int bReverse = 0;
  double dWorkSurface = 0.0;
  double dDepth = 0.0;
  int bMirror = 0;
  int nKind = 1;
  // Set by any change the user makes in the dialog.
  int bModified = 0;
};

// Which geometries get which visibility: mode 1 the selected rows, 2
// contours, 3 profiles, 4 patterns and grids, 5 the group, 6 all;
// visibility 0 hide, 1 show, 2 leave as they are.
struct CGeometryStatusDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_GEOMETRY_STATUS;
  CGeometryStatusDlgFields() : CNcDialogFields(kDialogId) {}
  int nGroup = 0;
  int nVisible = 2;
  int nMode = 6;
};

// The contour or profile to work with, by name.
struct CGeomOpenDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_GEOM_OPEN;
  CGeomOpenDlgFields() : CNcDialogFields(kDialogId) {}
  CString strName;
};

// ---- deleting selected rows -----------------------------------------------------

// The questions of a delete of the selected rows, asked from the last row
// up with the row's name in the message: one selected row in a Yes / No
// box (No the default), several in the Yes / No / Yes to all dialog; after
// Yes to all the further rows are deleted without asking.
class CDeleteQuestions {
 public:
  CDeleteQuestions(CNcDocument* pDoc, UINT nQuestion, size_t nSelected)
      : m_pDoc(pDoc), m_nQuestion(nQuestion), m_bSeveral(nSelected > 1) {}
  // Whether the row of that name is to be deleted.
  bool Ask(const char* name);

 private:
  CNcDocument* m_pDoc;
  UINT m_nQuestion;
  bool m_bSeveral;
  bool m_bAll = false;
};

// ---- the manager ----------------------------------------------------------------

// The kind icon of a geometry in the manager's list: 0 pattern, 1 contour,
// 2 profile, 3 grid, 5 any other kind.
int GetGeometryKindImage(int type);

class CGeometryForm : public CListForm {
 public:
  CGeometryForm(CDialogItems& items, CGeometryDlgFields& f, CNcDocument* pDoc) : CListForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  // NM_DBLCLK of the list modifies the row (value; -1: the focused row).
  BOOL OnNotify(UINT id, int code, int value) override;

  // The rows again from the document's list.
  void FillList();
  // The row rewritten from its geometry.
  void RefreshRow(int row);
  // A click on the row's state icon: the geometry is shown or hidden.
  void ToggleVisibility(int row);
  // The end of an in-place edit of a cell.
  void OnEndCellEdit(int row, int column, const char* text);
  void OnColumnClick(int column);
  // The buttons.
  void OnModify();
  void ModifyRows(const std::vector<int>& rows);
  void OnStatus();
  void OnRemoveDuplicates();
  void OnDelete();
  void OnEdit();

  CGeometry* GeometryOfRow(int row);

 private:
  CNcOperationDocument* Doc() const;
  // Modified document, views told, the caller's rows to be rebuilt.
  void Changed();
  bool HasDuplicateNames();
  CGeometryDlgFields& m_f;
};

// ---- the cycle-time table -------------------------------------------------------

// The icon of an executed operation in the cycle-time table (the operation
// list's icon for the kinds the table knows, -1 for the others).
int GetCycleTimeImage(CNC_Data& operation, int machineType);

class CCycleTimeForm : public CListForm {
 public:
  CCycleTimeForm(CDialogItems& items, CCycleTimeDlgFields& f, CNcDocument* pDoc) : CListForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override;
  // The rows from the records; the running total of their times.
  void FillList();
  double GetTotal() const { return m_dTotal; }

 private:
  CCycleTimeDlgFields& m_f;
  double m_dTotal = 0.0;
};

// Registers the templates, forms and texts of these dialogs (once).
void RegisterGeometryForms();
std::vector<DlgTemplate> GeometryTemplates();
