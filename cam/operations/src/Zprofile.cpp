#include "operations/Zprofile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"

// Both records name CObject as their base, as CNC_Data's does.
IMPLEMENT_SERIAL(CNC_Zprofile, CObject, 1)
IMPLEMENT_SERIAL(CNC_ZprofileEx, CObject, 1)

void RegisterZprofileMessages() {
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33525 \"The current tool must be a ball nosed end-mill when machining a surface of revolution.\"\n"
        "34320 \"Profil Z\"\n");
    return true;
  }();
  (void)done;
}

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

}  // namespace

// ---------------------------------------------------------------------------
// Construction and archive

CNC_Zprofile::CNC_Zprofile(const CString& profile, double feedPlane, double workSurface, double startDepth,
                           double vectorTol)
    : m_dFeedChangePlane(feedPlane), m_dWorkSurface(workSurface), m_dStartDepth(startDepth), m_strProfile(profile),
      m_dVectorTol(vectorTol) {}

CNC_Zprofile::CNC_Zprofile(WORD header, const CNcLegacyRecord& record, double scale) {
  auto real = [&](int byte) { return static_cast<double>(record.Float(byte / 4)); };
  if (header < 65535) {
    m_dStartX = real(0) * scale;
    m_dStartY = real(4) * scale;
  }
  m_dFeedChangePlane = real(8) * scale;
  m_dWorkSurface = real(12) * scale;
  m_dStartDepth = real(16) * scale;
  m_strProfile = record.pText ? CString(LegacyNameToString(record.pText + 56)) : CString();
  m_bReverse = record.Word(17);
  m_bRetractAtEnd = record.Word(16);
  m_bCentreLine = record.Word(18);
  m_dSlotAngle = real(20);
  m_dVectorTol = real(24) * scale;
  m_bAlternate = 0;
  m_nSlotCount = 1;
}

void CNC_Zprofile::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dFeedChangePlane << m_dWorkSurface << m_dStartX << m_dStartY << m_dStartDepth << m_strProfile
       << m_bReverse << m_bRetractAtEnd << m_bCentreLine << m_dSlotAngle << m_dVectorTol << m_dFinishAllowance
       << m_bAlternate << m_dSlotDistance << m_dSlotAngleStep << m_nSlotCount << m_strProfile2 << m_nSurfaceKind
       << m_nSpacing << m_dSpare << m_dStartAngleYZ << m_dEndAngleYZ << m_bAxial << m_bOffsetInside;
    return;
  }
  CNC_Zprofile loaded(*this);
  ar >> loaded.m_dFeedChangePlane >> loaded.m_dWorkSurface >> loaded.m_dStartX >> loaded.m_dStartY >>
      loaded.m_dStartDepth >> loaded.m_strProfile >> loaded.m_bReverse >> loaded.m_bRetractAtEnd >>
      loaded.m_bCentreLine >> loaded.m_dSlotAngle >> loaded.m_dVectorTol;
  // The allowance is always written, but older files carry no meaning in it.
  double allowance = 0.0;
  ar >> allowance;
  loaded.m_dFinishAllowance = NcArchiveFileVersion(ar) >= 3 ? allowance : 0.0;
  ar >> loaded.m_bAlternate >> loaded.m_dSlotDistance >> loaded.m_dSlotAngleStep >> loaded.m_nSlotCount >>
      loaded.m_strProfile2 >> loaded.m_nSurfaceKind >> loaded.m_nSpacing >> loaded.m_dSpare >>
      loaded.m_dStartAngleYZ >> loaded.m_dEndAngleYZ >> loaded.m_bAxial >> loaded.m_bOffsetInside;
  *this = loaded;
}

void CNC_ZprofileEx::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<uint32_t>(0) << m_dCutDepth << m_bIgnoreCutDepth << m_bFinishPass << m_bTraverseAtClear;
  } else {
    uint32_t version = 0;
    ar >> version >> m_dCutDepth >> m_bIgnoreCutDepth >> m_bFinishPass >> m_bTraverseAtClear;
  }
  CNC_Zprofile::Serialize(ar);
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_Zprofile::GetOpName(CString& name) {
  RegisterZprofileMessages();
  name = LoadResString(IDS_ZPROFILE_NAME);
}

