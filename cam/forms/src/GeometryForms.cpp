// The geometry manager with its parameter and visibility dialogs, the
// choice of a geometry to open, and the cycle-time table.
#include "forms/GeometryForms.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/JobForms.h"
#include "forms/NumberFields.h"
#include "forms/OperationImages.h"
#include "model/CycleTime.h"
#include "model/NcData.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"
#include "TemplateParts.h"

namespace {

constexpr DWORD kListExStyles = 0x829;  // grid lines, track select, full-row select, underline-hot
constexpr int kStateHidden = 1;
constexpr int kStateVisible = 2;
constexpr int kMaxListGroup = 255;
constexpr int kMaxGroup = 9999;
constexpr int kRightAligned = 1;
constexpr int kTimeColumnWidth = 120;

// The kind radio buttons of the parameter dialog, first to last.
constexpr int kKindRadios[] = {1075, 1083, 1084};
// The mode radio buttons of the visibility dialog.
constexpr int kModeRadios[] = {1075, 1083, 1084, 1085, 1086, 1087};

CString Formatted(UINT id, const char* insert) {
  CString text;
  AfxFormatString1(text, id, insert);
  return text;
}

bool IsSurfaceColumn(int column) { return column == 2 || column == 3; }

}  // namespace

int GetGeometryKindImage(int type) {
  switch (type) {
    case CGeometry::kPattern: return 0;
    case CGeometry::kContour: return 1;
    case CGeometry::kProfile: return 2;
    case CGeometry::kGrid: return 3;
    default: return 5;
  }
}

// ---------------------------------------------------------------------------
// Deleting selected rows

bool CDeleteQuestions::Ask(const char* name) {
  if (m_bAll) return true;
  if (!m_bSeveral) return AskQuestionArg(m_nQuestion, name, MB_YESNO | MB_DEFBUTTON2) == IDYES;
  CYesNoAllDlgFields ask;
  ask.strMessage = Formatted(m_nQuestion, name);
  const int answer = RunNcDialog(m_pDoc, ask);
  m_bAll = answer == ID_YES_TO_ALL;
  return m_bAll || answer == IDYES;
}

// ---------------------------------------------------------------------------
// The manager (229)

CNcOperationDocument* CGeometryForm::Doc() const { return GetNcOperationDocument(GetDocument()); }

CGeometry* CGeometryForm::GeometryOfRow(int row) {
  CNcOperationDocument* doc = Doc();
  if (!doc || row < 0 || row >= Rows().GetRowCount()) return nullptr;
  const int index = static_cast<int>(Rows().GetRowData(row));
  return index >= 0 && index < doc->GetGeometryCount() ? doc->GetGeometryAt(index) : nullptr;
}

void CGeometryForm::Changed() {
  if (CNcOperationDocument* doc = Doc()) {
    doc->SetModifiedFlag(true);
    doc->UpdateViews(0);
  }
  m_f.bListChanged = true;
}

BOOL CGeometryForm::OnInitDialog() {
  CFormListRows& rows = Rows();
  rows.AddExtendedStyle(kListExStyles);
  const int w = rows.GetListWidth();
  const int narrow = w / 7;
  rows.InsertColumn(0, LoadResString(IDS_GEO_NAME_COLUMN).GetString(), w - 20 - 4 * narrow);
  rows.InsertColumn(1, LoadResString(IDS_GEO_GROUP_COLUMN).GetString(), narrow);
  rows.InsertColumn(2, LoadResString(IDS_GEO_SURFACE_COLUMN).GetString(), narrow, kRightAligned);
  rows.InsertColumn(3, LoadResString(IDS_GEO_DEPTH_COLUMN).GetString(), narrow, kRightAligned);
  rows.InsertColumn(4, LoadResString(IDS_GEO_OFFSET_COLUMN).GetString(), narrow);
  rows.SetReadOnlyColumn(4);
  FillList();
  EnableDlgItem(Items(), 1016, HasDuplicateNames());
  return CNcForm::OnInitDialog();
}

bool CGeometryForm::HasDuplicateNames() {
  CNcOperationDocument* doc = Doc();
  if (!doc) return false;
  for (int i = 0; i < doc->GetGeometryCount(); ++i)
    for (int j = i + 1; j < doc->GetGeometryCount(); ++j)
      if (doc->GetGeometryAt(i)->m_strName.CompareNoCase(doc->GetGeometryAt(j)->m_strName.GetString()) == 0) return true;
  return false;
}

