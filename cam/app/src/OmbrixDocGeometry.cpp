// The CAM document's geometry and work-group queries: lookups by name and
// kind, extents, list filling, unique names, work groups, area and point
// selection and the Z-value edits.
#include <algorithm>
#include <cmath>

#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "display/C3dView.h"

namespace {

bool NameMatches(const CGeometry* g, const char* name, int kindMask) {
  return g && (g->m_nType & kindMask) && g->m_strName.CompareNoCase(name) == 0;
}

// The box mirrored about the X axis.
C3dRect Mirrored(const C3dRect& r) {
  return C3dRect(C3dPoint(r.low.x, -r.high.y, r.low.z), C3dPoint(r.high.x, -r.low.y, r.high.z));
}

}  // namespace

CGeometry* COmbrixDoc::FindGeometry(const char* name, int kindMask) {
  POSITION pos = FindGeometryPosition(name, kindMask);
  return pos ? m_GeometryList.GetAt(pos) : nullptr;
}

POSITION COmbrixDoc::FindGeometryPosition(const char* name, int kindMask) const {
  if (!name) return nullptr;
  for (POSITION pos = m_GeometryList.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (NameMatches(m_GeometryList.GetNext(pos), name, kindMask)) return at;
  }
  return nullptr;
}

BOOL COmbrixDoc::IsGeometryInList(const CGeometry* geometry) const {
  for (CGeometry* g : m_GeometryList)
    if (g == geometry) return TRUE;
  return FALSE;
}

BOOL COmbrixDoc::GeometryNameExists(const char* name) const { return FindGeometryPosition(name, ~0) != nullptr; }

int COmbrixDoc::QueryGeometry(const char* name, int kindMask) {
  const CGeometry* g = FindGeometry(name, kindMask);
  return g ? g->GetCount() : 0;
}

BOOL COmbrixDoc::GetPatternFirstPoint(const char* name, C3dPoint& point) {
  return GetPatternPoint(name, 0, &point) ? TRUE : FALSE;
}

CGeometry* COmbrixDoc::FindGeometryAt(const C3dPoint& point, double value) {
  for (CGeometry* g : m_GeometryList) {
    double distance = value;
    if (g && g->IsNear(point, distance)) return g;
  }
  return nullptr;
}

BOOL COmbrixDoc::HasPartialSelection() const {
  int selected = 0, count = 0;
  for (CGeometry* g : m_GeometryList) {
    if (!g) continue;
    ++count;
    if (g->m_nFlags & 1) ++selected;
  }
  return selected > 0 && selected < count;
}

void COmbrixDoc::SetSnapGeometry(const char* name, int kindMask) {
  m_pSnapGeometry = (name && *name) ? FindGeometry(name, kindMask) : nullptr;
}

// ---------------------------------------------------------------------------
// Extents

C3dRect COmbrixDoc::GetSelectionExtents(BOOL all) const {
  C3dRect rect;
  for (CGeometry* g : m_GeometryList)
    if (g && (all || (g->m_nFlags & 1))) rect += g->GetExtent();
  return rect;
}

void COmbrixDoc::AddGeometryExtent(C3dRect& rect, const CGeometry& g) const {
  const C3dRect extent = g.GetExtent();
  rect += extent;
  if (IsLathe() && g.m_nType == CGeometry::kProfile && !extent.IsInvalid()) rect += Mirrored(extent);
}

C3dRect COmbrixDoc::GetGeometryExtents(BOOL all) const {
  C3dRect rect;
  for (CGeometry* g : m_GeometryList)
    if (g && (all || (g->m_nFlags & 1))) AddGeometryExtent(rect, *g);
  return rect;
}

C3dRect COmbrixDoc::ViewExtentsOf(C3dRect rect) {
  if (rect.IsInvalid()) {
    rect = C3dRect(C3dPoint(-50, -50, -50), C3dPoint(50, 50, 50));
  } else {
    const double margin = std::max(rect.Width() / 7.5, 10.0);
    rect.InflateRect(margin);
    rect.low.z -= margin;
    rect.high.z += margin;
  }
  m_ViewExtents = rect;
  return rect;
}

C3dRect COmbrixDoc::GetViewExtents(BOOL all) { return ViewExtentsOf(GetGeometryExtents(all)); }

C3dRect COmbrixDoc::GetAllGeometryExtents() const {
  C3dRect rect;
  for (CGeometry* g : m_GeometryList)
    if (g && g->m_nType == CGeometry::kProfile) rect += g->GetExtent();
  if (rect.IsInvalid()) rect = C3dRect(C3dPoint(0, 0, 0), C3dPoint(0, 0, 0));
  return rect;
}

C3dRect COmbrixDoc::GetNamedOrAllExtents(const char* name) {
  if (const CGeometry* g = name ? FindGeometry(name, 7) : nullptr) return g->GetExtent();
  return GetGeometryExtents(TRUE);
}

// ---------------------------------------------------------------------------
// Lists