void CNC_Zprofile::GetOpParameters(CString& text) {
  const char* profile = m_strProfile.GetString();
  switch (m_nSurfaceKind) {
    case kSlot: text = CString::Formatted("Create slot using \"%s\"", profile); break;
    case kRuled: {
      const bool linear = m_nSpacing == kLinear;
      text = CString::Formatted("Create Ruled surface using \"%s\", %d @ %s in \"%c\" axis", profile, m_nSlotCount,
                                (linear ? FormatLength(m_dSlotDistance) : FormatAngle(m_dSlotAngleStep)).GetString(),
                                linear ? 'Y' : 'C');
      break;
    }
    case kPatch:
      text = CString::Formatted("Surface patch using \"%s\" and \"%s\"", profile, m_strProfile2.GetString());
      break;
    case kRevolution:
      text = CString::Formatted("Surface of revolution (%s) using \"%s\"", m_bAxial ? "Axial" : "Radial", profile);
      break;
    default: text = ""; break;
  }
}

void CNC_Zprofile::GetOpDescription(CString& text) { GetOpParameters(text); }

void CNC_Zprofile::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) { WriteStandardListing(file, indent); }

CNC_Data* CNC_Zprofile::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_Zprofile::Clone() { return CloneOperation(*this); }

CNC_Data* CNC_ZprofileEx::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Edit

namespace {

void FillSheet(const CNC_Zprofile& op, CZprofileSheetFields& f) {
  f.stackedTabs = GetOperationSettings().GetStackedTabs() != 0;
  f.feedPlane = op.m_dFeedChangePlane;
  f.workSurface = op.m_dWorkSurface;
  f.startDepth = op.m_dStartDepth;
  f.startX = op.m_dStartX;
  f.startY = op.m_dStartY;
  f.finishAllowance = op.m_dFinishAllowance;
  f.profile = op.m_strProfile;
  f.reverse = op.m_bReverse;
  f.retractAtEnd = op.m_bRetractAtEnd;
  f.centreLine = op.m_bCentreLine;
  f.alternatePage2 = op.m_bAlternate;
  f.alternatePage3 = op.m_bAlternate;
  f.slotAnglePage2 = f.slotAnglePage3 = f.slotAnglePage4 = op.m_dSlotAngle;
  f.vectorTol = op.m_dVectorTol;
  f.slotCount = op.m_nSlotCount;
  f.surfaceKind = op.m_nSurfaceKind;
  f.spacing = op.m_nSpacing;
  f.slotDistance = op.m_dSlotDistance;
  f.slotAngleStep = op.m_dSlotAngleStep;
  f.profile2 = op.m_strProfile2;
  f.startAngleYZ = op.m_dStartAngleYZ;
  f.endAngleYZ = op.m_dEndAngleYZ;
  f.axial = op.m_bAxial;
  f.offsetInside = op.m_bOffsetInside;
}

void TakeSheet(CNC_Zprofile& op, const CZprofileSheetFields& f) {
  op.m_dFeedChangePlane = f.feedPlane;
  op.m_dWorkSurface = f.workSurface;
  op.m_dStartDepth = f.startDepth;
  op.m_dStartX = f.startX;
  op.m_dStartY = f.startY;
  op.m_dFinishAllowance = f.finishAllowance;
  op.m_strProfile = f.profile;
  op.m_bReverse = f.reverse;
  op.m_bRetractAtEnd = f.retractAtEnd;
  op.m_bCentreLine = f.centreLine;
  op.m_bAlternate = f.alternatePage2;
  op.m_dSlotAngle = f.slotAnglePage4;
  op.m_dVectorTol = f.vectorTol;
  op.m_nSlotCount = f.slotCount;
  op.m_nSurfaceKind = f.surfaceKind;
  op.m_nSpacing = f.spacing;
  op.m_dSlotDistance = f.slotDistance;
  op.m_dSlotAngleStep = f.slotAngleStep;
  op.m_strProfile2 = f.profile2;
  op.m_dStartAngleYZ = f.startAngleYZ;
  op.m_dEndAngleYZ = f.endAngleYZ;
  op.m_bAxial = f.axial;
  op.m_bOffsetInside = f.offsetInside;
}

// The shared course of both Edits; extend fills and takes page 5 and
// applies the alternate-slots page rule.
template <class Extend>
int RunZprofileSheet(CNC_Zprofile& op, CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew,
                     Extend&& extend) {
  RegisterZprofileMessages();
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  promptId = 0;
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (bNew && doc) {
    double surface = 0, depth = 0, plane = 0;
    int spans = 0;
    doc->GetDefaultGeometry(CGeometry::kProfile, op.m_strProfile, surface, depth, plane, spans);
  }
  if (doc && !doc->GetPickedText().IsEmpty()) {
    const DWORD kind = doc->GetPickWord() >> 16;
    if (kind == 1) op.m_strProfile = doc->GetPickedText();
    else if (kind == 3) op.m_strProfile2 = doc->GetPickedText();
  }
  CZprofileSheetFields f;
  FillSheet(op, f);
  extend(f, false);
  const int result = RunNcDialog(pDoc, f);
  if (result != NC_DIALOG_CANCEL) {
    TakeSheet(op, f);
    extend(f, true);
    pickRequest = 0;
  }
  if (result == NC_DIALOG_PICK) {
    pickRequest = f.page1Pick | f.page3Pick;
    if (doc) doc->SetPickFilter(16);
    promptId = IDS_OPS_PICK_PROFILE;
  }
  return result;
}

}  // namespace