void CGeometryForm::FillList() {
  CFormListRows& rows = Rows();
  rows.DeleteAllRows();
  CNcOperationDocument* doc = Doc();
  if (!doc) return;
  for (int i = 0; i < doc->GetGeometryCount(); ++i) {
    if (!doc->GetGeometryAt(i)) continue;
    const int row = rows.InsertRow(rows.GetRowCount(), "");
    rows.SetRowData(row, static_cast<uintptr_t>(i));
    RefreshRow(row);
  }
}

void CGeometryForm::RefreshRow(int row) {
  const CGeometry* g = GeometryOfRow(row);
  if (!g) return;
  CFormListRows& rows = Rows();
  rows.SetCell(row, 0, g->m_strName.GetString());
  rows.SetRowImages(row, GetGeometryKindImage(g->m_nType), g->IsVisible() ? kStateVisible : kStateHidden);
  rows.SetCell(row, 1, CString::Formatted("%d", g->m_nGroup).GetString());
  const bool profile = g->m_nType == CGeometry::kProfile;
  const CString na = LoadResString(IDS_GEO_NOT_APPLICABLE);
  rows.SetCell(row, 2, profile ? na.GetString() : FormatLength(g->m_dWorkSurface).GetString());
  rows.SetCell(row, 3, profile ? na.GetString() : FormatLength(g->m_dDepth).GetString());
  rows.SetCell(row, 4, CString::Formatted("%d", g->m_nFixtureOffset).GetString());
}

BOOL CGeometryForm::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED) {
    switch (id) {
      case 1018: OnModify(); return TRUE;
      case 1008: OnStatus(); return TRUE;
      case 1017: OnDelete(); return TRUE;
      case 1019: OnEdit(); return TRUE;
      case 1016: OnRemoveDuplicates(); return TRUE;
      default: break;
    }
  }
  return CNcForm::OnCommand(id, code);
}

BOOL CGeometryForm::OnNotify(UINT id, int code, int value) {
  if (id != IDC_GEOMETRY_LIST || code != NM_DBLCLK) return FALSE;
  const int row = value >= 0 ? value : Rows().GetFocusRow();
  if (GeometryOfRow(row)) ModifyRows({row});
  return TRUE;
}

void CGeometryForm::ToggleVisibility(int row) {
  CGeometry* g = GeometryOfRow(row);
  if (!g) return;
  g->SetVisible(!g->IsVisible());
  Rows().SetRowImages(row, GetGeometryKindImage(g->m_nType), g->IsVisible() ? kStateVisible : kStateHidden);
  Changed();
}

void CGeometryForm::OnEndCellEdit(int row, int column, const char* text) {
  CGeometry* g = GeometryOfRow(row);
  CNcOperationDocument* doc = Doc();
  if (!g || !doc || !text) return;
  switch (column) {
    case 0: {
      for (int i = 0; i < doc->GetGeometryCount(); ++i) {
        const CGeometry* other = doc->GetGeometryAt(i);
        if (other && other != g && other->m_strName.CompareNoCase(text) == 0) {
          ShowErrorMessage(IDS_GEO_NAME_IN_USE);
          RefreshRow(row);
          return;
        }
      }
      g->m_strName = text;
      break;
    }
    case 1: {
      const int group = textnum::ToInt(text);
      if (group > kMaxListGroup) {
        RefreshRow(row);
        return;
      }
      g->m_nGroup = group;
      break;
    }
    case 2:
    case 3:
      if (g->m_nType == CGeometry::kProfile) {
        RefreshRow(row);
        return;
      }
      (column == 2 ? g->m_dWorkSurface : g->m_dDepth) = ParseLengthText(text);
      break;
    default: return;
  }
  RefreshRow(row);
  Changed();
}