void COmbrixDoc::FillGeometryCombo(CStringArray& combo, int kindMask) const {
  for (CGeometry* g : m_GeometryList)
    if (g && (g->m_nType & kindMask)) combo.Add(g->m_strName);
}

BOOL COmbrixDoc::GetGeometryNames(CStringArray& names, int kindMask) const {
  const INT_PTR before = names.GetSize();
  FillGeometryCombo(names, kindMask);
  return names.GetSize() > before;
}

void COmbrixDoc::GetGeometryNames(int kindMask, std::vector<CString>& names) {
  names.clear();
  for (CGeometry* g : m_GeometryList)
    if (g && (g->m_nType & kindMask)) names.push_back(g->m_strName);
}

BOOL COmbrixDoc::FillWorkGroupCombo(CStringArray& combo) {
  for (CWorkGroup* group : m_WorkGroupList)
    if (group) combo.Add(group->strName);
  return TRUE;
}

BOOL COmbrixDoc::FillSubroutineCombo(CStringArray& combo) const {
  BOOL any = FALSE;
  for (CNC_Data* op : m_ProgramList) {
    const auto* sub = dynamic_cast<const CNC_Subroutine*>(op);
    if (sub && op->GetType() == NCT_Subroutine && sub->nKind == SUBROUTINE_START) {
      combo.Add(sub->strName);
      any = TRUE;
    }
  }
  return any;
}

BOOL COmbrixDoc::FindSubroutine(const CString& name, int& number) {
  for (CNC_Data* op : m_ProgramList) {
    const auto* sub = dynamic_cast<const CNC_Subroutine*>(op);
    if (sub && sub->nKind == SUBROUTINE_START && sub->strName.CompareNoCase(name.GetString()) == 0) {
      number = sub->nNumber;
      return TRUE;
    }
  }
  return FALSE;
}

void COmbrixDoc::GetSubroutineNames(std::vector<CString>& names) {
  names.clear();
  CStringArray combo;
  FillSubroutineCombo(combo);
  for (INT_PTR i = 0; i < combo.GetSize(); ++i) names.push_back(combo[i]);
}

BOOL COmbrixDoc::FillDigitiseCombo(CStringArray& combo) const {
  BOOL any = FALSE;
  for (CNC_Data* op : m_ProgramList) {
    if (!op || op->GetType() != NCT_Digitise) continue;
    CString name;
    op->GetOpName(name);
    combo.Add(name);
    any = TRUE;
  }
  return any;
}