int CNC_Zprofile::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  return RunZprofileSheet(*this, pDoc, pickRequest, promptId, bNew, [](CZprofileSheetFields&, bool) {});
}

int CNC_ZprofileEx::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  return RunZprofileSheet(*this, pDoc, pickRequest, promptId, bNew, [this](CZprofileSheetFields& f, bool back) {
    if (!back) {
      f.extended = true;
      f.cutDepth = m_dCutDepth;
      f.ignoreCutDepth = m_bIgnoreCutDepth;
      f.finishPass = m_bFinishPass;
      f.traverseAtClear = m_bTraverseAtClear;
      // Each page shows the alternation only for its own kind.
      f.alternatePage2 = m_nSurfaceKind == kSlot ? m_bAlternate : 0;
      f.alternatePage3 = m_nSurfaceKind == kRuled ? m_bAlternate : 0;
      return;
    }
    m_dCutDepth = f.cutDepth;
    m_bIgnoreCutDepth = f.ignoreCutDepth;
    m_bFinishPass = f.finishPass;
    m_bTraverseAtClear = f.traverseAtClear;
    m_bAlternate = f.surfaceKind == kSlot ? f.alternatePage2 : f.alternatePage3;
  });
}

// ---------------------------------------------------------------------------
// Profile loading

bool CNC_Zprofile::LoadProfile(CNcDocument* pDoc, const char* name, int p3, int p4, int p5, Points& points) {
  RegisterZprofileMessages();
  points.clear();
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* geometry = doc ? doc->FindGeometry(name, CGeometry::kProfile) : nullptr;
  if (!geometry) {
    ShowErrorMessage(IDS_OPS_CONTOUR_MISSING, name);
    // Without it the rest of the program would run on as if nothing failed.
    g_AbortFlag = true;
    return false;
  }
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  auto fail = [&] {
    engine.ClearWorkLists();
    g_AbortFlag = true;
    return false;
  };
  if (engine.LoadContourSpans(*geometry, 1, 1, 0.0, 0.0, geometry->GetCount(), 1.0, 0.0, false) != 0) return fail();
  engine.m_bZProfile = 1;
  if (engine.CheckContour() != 0) return fail();
  if (p5) engine.m_nSide = -engine.m_nSide;
  engine.m_dVectorStep = pMcn->dblCutDepth;
  CArray<C3dPoint> steps;
  if (engine.ZProfileSteps(steps, engine.m_nSide, m_dFinishAllowance, m_dFinishAllowance,
                           pMcn->GetToolDiameter() / 2.0, pMcn->GetMillToolRadius(), m_dVectorTol, p3 != 0, p4 != 0,
                           m_nSurfaceKind == kRevolution) != 0)
    return fail();
  engine.ClearWorkLists();
  points.reserve(static_cast<size_t>(steps.GetSize()));
  for (INT_PTR i = 0; i < steps.GetSize(); ++i) points.push_back(steps[i]);
  return true;
}