void CGeometryForm::OnColumnClick(int column) {
  CNcOperationDocument* doc = Doc();
  if (!doc || Rows().GetRowCount() == 0) return;
  if (column == 0) {
    CShowHideGeometryFields f;
    f.nGroup = -1;
    if (RunNcDialog(GetDocument(), f) != NC_DIALOG_OK || !f.bOnlyGroup) return;
    for (int i = 0; i < doc->GetGeometryCount(); ++i)
      if (CGeometry* g = doc->GetGeometryAt(i)) g->SetVisible(f.nGroup == -1 || g->m_nGroup == f.nGroup);
    FillList();
    Changed();
  } else if (column == 1) {
    if (AfxMessageBox("Set all geometry to Group 0", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return;
    bool any = false;
    for (int i = 0; i < doc->GetGeometryCount(); ++i) {
      CGeometry* g = doc->GetGeometryAt(i);
      if (!g || g->m_nGroup == 0) continue;
      g->m_nGroup = 0;
      any = true;
    }
    if (!any) return;
    FillList();
    Changed();
  } else if (IsSurfaceColumn(column)) {
    const bool surface = column == 2;
    CZplaneDlgFields f;
    f.strPrompt = LoadResString(surface ? IDS_ZPLANE_SURFACE : IDS_ZPLANE_DEPTH);
    if (const CGeometry* first = GeometryOfRow(0)) f.dValue = surface ? first->m_dWorkSurface : first->m_dDepth;
    std::vector<int> rows = Rows().GetSelectedRows();
    f.nScope = rows.empty() ? 0 : 1;
    if (RunNcDialog(GetDocument(), f) != NC_DIALOG_OK) return;
    if (rows.empty())
      for (int row = 0; row < Rows().GetRowCount(); ++row) rows.push_back(row);
    for (int row : rows) {
      CGeometry* g = GeometryOfRow(row);
      if (!g || g->m_nType == CGeometry::kProfile) continue;
      (surface ? g->m_dWorkSurface : g->m_dDepth) = f.dValue;
      RefreshRow(row);
    }
    Changed();
  }
}

void CGeometryForm::OnModify() {
  const std::vector<int> rows = Rows().GetSelectedRows();
  if (rows.empty()) {
    ShowErrorMessage(IDS_GEO_NOTHING_SELECTED);
    return;
  }
  ModifyRows(rows);
}

void CGeometryForm::ModifyRows(const std::vector<int>& rows) {
  for (int row : rows) {
    CGeometry* g = GeometryOfRow(row);
    if (!g) continue;
    CGeometryEditDlgFields f;
    const int type = g->m_nType;
    f.nKind = type == CGeometry::kPattern || type == CGeometry::kGrid ? 3
              : type == CGeometry::kContour                          ? 1
              : type == CGeometry::kProfile                          ? 2
                                                                     : 0;
    f.bVisible = g->IsVisible() ? 1 : 0;
    f.strName = g->m_strName;
    f.nGroup = g->m_nGroup;
    f.dWorkSurface = g->m_dWorkSurface;
    f.dDepth = g->m_dDepth;
    if (RunNcDialog(GetDocument(), f) != NC_DIALOG_OK || !f.bModified) continue;
    if (AskQuestionArg(IDS_GEO_CHANGE, g->m_strName.GetString(), MB_YESNO | MB_DEFBUTTON2) != IDYES) continue;
    g->m_strName = f.strName;
    g->m_nGroup = f.nGroup;
    // "Szyk" stands for both point patterns and grids: a grid stays a grid,
    // or its hole-pattern operation no longer finds it.
    switch (f.nKind) {
      case 1: g->m_nType = CGeometry::kContour; break;
      case 2: g->m_nType = CGeometry::kProfile; break;
      case 3:
        if (type != CGeometry::kGrid) g->m_nType = CGeometry::kPattern;
        break;
      default: break;
    }
    g->m_dWorkSurface = f.dWorkSurface;
    g->m_dDepth = f.dDepth;
    if (f.bReverse && g->Reverse() == 0) ShowErrorMessage(IDS_GEO_CANNOT_REVERSE, g->m_strName.GetString());
    if (f.bMirror && g->m_nType == CGeometry::kProfile) {
      const C3dRect extent = g->GetExtent();
      CAffine mirror;
      mirror.Mirror(C3dPoint((extent.low.x + extent.high.x) / 2.0, 0.0, 0.0), 1);
      g->Transform(mirror);
    }
    g->SetVisible(f.bVisible != 0);
    RefreshRow(row);
    Changed();
  }
}

void CGeometryForm::OnStatus() {
  CNcOperationDocument* doc = Doc();
  if (!doc) return;
  const std::vector<int> selected = Rows().GetSelectedRows();
  CGeometryStatusDlgFields f;
  bool oneGroup = doc->GetGeometryCount() > 0;
  int visible = 0, hidden = 0;
  for (int i = 0; i < doc->GetGeometryCount(); ++i) {
    const CGeometry* g = doc->GetGeometryAt(i);
    if (!g) continue;
    if (g->m_nGroup != doc->GetGeometryAt(0)->m_nGroup) oneGroup = false;
    (g->IsVisible() ? visible : hidden) += 1;
  }
  if (!selected.empty()) {
    f.nMode = 1;
  } else if (oneGroup) {
    f.nMode = 5;
    f.nGroup = doc->GetGeometryAt(0)->m_nGroup;
  } else {
    f.nMode = 6;
  }
  f.nVisible = hidden == 0 ? 1 : visible == 0 ? 0 : 2;
  if (RunNcDialog(GetDocument(), f) != NC_DIALOG_OK || f.nVisible == 2) return;
  const bool show = f.nVisible == 1;
  auto chosen = [&](int index, const CGeometry& g) {
    switch (f.nMode) {
      case 1:
        return std::any_of(selected.begin(), selected.end(),
                           [&](int row) { return static_cast<int>(Rows().GetRowData(row)) == index; });
      case 2: return g.m_nType == CGeometry::kContour;
      case 3: return g.m_nType == CGeometry::kProfile;
      case 4: return g.m_nType == CGeometry::kPattern || g.m_nType == CGeometry::kGrid;
      case 5: return g.m_nGroup == f.nGroup;
      default: return true;
    }
  };
  bool any = false;
  for (int i = 0; i < doc->GetGeometryCount(); ++i) {
    CGeometry* g = doc->GetGeometryAt(i);
    if (!g || !chosen(i, *g) || g->IsVisible() == show) continue;
    g->SetVisible(show);
    any = true;
  }
  if (!any) return;
  for (int row = 0; row < Rows().GetRowCount(); ++row) RefreshRow(row);
  Changed();
}

void CGeometryForm::OnRemoveDuplicates() {
  CNcOperationDocument* doc = Doc();
  if (!doc || AskQuestion(IDS_GEO_DUPLICATES, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return;
  EnableDlgItem(Items(), 1016, FALSE);
  Rows().DeleteAllRows();
  bool any = false;
  for (int i = 0; i < doc->GetGeometryCount(); ++i) {
    const CString name = doc->GetGeometryAt(i)->m_strName;
    for (int j = doc->GetGeometryCount() - 1; j > i; --j) {
      CGeometry* later = doc->GetGeometryAt(j);
      if (later->m_strName.CompareNoCase(name.GetString()) != 0) continue;
      doc->RemoveGeometry(later);
      any = true;
    }
  }
  FillList();
  if (any) Changed();
}

void CGeometryForm::OnDelete() {
  CNcOperationDocument* doc = Doc();
  const std::vector<int> selected = Rows().GetSelectedRows();
  if (selected.empty() || !doc) {
    ShowErrorMessage(IDS_GEO_NOTHING_SELECTED);
    return;
  }
  CDeleteQuestions questions(GetDocument(), IDS_GEO_DELETE, selected.size());
  bool deleted = false;
  // From the last row up, so that the rows above keep their places.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    CGeometry* g = GeometryOfRow(*it);
    if (!g || !questions.Ask(g->m_strName.GetString())) continue;
    doc->RemoveGeometry(g);
    Rows().DeleteRow(*it);
    doc->SetModifiedFlag(true);
    deleted = true;
  }
  if (!deleted) return;
  // The rows below a deleted geometry point one place too far now.
  FillList();
  Changed();
}

void CGeometryForm::OnEdit() {
  CNcOperationDocument* doc = Doc();
  if (!doc) return;
  std::vector<CGeometry*> chosen;
  for (int row : Rows().GetSelectedRows())
    if (CGeometry* g = GeometryOfRow(row)) chosen.push_back(g);
  bool changed = false;
  for (CGeometry* g : chosen) changed = doc->EditGeometryExternally(g) || changed;
  if (!changed) return;
  FillList();
  m_f.bListChanged = true;
}

// ---------------------------------------------------------------------------
// A geometry's parameters (230)

namespace {

constexpr int kEditFields[] = {1042, 1053, 1054, 1055};

class CGeometryEditDlg : public CNcForm {
 public:
  CGeometryEditDlg(CDialogItems& items, CGeometryEditDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().SetItemText(1062, m_f.strName.GetString());
    CNcForm::OnInitDialog();
    m_f.bModified = 0;
    ApplyKind();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED) {
      for (int k = 0; k < 3; ++k) {
        if (static_cast<int>(id) != kKindRadios[k]) continue;
        m_f.nKind = k + 1;
        m_f.bModified = 1;
        ApplyKind();
        return TRUE;
      }
      if (id == 1024 || id == 1027 || id == 1028) {
        m_f.bModified = 1;
        return TRUE;
      }
    }
    if (code == EN_CHANGE && std::find(std::begin(kEditFields), std::end(kEditFields), static_cast<int>(id)) != std::end(kEditFields)) {
      m_f.bModified = 1;
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1054 || id == 1055)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    const CString before = Items().GetItemText(1053);
    SpinIntegerField(Items(), 1053, SpinStep(value), 0, kMaxGroup);
    if (Items().GetItemText(1053) != before) m_f.bModified = 1;
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.strName);
    DDX_Check(pDX, 1024, m_f.bVisible);
    DDX_Text(pDX, 1053, m_f.nGroup);
    DDV_MinMaxInt(pDX, m_f.nGroup, 0, kMaxGroup);
    DDX_Check(pDX, 1027, m_f.bReverse);
    DDX_Length(pDX, 1054, m_f.dWorkSurface);
    DDX_Length(pDX, 1055, m_f.dDepth);
    DDX_Check(pDX, 1028, m_f.bMirror);
    if (pDX->m_bSaveAndValidate) {
      const int index = Items().GetRadioIndex(kKindRadios[0]);
      if (index >= 0) m_f.nKind = index + 1;
    } else {
      Items().SetRadioIndex(kKindRadios[0], m_f.nKind >= 1 && m_f.nKind <= 3 ? m_f.nKind - 1 : -1);
    }
  }

 private:
  // A contour has its work surface and depth; profiles and patterns may be
  // mirrored instead.
  void ApplyKind() {
    const BOOL contour = m_f.nKind == 1;
    EnableDlgItem(Items(), 1054, contour);
    EnableDlgItem(Items(), 1055, contour);
    EnableDlgItem(Items(), 1028, !contour);
  }

  CGeometryEditDlgFields& m_f;
};

// ---------------------------------------------------------------------------
// Visibility of a choice of geometries (231)

class CGeometryStatusDlg : public CNcForm {
 public:
  CGeometryStatusDlg(CDialogItems& items, CGeometryStatusDlgFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    SpinIntegerField(Items(), 1042, SpinStep(value), 0, kMaxGroup);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.nGroup);
    DDV_MinMaxInt(pDX, m_f.nGroup, 0, kMaxGroup);
    if (pDX->m_bSaveAndValidate) {
      m_f.nVisible = Items().GetItemCheck(1024);
      const int index = Items().GetRadioIndex(kModeRadios[0]);
      if (index >= 0) m_f.nMode = index + 1;
    } else {
      Items().SetItemCheck(1024, m_f.nVisible);
      Items().SetRadioIndex(kModeRadios[0], m_f.nMode >= 1 && m_f.nMode <= 6 ? m_f.nMode - 1 : -1);
    }
  }

 private:
  CGeometryStatusDlgFields& m_f;
};

// ---------------------------------------------------------------------------
// The contour or profile to open (232)

class CGeomOpenForm : public CNcForm {
 public:
  CGeomOpenForm(CDialogItems& items, CGeomOpenDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().ResetItemStrings(1035);
    if (CNcOperationDocument* doc = GetNcOperationDocument(GetDocument())) {
      for (int i = 0; i < doc->GetGeometryCount(); ++i) {
        const CGeometry* g = doc->GetGeometryAt(i);
        if (g && (g->m_nType & (CGeometry::kContour | CGeometry::kProfile)))
          Items().AddItemString(1035, g->m_strName.GetString());
      }
    }
    if (Items().GetItemStringCount(1035) > 0) Items().SetItemSelection(1035, 0);
    return CNcForm::OnInitDialog();
  }

  void DoDataExchange(CDataExchange* pDX) override {
    if (pDX->m_bSaveAndValidate) m_f.strName = Items().GetItemText(1035);
  }

 private:
  CGeomOpenDlgFields& m_f;
};

}  // namespace

