// Z-profile steps: a wall profile (x the cutter's sideways offset, y its Z)
// given its finish allowances, offset by the cutter's corner radius and
// sampled into the points at which the operation places the cutter, densely
// enough for the arc tolerance, with their own spacings on walls and floors.
#include <cmath>

#include "OffsetClearSupport.h"
#include "OffsetTurnSupport.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "toolpath/Affine.h"

namespace {

constexpr double kShorter = 5e-5;
constexpr double kNoArc = 1e20;

// Shows the sampling's progress while it lives, unless bShow is false.
class CSampleProgress {
 public:
  CSampleProgress(bool bShow, int contourSpans, int passSpans) : m_bShow(bShow) {
    if (!m_bShow) return;
    GetProgressSink().BeginProgress(contourSpans, LoadResString(IDS_OFFSET_PROGRESS));
    GetProgressSink().BeginProgress(passSpans, LoadResString(IDS_TURN_VECTOR_CONTOURS));
  }
  ~CSampleProgress() {
    if (m_bShow) GetProgressSink().BeginProgress(0, "");
  }
  CSampleProgress(const CSampleProgress&) = delete;
  CSampleProgress& operator=(const CSampleProgress&) = delete;
  void Step() const {
    if (m_bShow) GetProgressSink().StepProgress();
  }

 private:
  bool m_bShow;
};

// The chord whose sagitta is the tolerance on the tightest radius in play;
// 1.0 when there is no radius to go by.
double ChordStep(const CLinkList& passes, double toolRadius, double cornerRadius, double tolerance) {
  double rho = cornerRadius;
  if (rho == 0.0) rho = toolRadius;
  if (rho == 0.0) {
    rho = kNoArc;
    for (const CLinkNode* n = passes.GetHeadNode(); n; n = n->pNext) {
      if (n->pSpan->IsArc() && n->pSpan->m_dRadius < rho) rho = n->pSpan->m_dRadius;
    }
    if (!(rho > 0.0 && rho < kNoArc)) return 1.0;
  }
  const double chord2 = 2.0 * rho * tolerance - tolerance * tolerance;
  // A tolerance as large as the circle leaves no sagitta to go by.
  return chord2 > 0.0 ? std::sqrt(chord2) : 1.0;
}

}  // namespace

void COffsetEngine::CornerCentreToTip(C3dPoint& point, double toolRadius, double cornerRadius) {
  point.x += toolRadius - cornerRadius;
  point.y -= cornerRadius;
}

int COffsetEngine::ZProfileSteps(CArray<C3dPoint>& points, int side, double allowanceA, double allowanceB,
                                 double toolRadius, double cornerRadius, double tolerance, bool bFirstPointOnLines,
                                 bool bNoOffset, bool bNoTipShift) {
  RegisterTurnMessages();
  points.RemoveAll();
  // The contour taken over from the allowance pass and the grooving faces'
  // joins are inserts the offset stages do not see: a profile with a span
  // lost there is not sampled.
  const CInsertWatch watch;
  m_lstOffset.Init("Pass3.tmp");
  m_lstPasses.Init("Pass4.tmp");
  for (const CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->m_nType == CSpan::kPoint) continue;
    const C3dPoint o = n->pSpan->m_ptStart;
    if (o.x != 0.0 || o.y != 0.0) m_lstContour.Transform(CAffine(-o.x, -o.y));
    break;
  }
  if (allowanceA != 0.0 || allowanceB != 0.0) {
    OffsetTwoAllowances(side * allowanceA, side * allowanceB);
    SplitAndSelect(std::fmin(std::fabs(allowanceA), std::fabs(allowanceB)));
    m_lstContour.RemoveAll();
    m_lstContour.Append(m_lstPasses);
    m_lstOffset.RemoveAll();
    m_lstPasses.RemoveAll();
    m_lstContour.SetID(1);
  }
  const double d = bNoOffset ? 0.0 : cornerRadius;
  OffsetContour(side * d);
  SplitAndSelect(d);
  m_lstOffset.RemoveAll();
  if (m_nError == 0) {
    // Reported here as the routine's other failures are; the profile is
    // still sampled.
    if (!m_lstPasses.IsEmpty() && cornerRadius < toolRadius) ReportEngineStatus(CompensateGrooveWidth(m_lstPasses));
    if (m_nError == 0 && watch.Failed()) FailForWantOfMemory(*this);
    if (m_nError == 0 && !m_lstPasses.IsEmpty()) {
      SampleProfilePoints(points, toolRadius, cornerRadius, tolerance, bFirstPointOnLines, bNoOffset, bNoTipShift);
    }
  }
  m_lstContour.RemoveAll();
  m_lstPasses.RemoveAll();
  return m_nError;
}

bool COffsetEngine::SampleProfilePoints(CArray<C3dPoint>& points, double toolRadius, double cornerRadius,
                                        double tolerance, bool bFirstPointOnLines, bool bNoOffset,
                                        bool bNoTipShift) {
  RegisterTurnMessages();
  const CSampleProgress progress(!m_bNoProgress, m_lstContour.GetCount(), m_lstPasses.GetCount());
  points.RemoveAll();
  if (m_lstPasses.IsEmpty()) return false;
  const double chord = ChordStep(m_lstPasses, toolRadius, cornerRadius, tolerance);
  const bool bShift = !bNoOffset && !bNoTipShift;
  C3dPoint last(1e10, 1e10, 0.0);
  bool bFull = false;
  const auto add = [&](C3dPoint p) {
    if (bShift) CornerCentreToTip(p, toolRadius, cornerRadius);
    if (CSpan::SamePointXY(p, last)) return;
    const INT_PTR before = points.GetSize();
    points.Add(p);
    if (points.GetSize() == before) bFull = true;
    last = p;
  };
  const CSpan* examined = nullptr;
  for (const CLinkNode* n = m_lstPasses.GetHeadNode(); n && !bFull; n = n->pNext) {
    progress.Step();
    const CSpan& s = *n->pSpan;
    if (s.m_nState == 0 || !(s.IsLine() || s.IsArc())) continue;
    examined = &s;
    if (s.IsLine()) {
      const double length = s.m_ptStart.Distance(s.m_ptEnd) - kShorter;
      double step = chord;
      if (std::fabs(s.m_ptEnd.x - s.m_ptStart.x) < kShorter) {
        step = m_dVectorStep;
      } else if (std::fabs(s.m_ptEnd.y - s.m_ptStart.y) < kShorter && cornerRadius < toolRadius) {
        step = (toolRadius - cornerRadius) * 1.6;
      }
      // A wall step of 0 (no cut depth set) would never leave the wall.
      if (!(step > 0.0)) step = chord;
      const double ca = std::cos(s.m_dStartAngle), sa = std::sin(s.m_dStartAngle);
      for (double t = 0.0; t < length && !bFull; t += step) {
        add(C3dPoint(s.m_ptStart.x + t * ca, s.m_ptStart.y + t * sa, s.m_ptStart.z));
        if (bFirstPointOnLines) break;
      }
    } else {
      const double length = s.GetLength() - kShorter;
      for (double t = 0.0; t < length && !bFull; t += chord) add(s.PointAt(t / length));
    }
  }
  if (examined && !bFull) add(examined->m_ptEnd);
  return !bFull && points.GetSize() > 0;
}