bool CNC_Zprofile::LoadProfiles(CNcDocument* pDoc, Points& profile, Points& second) {
  switch (m_nSurfaceKind) {
    case kRevolution:
      return LoadProfile(pDoc, m_strProfile.GetString(), m_bAxial, 0, m_bOffsetInside, profile) && !profile.empty();
    case kPatch:
      if (!LoadProfile(pDoc, m_strProfile2.GetString(), 0, 1, 0, second) || second.empty()) return false;
      [[fallthrough]];
    default:
      return LoadProfile(pDoc, m_strProfile.GetString(), 1, m_bCentreLine, 0, profile) && !profile.empty();
  }
}

double CNC_Zprofile::GetProfileDepth(const Points& points) {
  double lowest = 0.0;
  for (const C3dPoint& p : points) lowest = std::min(lowest, p.y);
  return std::fabs(lowest);
}

// ---------------------------------------------------------------------------
// Placement and moves

C3dPoint CNC_Zprofile::Place(const C3dPoint& base, double angle, const C3dPoint& p, double dz) const {
  const double a = angle * kDegrees;
  C3dPoint out(base.x + std::cos(a) * p.x, base.y + std::sin(a) * p.x, m_dWorkSurface - m_dStartDepth + p.y + dz);
  g_WorkTransform->TransformPoint(out);
  return out;
}

C3dPoint CNC_Zprofile::SideBase(double distance) const {
  const double a = (m_dSlotAngle + 90.0) * kDegrees;
  return C3dPoint(m_dStartX + std::cos(a) * distance, m_dStartY + std::sin(a) * distance, 0.0);
}

bool CNC_Zprofile::Stopped() { return !g_Running || g_UserCancel; }

void CNC_Zprofile::Approach(const C3dPoint& point) {
  const double plane = m_dWorkSurface + m_dFeedChangePlane;
  const C3dPoint tool = pMcn->GetPosition(pMcn->nTurret);
  if (tool.z > plane) {
    pMcn->Goto(C3dPoint(point.x, point.y, tool.z), 1);
    pMcn->Goto(C3dPoint(point.x, point.y, plane), 1);
  }
}

void CNC_Zprofile::FinalRetract() {
  if (!m_bRetractAtEnd) return;
  pMcn->GotoZ(GetOperationSettings().GetRetractToClearplane() ? pMcn->dblClearPlane
                                                              : m_dWorkSurface + m_dFeedChangePlane);
}

namespace {

// The indices 0 … n − 1, backwards when asked.
size_t Index(size_t i, size_t n, bool backwards) { return backwards ? n - 1 - i : i; }

}  // namespace

void CNC_Zprofile::MachineSlot(const Points& points) {
  const C3dPoint base(m_dStartX, m_dStartY, 0.0);
  const size_t n = points.size();
  for (size_t i = 0; i < n && !Stopped(); ++i) {
    const C3dPoint p = Place(base, m_dSlotAngle, points[Index(i, n, m_bReverse != 0)]);
    if (i == 0) Approach(p);
    else WaitWhilePaused(g_Paused, nullptr);
    pMcn->Goto(p, 0);
  }
  FinalRetract();
}

void CNC_Zprofile::MachineRuledSurface(const Points& points) {
  const size_t n = points.size();
  bool approach = true;
  for (int slot = 0; slot < m_nSlotCount && !Stopped(); ++slot) {
    const bool radial = m_nSpacing == kRadial;
    const C3dPoint base = radial ? C3dPoint(m_dStartX, m_dStartY, 0.0) : SideBase(slot * m_dSlotDistance);
    const double angle = radial ? m_dSlotAngle + slot * m_dSlotAngleStep : m_dSlotAngle;
    const bool backwards = m_bAlternate && slot % 2 == 1;
    for (size_t i = 0; i < n && !Stopped(); ++i) {
      const C3dPoint p = Place(base, angle, points[Index(i, n, backwards)]);
      if (approach) Approach(p);
      else if (i > 0) WaitWhilePaused(g_Paused, nullptr);
      approach = false;
      pMcn->Goto(p, 0);
    }
    if (!m_bAlternate && slot + 1 < m_nSlotCount) {
      pMcn->GotoZ(pMcn->dblClearPlane);
      approach = true;
    }
  }
  FinalRetract();
}