// ---------------------------------------------------------------------------
// The cycle-time table (207)

namespace {

// The operation types the table has icons for.
constexpr int kCycleTimeTypes[] = {0,  1,  2,  4,  5,  6,  7,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22,
                                   23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 43};

constexpr const char* kCorruptRecord =
    "The Cycle time EstimateData may be corrupt near operation number %d\nBeware possible crash - sorry\n\n"
    "You may recover the situation by selecting \"Continue with the last program\"\nand choose \"Yes\" to use the "
    "backup file";

}  // namespace

int GetCycleTimeImage(CNC_Data& operation, int machineType) {
  const int type = operation.GetType();
  if (std::find(std::begin(kCycleTimeTypes), std::end(kCycleTimeTypes), type) == std::end(kCycleTimeTypes)) return -1;
  return GetOperationImage(operation, machineType);
}

BOOL CCycleTimeForm::OnInitDialog() {
  CFormListRows& rows = Rows();
  rows.AddExtendedStyle(kListExStyles);
  rows.InsertColumn(0, "Operation", 200);
  rows.InsertColumn(1, "Rapid", 80);
  rows.InsertColumn(2, "Feed", 80);
  // The time column is wide enough for its longest text ("0 minut 45
  // sekund"), the total takes what is left.
  rows.InsertColumn(3, "Time", kTimeColumnWidth);
  rows.InsertColumn(4, "Total Time", std::max(0, rows.GetListWidth() - 380 - kTimeColumnWidth));
  FillList();
  return CNcForm::OnInitDialog();
}