CNC_Data* COmbrixDoc::FindDigitiseOperation(const char* name) const {
  for (CNC_Data* op : m_ProgramList) {
    if (!op || op->GetType() != NCT_Digitise) continue;
    CString opName;
    op->GetOpName(opName);
    if (name && opName.CompareNoCase(name) == 0) return op;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Work groups

CWorkGroup* COmbrixDoc::FindWorkGroup(int id) {
  PurgeWorkGroups();
  for (CWorkGroup* group : m_WorkGroupList)
    if (group->nNumber == id) return group;
  return nullptr;
}

CWorkGroup* COmbrixDoc::FindWorkGroupByName(const char* name) {
  PurgeWorkGroups();
  if (!name) return nullptr;
  for (CWorkGroup* group : m_WorkGroupList)
    if (group->strName.CompareNoCase(name) == 0) return group;
  return nullptr;
}

void COmbrixDoc::PurgeWorkGroups() {
  for (POSITION pos = m_WorkGroupList.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (!m_WorkGroupList.GetNext(pos)) {
      m_WorkGroupList.RemoveAt(at);
      SetModifiedFlag();
    }
  }
}

void COmbrixDoc::GetWorkGroupGeometryNames(CStringArray& names) {
  for (CWorkGroup* group : m_WorkGroupList) {
    CString entry;
    if (group)
      for (CGeometry* g : m_GeometryList) {
        if (!g || g->m_nFixtureOffset != group->nNumber) continue;
        if (!entry.IsEmpty()) entry += ",";
        entry += g->m_strName;
      }
    names.Add(entry);
  }
}

BOOL COmbrixDoc::ApplyWorkGroups(const CStringArray& names) {
  PurgeWorkGroups();
  BOOL all = TRUE;
  INT_PTR index = 0;
  for (POSITION pos = m_WorkGroupList.GetHeadPosition(); pos && index < names.GetSize(); ++index) {
    CWorkGroup* group = m_WorkGroupList.GetNext(pos);
    const CString& entry = names[index];
    for (int i = 0, n = CountNames(entry); i < n; ++i) {
      CGeometry* g = FindGeometry(GetNameAt(entry, i).GetString(), ~0);
      if (!g) {
        all = FALSE;
        continue;
      }
      g->Translate(group->ptOrigin);
      g->m_ptDatum = C3dPoint();
      g->m_nFixtureOffset = group->nNumber;
    }
  }
  return all;
}

// ---------------------------------------------------------------------------
// Geometry list changes

void COmbrixDoc::RemoveGeometry(POSITION pos) {
  DeleteGeometryAt(pos);
  SetModifiedFlag();
}

void COmbrixDoc::RemoveGeometryByName(const char* name, int kinds) {
  if (POSITION pos = FindGeometryPosition(name, kinds)) RemoveGeometry(pos);
}

void COmbrixDoc::RemoveGeometryObject(CGeometry* geometry) {
  if (POSITION pos = m_GeometryList.Find(geometry)) DeleteGeometryAt(pos);
}

BOOL COmbrixDoc::MakeUniqueGeometryName(CString& name, int kind) const {
  const UINT prefixId = kind == CGeometry::kPattern   ? IDS_DOC_PATTERN
                        : kind == CGeometry::kContour ? IDS_DOC_CONTOUR
                        : kind == CGeometry::kProfile ? IDS_DOC_PROFILE
                        : kind == CGeometry::kGrid    ? IDS_DOC_GRID
                                                      : IDS_DOC_UNKNOWN_TYPE;
  const CString prefix = LoadResString(prefixId);
  for (int n = 0; n < 999; ++n) {
    const CString candidate = CString::Formatted("%s_%d", prefix.GetString(), n);
    if (!FindGeometryPosition(candidate.GetString(), kind)) {
      name = candidate;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL COmbrixDoc::EditGeometryLevel(double& value) {
  double z = value;
  if (GetOmbrixShell().ShowZvalueDialog("Material top surface (Z Work Surface)", z) != IDOK) return FALSE;
  value = z;
  return TRUE;
}

BOOL COmbrixDoc::EditGeometryDepth(double& value) {
  double z = value;
  if (GetOmbrixShell().ShowZvalueDialog("Material thickness (Z Depth)", z) != IDOK) return FALSE;
  value = z;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Area and point selection

namespace {

// The message of an empty selection for a kind mask (0: none).
UINT SelectionMessage(int kindMask, UINT patterns, UINT contours, UINT profiles) {
  switch (kindMask) {
    case 1:
    case 8:
    case 9:
      return patterns;
    case 2:
      return contours;
    case 4:
      return profiles;
    default:
      return 0;
  }
}

}  // namespace

BOOL COmbrixDoc::SelectGeometriesInRect(C3dView* view, int mode, const C3dRect& rect, int kindMask,
                                        CString& names) {
  BOOL any = FALSE;
  for (CGeometry* g : m_GeometryList) {
    if (!g || !(g->m_nType & kindMask) || !rect.Contains(g->GetExtent())) continue;
    if (view) g->Draw(*view, static_cast<int>(m_nDisplayOptions) | mode);
    if (!names.IsEmpty()) names += ", ";
    names += g->m_strName;
    any = TRUE;
  }
  if (!any) {
    if (const UINT id = SelectionMessage(kindMask, IDS_DOC_NO_PATTERN_IN_AREA, IDS_DOC_NO_CONTOUR_IN_AREA,
                                         IDS_DOC_NO_PROFILE_IN_AREA))
      ShowErrorMessage(id);
  }
  return any;
}

BOOL COmbrixDoc::PickGeometry(C3dView* view, int mode, const C3dPoint& point, double tolerance, int kindMask,
                              CString& name) {
  const bool lathe = IsLathe();
  const C3dPoint mirrored(point.x, -point.y, point.z);
  CGeometry* hit = nullptr;
  for (CGeometry* g : m_GeometryList) {
    if (!g || !(g->m_nType & kindMask)) continue;
    double distance = tolerance;
    if (g->IsNear(point, distance)) {
      hit = g;
      continue;
    }
    distance = tolerance;
    if (lathe && g->IsNear(mirrored, distance)) hit = g;
  }
  if (!hit) {
    if (const UINT id = SelectionMessage(kindMask, IDS_DOC_NO_PATTERN_AT_POINT, IDS_DOC_NO_CONTOUR_AT_POINT,
                                         IDS_DOC_NO_PROFILE_AT_POINT))
      ShowErrorMessage(id);
    return FALSE;
  }
  if (view) hit->Draw(*view, static_cast<int>(m_nDisplayOptions) | mode);
  name = hit->m_strName;
  return TRUE;
}

// ---- Answers the operations and dialogs ask of the document ----

CNC_Data* COmbrixDoc::GetOperationAt(int index) {
  if (index < 0 || index >= m_ProgramList.GetCount()) return nullptr;
  return m_ProgramList.GetAt(m_ProgramList.FindIndex(index));
}

void COmbrixDoc::PostCommand(UINT command) { GetOmbrixShell().SendMainCommand(command); }

void COmbrixDoc::DrawGeometryNow(CGeometry* geometry) {
  if (!geometry) return;
  UpdateAllViews(nullptr, 33, geometry);
}

bool COmbrixDoc::GetGeometryExtents(C3dRect& extent) {
  C3dRect rect;
  for (CGeometry* g : m_GeometryList)
    if (g) rect += g->GetExtent();
  if (rect.IsInvalid()) return false;
  extent = rect;
  return true;
}

CString COmbrixDoc::GetDocumentFolder() const {
  const std::string path = GetPathName().GetString();
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return CString();
  return CString(path.substr(0, slash).c_str());
}