void CNC_Zprofile::MachineSurfacePatch(const Points& points, const Points& second) {
  const size_t n = points.size();
  bool approach = true;
  for (size_t row = 0; row < second.size() && !Stopped(); ++row) {
    const C3dPoint& q = second[row];
    const C3dPoint base = SideBase(q.x);
    const bool backwards = m_bAlternate && row % 2 == 1;
    for (size_t i = 0; i < n && !Stopped(); ++i) {
      const C3dPoint p = Place(base, m_dSlotAngle, points[Index(i, n, backwards)], q.y);
      if (approach) Approach(p);
      approach = false;
      pMcn->Goto(p, 0);
    }
    if (!m_bAlternate && row + 1 < second.size()) {
      pMcn->GotoZ(pMcn->dblClearPlane);
      approach = true;
    }
  }
  FinalRetract();
}

void CNC_Zprofile::MachineRevolution(const Points& points) {
  double R = 0.0;
  for (const C3dPoint& p : points) R = std::max(R, std::fabs(p.y));
  const double r = pMcn->GetMillToolRadius();
  const double t = m_dVectorTol;
  const double s = 2.0 * r * t - t * t;
  const double range = m_dEndAngleYZ - m_dStartAngleYZ;
  const int n = s > 1e-5 ? static_cast<int>(std::fabs(std::trunc(range * R * kDegrees / std::sqrt(s)))) + 1 : 2;
  m_nSlotCount = n;
  // Signed, so that an end angle below the start steps downwards and stays
  // within the range the user asked for.
  const double step = range / n;
  auto position = [&](const C3dPoint& p, int j) {
    const double theta = (m_dStartAngleYZ + j * step) * kDegrees;
    const C3dPoint base = SideBase(p.y * std::sin(theta));
    const double a = m_dSlotAngle * kDegrees;
    C3dPoint out(base.x + std::cos(a) * p.x, base.y + std::sin(a) * p.x,
                 m_dWorkSurface - m_dStartDepth + p.y * std::cos(theta) - r);
    g_WorkTransform->TransformPoint(out);
    return out;
  };
  const size_t count = points.size();
  bool approach = true;
  auto move = [&](const C3dPoint& p) {
    if (approach) Approach(p);
    approach = false;
    pMcn->Goto(p, 0);
  };
  auto endPass = [&](bool last) {
    if (!m_bAlternate && !last) {
      pMcn->GotoZ(pMcn->dblClearPlane);
      approach = true;
    }
  };
  if (m_bAxial) {
    for (int j = 0; j <= n && !Stopped(); ++j) {
      const bool backwards = m_bAlternate && j % 2 == 1;
      for (size_t i = 0; i < count && !Stopped(); ++i) move(position(points[Index(i, count, backwards)], j));
      endPass(j == n);
    }
  } else {
    for (size_t i = 0; i < count && !Stopped(); ++i) {
      const bool backwards = m_bAlternate && i % 2 == 1;
      for (int j = 0; j <= n && !Stopped(); ++j) move(position(points[i], backwards ? n - j : j));
      endPass(i + 1 == count);
    }
  }
  FinalRetract();
}

// ---------------------------------------------------------------------------
// Execution

bool CNC_Zprofile::PrepareRun(CNcDocument* pDoc, Points& profile, Points& second) {
  if (!pMcn || !BeginExecute(pDoc)) return false;
  RegisterZprofileMessages();
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill};
  COperationCheckValues values;
  values.toolTypes = kTools;
  values.toolTypesText = IDS_OPS_MILL_TOOLS;
  values.feedPlane = m_dFeedChangePlane;
  values.workSurface = m_dWorkSurface;
  values.checkFeeds = false;
  if (CheckStandardRefusals(*this, *pMcn, values) != 0) return false;
  if (m_nSurfaceKind == kRevolution && pMcn->GetToolType() != TOOL_BallEndMill) {
    ShowErrorMessage(IDS_ZPROFILE_BALL_TOOL);
    g_AbortFlag = true;
    return false;
  }
  if (!LoadProfiles(pDoc, profile, second)) return false;
  pMcn->SetArctol(m_dVectorTol);
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetCldist(m_dWorkSurface + m_dFeedChangePlane);
  pMcn->SetDepth(m_dStartDepth);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (pDoc && doc && pDoc->GetWorkGroupCount() > 0) {
    if (const CGeometry* geometry = doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile))
      if (const CNcWorkGroup* group = pDoc->FindWorkGroup(geometry->m_nFixtureOffset)) {
        pMcn->SetOrigin(group->ptOrigin, group->nNumber);
        m_dStartX += group->ptOrigin.x;
        m_dStartY += group->ptOrigin.y;
        m_dWorkSurface += group->ptOrigin.z;
      }
  }
  return true;
}