void CCycleTimeForm::FillList() {
  CFormListRows& rows = Rows();
  rows.DeleteAllRows();
  m_dTotal = 0.0;
  if (!m_f.pEstimates) return;
  int i = 0;
  for (POSITION pos = m_f.pEstimates->GetHeadPosition(); pos; ++i) {
    const POSITION at = pos;
    CObject* object = m_f.pEstimates->GetNext(pos);
    // A record is only trusted when it is one and names an operation.
    auto* record = dynamic_cast<CEstimateData*>(object);
    CNC_Data* op = record ? dynamic_cast<CNC_Data*>(static_cast<CObject*>(record->pOperation)) : nullptr;
    CString description = "Unknown description";
    int image = -1;
    if (op) {
      op->GetOpDescription(description);
      image = GetCycleTimeImage(*op, m_f.nMachineType);
    } else {
      char text[512];
      std::snprintf(text, sizeof text, kCorruptRecord, i);
      AfxMessageBox(text);
    }
    char label[1024];
    std::snprintf(label, sizeof label, "%-6d %s", i + 1, description.GetString());
    const int row = rows.InsertRow(rows.GetRowCount(), label);
    rows.SetRowImages(row, image, 2);
    rows.SetRowData(row, reinterpret_cast<uintptr_t>(at));
    if (!record) continue;
    double time = 0.0, rapid = 0.0, feed = 0.0;
    record->GetTotals(time, rapid, feed);
    m_dTotal += time;
    rows.SetCell(row, 1, FormatLength(rapid).GetString());
    rows.SetCell(row, 2, FormatLength(feed).GetString());
    rows.SetCell(row, 3, FormatCycleTimeText(time).GetString());
    rows.SetCell(row, 4, FormatCycleTimeText(m_dTotal).GetString());
  }
}

