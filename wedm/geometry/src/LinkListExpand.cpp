// Completing a partly drawn contour before it is cut: a sector repeated
// about a centre, or a quarter or half completed by its mirror images.
// The expansion is built beside the list and put in place only when it
// is whole, so a refusal or a memory failure leaves the list as it was.
#include <cmath>
#include <stdexcept>

#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "toolpath/Affine.h"
#include "wedm/geometry/LinkList.h"

namespace wedm {

namespace {

constexpr const char kMessages[] = R"msg(33263 "Cannot do Rotate command : The contour start/end points are coincident."
33264 "Cannot do Rotate command : The contour start/end points are not the same distance from the rotation centre point."
33265 "Cannot do Rotate command : The angle subtended by the contour (%1) does not match the specified angular spacing (%2)."
33266 "Cannot do Rotate command : Not enough memory"
33299 "Goround Mirror option : The geometry does not start on a quadrant boundary"
33300 "Goround Mirror option : The geometry does not end on a quadrant boundary"
33301 "Goround Mirror option : Cannot determine the geometry direction"
33302 "Goround Mirror option : The geometry is closed"
33303 "Goround Mirror option : Cannot execute - Out of memeory"
)msg";

enum : UINT {
  kMsgRotateClosed = 33263,
  kMsgRotateRadius = 33264,
  kMsgRotateAngle = 33265,
  kMsgRotateMemory = 33266,
  kMsgMirrorStart = 33299,
  kMsgMirrorEnd = 33300,
  kMsgMirrorDirection = 33301,
  kMsgMirrorClosed = 33302,
  kMsgMirrorMemory = 33303,
};

constexpr double kDegToRad = 0.017453292519943;
constexpr double kHalfPi = 1.5707963267949;
constexpr double kSameRadius = 0.001;
constexpr double kSameAngle = 0.001;  // degrees
constexpr double kOnBoundary = 1e-5;  // radians

int Refuse(UINT id, const char* a = nullptr, const char* b = nullptr) {
  static const bool loaded = static_cast<bool>(AppStringTable().AddResource(kMessages));
  if (!loaded) throw std::logic_error("wire-EDM expansion texts");
  ShowErrorMessage(id, a, b);
  return 0;
}

// Copies every span of from to the end of to; false when memory ran out.
bool AppendCopies(const CLinkList& from, CLinkList& to, int id) {
  for (const CLinkNode* n = from.GetHead(); n; n = n->pNext) {
    CSpan copy = *n->pSpan;
    if (id >= 0) copy.m_nID = static_cast<uint16_t>(id);
    if (!to.AddTail(copy)) return false;
  }
  return true;
}

// The list's spans become those of work (which is left empty).
void ReplaceSpans(CLinkList& list, CLinkList& work) {
  list.RemoveAll();
  list.Append(work);
}

// The quadrant boundary (0 to 3) a direction lies on, or -1.
int QuadrantBoundary(double angle) {
  const double q = angle / kHalfPi;
  const double nearest = std::round(q);
  if (std::fabs(q - nearest) * kHalfPi > kOnBoundary) return -1;
  return static_cast<int>(nearest) % 4;
}

// Twice the signed area swept about centre by the list's span ends.
double TurnAbout(const CLinkList& list, const C3dPoint& centre) {
  double area = 0.0;
  for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) {
    const C3dPoint a = n->pSpan->m_ptStart - centre;
    const C3dPoint b = n->pSpan->m_ptEnd - centre;
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

}  // namespace

bool CLinkList::ExpandRotaryRepeat(bool enable, int count, double spacing, const C3dPoint& centre) {
  if (!GetHead() || !enable || count < 2 || spacing == 0.0) return false;
  const C3dPoint s = GetHead()->pSpan->m_ptStart;
  const C3dPoint e = m_pTail->pSpan->m_ptEnd;
  if (s == e) return Refuse(kMsgRotateClosed);
  const double r = centre.Distance(e);
  if (std::fabs(centre.Distance(s) - r) > kSameRadius) return Refuse(kMsgRotateRadius);
  const double ratio = std::fmin(1.0, s.Distance(e) / 2.0 / r);
  const double subtended = 2.0 * std::asin(ratio) / kDegToRad;
  if (!(std::fabs(subtended - std::fabs(spacing)) <= kSameAngle)) {
    const CString a = CString::Formatted("%.3f", subtended), b = CString::Formatted("%.3f", std::fabs(spacing));
    return Refuse(kMsgRotateAngle, a.GetString(), b.GetString());
  }

  CAffine turn;
  turn.SetIdentity();
  turn.Rotate(centre, spacing * kDegToRad);
  CLinkList copy, work;
  bool ok = true;
  if (!CatchOutOfMemory([&] {
        copy.SetName("ExpandCopy");
        work.SetName("ExpandCaxis");
        ok = AppendCopies(*this, copy, -1);
        for (int k = 0; ok && k < count; ++k) {
          if (k > 0) copy.Transform(turn);
          ok = AppendCopies(copy, work, k);
        }
      }) ||
      !ok)
    return Refuse(kMsgRotateMemory);
  ReplaceSpans(*this, work);
  return true;
}

bool CLinkList::ExpandMirror(bool mirrorX, bool mirrorY, const C3dPoint& centre) {
  if (!mirrorX && !mirrorY) return false;
  if (!GetHead()) return false;
  const C3dPoint s = GetHead()->pSpan->m_ptStart;
  const C3dPoint e = m_pTail->pSpan->m_ptEnd;
  if (s == e) return Refuse(kMsgMirrorClosed);
  const double startAngle = centre.Absang(s), endAngle = centre.Absang(e);
  if (QuadrantBoundary(startAngle) < 0) return Refuse(kMsgMirrorStart);
  if (QuadrantBoundary(endAngle) < 0) return Refuse(kMsgMirrorEnd);
  const double quarters = std::fabs(endAngle - startAngle) / kHalfPi;
  const int passes = quarters > 0.99 && quarters < 1.01 ? 4 : 2;
  CLinkList part, work;
  bool ok = true;
  if (!CatchOutOfMemory([&] {
        part.SetName("ExpandPart");
        work.SetName("ExpandMirror");
        ok = AppendCopies(*this, part, -1);
      }) ||
      !ok)
    return Refuse(kMsgMirrorMemory);
  if (TurnAbout(*this, centre) == 0.0) return Refuse(kMsgMirrorDirection);

  for (int pass = 1; pass <= passes; ++pass) {
    if (!CatchOutOfMemory([&] { ok = AppendCopies(part, work, -1); }) || !ok) return Refuse(kMsgMirrorMemory);
    if (pass == passes) break;
    const int q = QuadrantBoundary(centre.Absang(work.m_pTail->pSpan->m_ptEnd));
    const bool onYAxis = q == 1 || q == 3;
    if (onYAxis ? !mirrorX : !mirrorY) break;
    CAffine mirror;
    mirror.SetIdentity();
    mirror.Mirror(centre, onYAxis ? 1 : 2);
    // Each pass begins where the one before ended.
    if (!part.ReverseTransformed(mirror)) break;
  }
  ReplaceSpans(*this, work);
  return true;
}

}  // namespace wedm