void CNC_Zprofile::Execute(CNcDocument* pDoc) {
  CRestoreOnExit<double> keepX(m_dStartX), keepY(m_dStartY), keepSurface(m_dWorkSurface);
  Points profile, second;
  if (!PrepareRun(pDoc, profile, second)) return;
  pMcn->Vector(1);
  switch (m_nSurfaceKind) {
    case kSlot: MachineSlot(profile); break;
    case kRuled: MachineRuledSurface(profile); break;
    case kPatch: MachineSurfacePatch(profile, second); break;
    case kRevolution: MachineRevolution(profile); break;
    default: break;
  }
  pMcn->Vector(0);
}

// ---------------------------------------------------------------------------
// The extended form: depth levels

void CNC_ZprofileEx::ComputeLevels(double depth, double& step, int& levels) const {
  if (m_bIgnoreCutDepth) {
    step = depth;
    levels = 1;
    return;
  }
  double cut = m_dCutDepth > 0.0 ? m_dCutDepth : pMcn ? pMcn->GetToolCutDepth() : 0.0;
  if (!(cut > 0.0)) cut = depth;
  const double span = depth - m_dFinishAllowance;
  const double ratio = cut > 0.0 ? span / cut : 0.0;
  levels = static_cast<int>(ratio);
  if (levels < ratio) ++levels;
  if (levels <= 0) levels = 1;
  step = span / levels;
}

double CNC_ZprofileEx::TravelZ() const {
  return m_bTraverseAtClear ? pMcn->dblClearPlane : m_dWorkSurface + m_dFeedChangePlane;
}

void CNC_ZprofileEx::ApproachLevel(const C3dPoint& point) {
  const double travel = TravelZ();
  if (pMcn->GetPosition(pMcn->nTurret).z < travel) pMcn->GotoZ(travel);
  pMcn->Goto(C3dPoint(point.x, point.y, travel), 1);
  const double plane = m_dWorkSurface + m_dFeedChangePlane;
  if (plane < travel) pMcn->Goto(C3dPoint(point.x, point.y, plane), 1);
}

std::vector<size_t> CNC_ZprofileEx::KeptPoints(const std::vector<double>& heights, double level) {
  std::vector<size_t> kept;
  const size_t n = heights.size();
  for (size_t i = 0; i < n; ++i) {
    const bool below = heights[i] < level;
    const bool firstBelow = i == 0 || !(heights[i - 1] < level);
    const bool lastBelow = i + 1 == n || !(heights[i + 1] < level);
    if (!below || firstBelow || lastBelow) kept.push_back(i);
  }
  return kept;
}

void CNC_ZprofileEx::LevelPass(const Points& points, bool backwards, const C3dPoint& base, double angle, double dz,
                               double level, bool approach, bool pause) {
  const size_t n = points.size();
  std::vector<double> heights(n);
  for (size_t i = 0; i < n; ++i) heights[i] = points[Index(i, n, backwards)].y + dz;
  bool first = true;
  for (size_t i : KeptPoints(heights, level)) {
    if (Stopped()) return;
    const C3dPoint& q = points[Index(i, n, backwards)];
    // A point below the level is placed on it.
    const C3dPoint p = Place(base, angle, C3dPoint(q.x, std::max(heights[i], level), 0.0));
    if (first && approach) {
      ApproachLevel(p);
      pMcn->Vector(1);
    } else if (!first && pause) {
      WaitWhilePaused(g_Paused, nullptr);
    }
    first = false;
    pMcn->Goto(p, 0);
  }
}