// ---------------------------------------------------------------------------
// Templates and registration

namespace {

using namespace templateparts;

constexpr const char* kGeometryStrings =
    "34005 \"Nazwa\"\n"
    "34006 \"Grupa\"\n"
    "34010 \"Fixture offset\"\n"
    "34035 \"WorkSurface\"\n"
    "34036 \"Głębokość\"\n"
    "34037 \"N/A\"\n"
    "33491 \"Nie wybrano żadnych elementów.\"\n"
    "33536 \"\\\"%1\\\" : Cannot reverse direction\\nNot enough memory to copy the original.\"\n"
    "33719 \"That name is in use, please choose another.\"\n"
    "34445 \"OK to change parameters for : \\\"%1\\\"\"\n"
    "34446 \"Geometries with duplicate names were found; some may have been copied more than once.\\n\\nIf you "
    "continue, only one object of each name is kept.\\n\\nContinue?\"\n"
    "34454 \"Ok to delete : \\\"%1\\\"\"\n";

}  // namespace

std::vector<DlgTemplate> GeometryTemplates() {
  std::vector<DlgTemplate> t;
  // The manager: its list is made by the window over 10..570 x 10..330.
  t.push_back(Page(IDD_GEOMETRY, "Zdefiniowana geometria", 730, 340,
                   {DefPress(IDOK, "OK", 584, 10, 136), Press(1018, "Modifikuj", 584, 54, 136),
                    Press(1008, "Status", 584, 90, 136), Press(1017, "Usuń", 584, 126, 136),
                    Press(1019, "Edytuj", 584, 162, 136), Press(1016, "Zaawansowane", 584, 302, 136, WS_DISABLED)}));
  t.push_back(Page(IDD_GEOMETRY_EDIT, "Zaawansowane", 560, 300,
                   {Text("", 10, 10, 540, 22, 1062), Frame("Detale", 10, 38, 320, 206),
                    Text("Nazwa", 24, 66, 150), Field(1042, 180, 64, 136),
                    Text("Powierzchnia robocza", 24, 102, 150), Field(1054, 180, 100, 136),
                    Text("Głębokość", 24, 138, 150), Field(1055, 180, 136, 136),
                    Text("Grupa", 24, 174, 150), Field(1053, 180, 172, 112), Spin(1093, 294, 172),
                    Frame("Status", 340, 38, 210, 206), Box(1024, "Widoczny", 354, 62, 186),
                    Box(1027, "Odwróć kierunek", 354, 90, 186), Box(1028, "Lustro Z", 354, 118, 186),
                    Option(1075, "Kontur", 354, 152, 186, true), Option(1083, "Profil", 354, 180, 186),
                    Option(1084, "Szyk", 354, 208, 186), DefPress(IDOK, "OK", 350, 258, 96),
                    Press(IDCANCEL, "Anuluj", 454, 258, 96)}));
  t.push_back(Page(IDD_GEOMETRY_STATUS, "Status", 470, 300,
                   {Frame("Wybór", 10, 10, 450, 206), Option(1075, "Wyróżnione elementy", 24, 34, 420, true),
                    Option(1083, "Wszystkie kontury", 24, 62, 420), Option(1084, "Wszystkie profile", 24, 90, 420),
                    Option(1085, "Wszystkie szyki", 24, 118, 420),
                    Option(1086, "Wszystkie obiekty w grupie nr", 24, 146, 250),
                    Option(1087, "Wszystkie zdefiniowane geometrie", 24, 176, 420), Field(1042, 280, 145, 130),
                    Spin(1093, 412, 145),
                    Ctl(DlgItemKind::Check, 1024, "Widoczny", 24, 224, 200, 22),
                    DefPress(IDOK, "OK", 260, 258, 96), Press(IDCANCEL, "Anuluj", 364, 258, 96)}));
  t.push_back(Page(IDD_GEOM_OPEN, "Otwórz geometrię", 420, 170,
                   {Text("Wybierz kontur lub profil, z którym \nchcesz pracować.", 10, 10, 400, 44),
                    Ctl(DlgItemKind::ComboEdit, 1035, "", 10, 62, 400, 26), DefPress(IDOK, "OK", 210, 128, 96),
                    Press(IDCANCEL, "Anuluj", 314, 128, 96)}));
  // The cycle-time table: its list is made by the window over the space
  // left of the buttons.
  t.push_back(Page(IDD_CYCLE_TIME, "Szacunkowy czas cyklu", 760, 380,
                   {DefPress(IDOK, "OK", 654, 10, 96), Press(IDCANCEL, "Anuluj", 654, 46, 96),
                    Press(IDC_CYCLE_TIME_PRINT, "Drukuj", 654, 82, 96)}));
  return t;
}

void RegisterGeometryForms() {
  static const bool done = [] {
    for (const DlgTemplate& t : GeometryTemplates()) RegisterDialogTemplate(t);
    RegisterNcFormClass<CGeometryForm, CGeometryDlgFields>(IDD_GEOMETRY);
    RegisterNcFormClass<CGeometryEditDlg, CGeometryEditDlgFields>(IDD_GEOMETRY_EDIT);
    RegisterNcFormClass<CGeometryStatusDlg, CGeometryStatusDlgFields>(IDD_GEOMETRY_STATUS);
    RegisterNcFormClass<CGeomOpenForm, CGeomOpenDlgFields>(IDD_GEOM_OPEN);
    RegisterNcFormClass<CCycleTimeForm, CCycleTimeDlgFields>(IDD_CYCLE_TIME);
    EnsureNumberFieldStrings();
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(kGeometryStrings);
    return true;
  }();
  (void)done;
}