void CNC_ZprofileEx::MachineSlotLevels(const Points& points, double step, int levels) {
  const C3dPoint base(m_dStartX, m_dStartY, 0.0);
  for (int k = 1; k <= levels && !Stopped(); ++k) {
    const bool backwards = ((k % 2 == 1) && m_bAlternate) != (m_bReverse != 0);
    LevelPass(points, backwards, base, m_dSlotAngle, 0.0, -k * step, true, true);
    if (k < levels && !m_bAlternate) {
      pMcn->Vector(0);
      pMcn->GotoZ(TravelZ());
    }
  }
  pMcn->Vector(0);
  FinalRetract();
}

void CNC_ZprofileEx::MachineRuledLevels(const Points& points, double step, int levels) {
  const int slots = m_nSlotCount;
  bool approach = true;
  for (int k = 1; k <= levels && !Stopped(); ++k) {
    const bool slotsBackwards = m_bAlternate && k % 2 == 0;
    for (int s = 0; s < slots && !Stopped(); ++s) {
      const int slot = slotsBackwards ? slots - 1 - s : s;
      const bool radial = m_nSpacing == kRadial;
      const C3dPoint base = radial ? C3dPoint(m_dStartX, m_dStartY, 0.0) : SideBase(slot * m_dSlotDistance);
      const double angle = radial ? m_dSlotAngle + slot * m_dSlotAngleStep : m_dSlotAngle;
      const bool backwards = m_bAlternate && ((slot % 2 == 1) != slotsBackwards);
      LevelPass(points, backwards, base, angle, 0.0, -k * step, approach, true);
      approach = false;
      const bool lastOfAll = s + 1 == slots && k == levels;
      if (!m_bAlternate && !lastOfAll) {
        pMcn->Vector(0);
        pMcn->GotoZ(TravelZ());
        approach = true;
      }
    }
  }
  pMcn->Vector(0);
  FinalRetract();
}

void CNC_ZprofileEx::MachinePatchLevels(const Points& points, const Points& second, double step, int levels) {
  const int rows = static_cast<int>(second.size());
  bool approach = true;
  for (int k = 1; k <= levels && !Stopped(); ++k) {
    const bool rowsBackwards = m_bAlternate && k % 2 == 0;
    for (int s = 0; s < rows && !Stopped(); ++s) {
      const int row = rowsBackwards ? rows - 1 - s : s;
      const C3dPoint& q = second[static_cast<size_t>(row)];
      const bool backwards = m_bAlternate && row % 2 == 1;
      LevelPass(points, backwards, SideBase(q.x), m_dSlotAngle, q.y, -k * step, approach, false);
      approach = false;
      const bool lastOfAll = s + 1 == rows && k == levels;
      if (!m_bAlternate && !lastOfAll) {
        pMcn->Vector(0);
        pMcn->GotoZ(TravelZ());
        approach = true;
      }
    }
  }
  pMcn->Vector(0);
  FinalRetract();
}

void CNC_ZprofileEx::RunGenerator(const Points& profile, const Points& second, double step, int levels) {
  switch (m_nSurfaceKind) {
    case kSlot: MachineSlotLevels(profile, step, levels); break;
    case kRuled: MachineRuledLevels(profile, step, levels); break;
    case kPatch: MachinePatchLevels(profile, second, step, levels); break;
    case kRevolution: MachineRevolution(profile); break;
    default: break;
  }
}

void CNC_ZprofileEx::Execute(CNcDocument* pDoc) {
  CRestoreOnExit<double> keepX(m_dStartX), keepY(m_dStartY), keepSurface(m_dWorkSurface);
  Points profile, second;
  if (!PrepareRun(pDoc, profile, second)) return;
  double depth = GetProfileDepth(profile);
  if (m_nSurfaceKind == kPatch) depth += GetProfileDepth(second);
  double step = 0.0;
  int levels = 1;
  ComputeLevels(depth, step, levels);
  RunGenerator(profile, second, step, levels);

  if (!m_bFinishPass || !(m_dFinishAllowance > 0.0) || g_AbortFlag || Stopped()) return;
  CRestoreOnExit<double> keepAllowance(m_dFinishAllowance);
  m_dFinishAllowance = 0.0;
  // A reload that fails skips the finishing pass without a word.
  const bool abortBefore = g_AbortFlag;
  if (!LoadProfiles(pDoc, profile, second)) {
    g_AbortFlag = abortBefore;
    return;
  }
  RunGenerator(profile, second, 1e32, 1);
}
