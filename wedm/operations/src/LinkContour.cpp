// Linking a contour into the span list a Goround cuts: one span per line
// or arc, with the wire angle at both ends, the UV arc form, the corner
// mode and the constant-UV-offset switch its notes ask for, stops and
// synch marks.
#include <cmath>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dNote.h"
#include "quadrel/GeomConst.h"
#include "quadrel/NoteDecoder.h"
#include "toolpath/LinkListFailures.h"
#include "wedm/engine/WireProgramDocument.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/operations/Goround.h"

namespace wedm {

namespace {

constexpr double kSynchAtEnd = 0.001;
constexpr double kClosedGap = 0.001;
constexpr double kSameAngle = 0.001;
constexpr double kPi = 3.1415926535898;
constexpr double kHalfPi = kPi / 2.0;

class CContourLinker {
 public:
  CContourLinker(CNC_Goround& op, CLinkList& list, int wireMode, const C3dPoint& end)
      : m_op(op), m_list(list), m_nOptions(wireMode), m_nDefaultArc(wireMode & CSpan::kCylindricalArc), m_end(end) {}

  void AddSpan(CSpan span) {
    Finish(span);
    m_list.AddTail(span);
  }

  // A Bézier goes in as its chords, the taper running from the start to
  // the end taper in proportion to the length cut so far. A curve of no
  // length keeps a constant taper.
  void AddBezier(const C3dBezier& source) {
    C3dBezier curve = source;
    const double length = curve.SpanLength();
    const double change = m_dEndTaper - m_dStartTaper;
    double taper = m_dStartTaper;
    const int count = curve.Vector();
    for (int i = 0; i < count; ++i) {
      const C3dLine chord = curve.GetVector(i);
      const double next = length > 0.0 ? taper + chord.start.Distance(chord.end) * change / length : taper;
      CSpan span(chord.start, chord.end);
      span.m_dStartTaper = taper;
      span.m_dEndTaper = next;
      span.m_nFlags = m_nOptions;
      span.m_nSynch1 = span.m_nSynch2 = -1;
      m_list.AddTail(span);
      taper = next;
      m_dStartTaper = m_dEndTaper;
    }
    curve.DelVector();
    m_nOptions &= ~CSpan::kProgrammedRadiusArc;
  }

  void Note(const C3dNote& note) {
    for (const CNoteDecoder& item : CNoteDecoder::DecodeItems(note.GetText())) Act(item, note.point);
  }

 private:
  CSpan* Last() { return m_list.GetCount() ? m_list.GetTailNode()->pSpan : nullptr; }

  void Finish(CSpan& span) {
    span.m_dStartTaper = m_dStartTaper;
    span.m_dEndTaper = m_dEndTaper;
    m_dStartTaper = m_dEndTaper;
    span.m_nFlags = m_nOptions;
    span.m_dUVRadius = m_dUVRadius;
    span.m_nSynch1 = span.m_nSynch2 = -1;
    // Arc-form notes act on one span only.
    m_nOptions = (m_nOptions & ~(CSpan::kProgrammedRadiusArc | CSpan::kCylindricalArc)) | m_nDefaultArc;
  }

  void SetAngle(double angle) {
    m_dAngle = angle;
    m_dStartTaper = m_dEndTaper = angle;
  }

  void Act(const CNoteDecoder& n, const C3dPoint& at) {
    const bool hasHeight = (n.m_nFlags & CNoteDecoder::kHasHeight) != 0;
    const bool hasAngle = (n.m_nFlags & CNoteDecoder::kHasAngle) != 0;
    switch (n.m_nKind) {
      case CNoteDecoder::kStart:
        if (hasHeight) m_op.m_dThickness = n.m_dHeight;
        if (hasAngle) m_dAngle = n.m_dAngle;
        m_dStartTaper = m_dEndTaper = m_dAngle;
        break;
      case CNoteDecoder::kTopStart:
      case CNoteDecoder::kBottomStart:
        if (hasHeight) m_op.m_dThickness = n.m_dHeight;
        break;
      case CNoteDecoder::kPilot: m_op.m_startPoint = at; break;
      case CNoteDecoder::kWireAngle: SetAngle(hasAngle ? n.m_dAngle : 0.0); break;
      case CNoteDecoder::kRampStart: m_nOptions |= CSpan::kWireAngleRamp; break;
      case CNoteDecoder::kRampEnd: EndRamp(hasAngle ? n.m_dAngle : 0.0); break;
      case CNoteDecoder::kCylindricalArc:
        m_nOptions = (m_nOptions & ~CSpan::kProgrammedRadiusArc) | CSpan::kCylindricalArc;
        break;
      case CNoteDecoder::kProgramRadius:
        m_nOptions &= ~CSpan::kCylindricalArc;
        if (n.m_nFlags & CNoteDecoder::kHasRadius) {
          m_nOptions |= CSpan::kProgrammedRadiusArc;
          m_dUVRadius = n.m_dRadius;
        }
        break;
      case CNoteDecoder::kConicArc:
        m_nOptions &= ~(CSpan::kProgrammedRadiusArc | CSpan::kCylindricalArc);
        break;
      case CNoteDecoder::kTopSynch:
      case CNoteDecoder::kBottomSynch: Synch(at); break;
      case CNoteDecoder::kMachineStop:
        if (CSpan* last = Last()) last->m_nStop = CSpan::kProgramStop;
        break;
      case CNoteDecoder::kOptionalStop:
        if (CSpan* last = Last()) last->m_nStop = CSpan::kOptionalStop;
        break;
      case CNoteDecoder::kConstantUVOn: m_nOptions |= CSpan::kConstantUVOffset; break;
      case CNoteDecoder::kConstantUVOff: m_nOptions &= ~CSpan::kConstantUVOffset; break;
      case CNoteDecoder::kRollCorner:
        m_nOptions &= ~CSpan::kSharpCorner;
        if (CSpan* last = Last()) last->m_nFlags = m_nOptions;
        break;
      case CNoteDecoder::kSharpCorner:
        m_nOptions |= CSpan::kSharpCorner;
        if (CSpan* last = Last()) last->m_nFlags = m_nOptions;
        break;
      default: break;
    }
  }

  // The ramp's spans take tapers rising in proportion to their length from
  // the first ramp span's start taper to the new angle. A ramp of no
  // length keeps a constant taper.
  void EndRamp(double angle) {
    if (CSpan* last = Last()) last->m_dEndTaper = angle;
    CLinkNode* first = nullptr;
    double length = 0.0;
    for (CLinkNode* n = m_list.GetCount() ? m_list.GetTailNode() : nullptr;
         n && !m_list.IsAnchor(n) && (n->pSpan->m_nFlags & CSpan::kWireAngleRamp); n = n->pPrev) {
      length += n->pSpan->GetLength();
      first = n;
    }
    if (first) {
      double value = first->pSpan->m_dStartTaper;
      const double from = value;
      for (CLinkNode* n = first; n; n = n->pNext) {
        n->pSpan->m_dStartTaper = value;
        const double end = length > 0.0 ? value + n->pSpan->GetLength() * (angle - from) / length : angle;
        n->pSpan->m_dEndTaper = end;
        value = end;
      }
    }
    m_nOptions &= ~CSpan::kWireAngleRamp;
    SetAngle(angle);
  }

  void Synch(const C3dPoint& at) {
    const int number = ++m_nSynch;
    CSpan* last = Last();
    if (last) {
      if (last->m_nSynch1 == -1)
        last->m_nSynch1 = static_cast<int16_t>(number);
      else if (last->m_nSynch2 == -1)
        last->m_nSynch2 = static_cast<int16_t>(number);
      if (at.Distance(m_end) > kSynchAtEnd) return;
    }
    CSpan mark(at, at);
    Finish(mark);
    mark.m_nSynch1 = static_cast<int16_t>(number);
    m_list.AddTail(mark);
  }

  CNC_Goround& m_op;
  CLinkList& m_list;
  int m_nOptions;
  int m_nDefaultArc;
  C3dPoint m_end;
  double m_dAngle = 0.0;
  double m_dStartTaper = 0.0, m_dEndTaper = 0.0;
  double m_dUVRadius = 0.0;
  int m_nSynch = 0;
};

// The point `deviation` inside arc from its point `at` and the point of the
// arc on the chord through it square to the radius. False when the chord
// misses the arc.
bool ChordToArc(const CSpan& arc, const C3dPoint& at, double deviation, C3dPoint& inside, C3dPoint& onArc) {
  inside = at;
  inside.OffsetPoint(at.Absang(arc.m_ptCentre), deviation);
  C3dPoint a = inside, b = inside;
  const double across = at.Absang(inside) + kHalfPi;
  a.OffsetPoint(across, CSpan::kExtension);
  b.OffsetPoint(across + kPi, CSpan::kExtension);
  const CSpan chord(a, b);
  return CSpan::Intersect(&chord, &arc, onArc) != 0 && onArc.Distance(at) > CSpan::kTol;
}

// A contour may not start on an arc: a short line from inside the arc is
// put in front of it; a closed contour is closed again onto that line.
bool InsertStartLine(CLinkList& list, double deviation) {
  CLinkNode* head = list.GetHead();
  CSpan& first = *head->pSpan;
  const bool closed = first.m_ptStart.Distance(list.GetTailNode()->pSpan->m_ptEnd) <= kClosedGap;
  if (!first.IsArc()) return true;
  const int dir = first.m_nDir;
  const double startAngle = first.m_dStartAngle;
  C3dPoint p, x;
  if (!ChordToArc(first, first.m_ptStart, deviation, p, x)) return false;
  CSpan in(p, x);
  in.m_dStartTaper = in.m_dEndTaper = first.m_dStartTaper;
  in.m_nFlags = first.m_nFlags;
  if (!CLinkList::InsertBefore(head, in)) return false;
  first.m_ptStart = x;
  first.Recalculate();
  if (!closed) return true;

  CLinkNode* tail = list.GetTailNode();
  CSpan& last = *tail->pSpan;
  CSpan out;
  if (last.IsArc() && last.m_nDir == dir && std::fabs(last.m_dEndAngle - startAngle) < kSameAngle) {
    // The contour runs on along the same circle: it ends on a chord too.
    C3dPoint q, y;
    CSpan reversed = last;
    reversed.Reverse();
    reversed.Recalculate();
    if (!ChordToArc(reversed, last.m_ptEnd, deviation, q, y)) return false;
    last.m_ptEnd = y;
    last.Recalculate();
    out = CSpan(y, q);
  } else if (last.m_dEndTaper != 0.0) {
    return false;
  } else {
    out = CSpan(last.m_ptEnd, p);
  }
  out.m_dStartTaper = out.m_dEndTaper = last.m_dEndTaper;
  out.m_nFlags = last.m_nFlags;
  return CLinkList::InsertAfter(tail, out) != nullptr;
}

}  // namespace

int LinkContour(CNC_Goround& op, IWireProgramDocument* doc, CGeometry* contour, CLinkList* list) {
  if (!contour || !list || !list->IsUsable()) return 0;
  const CWireCutSetup setup = doc ? doc->GetWireCutSetup() : CWireCutSetup();
  CContourLinker linker(op, *list, setup.wireMode, contour->GetEndPoint());
  const CInsertWatch watch;
  for (POSITION pos = contour->GetHeadPosition(); pos;) {
    const C3dBase* element = contour->GetNext(pos);
    switch (element->Identify()) {
      case quadrel::kSpanLine:
      case quadrel::kSpanArc: linker.AddSpan(CSpan(*element)); break;
      case quadrel::kSpanBezier: linker.AddBezier(static_cast<const C3dBezier&>(*element)); break;
      case quadrel::kSpanNote: linker.Note(static_cast<const C3dNote&>(*element)); break;
      default: break;
    }
  }
  if (watch.Failed()) {
    // A span lost for want of memory (the list has said so): a contour
    // with a gap is not cut, and the run stops.
    list->RemoveAll();
    g_AbortFlag = true;
    return 0;
  }
  // A drawn sector or quarter is completed first; a refusal is shown and
  // the contour is cut as drawn.
  list->ExpandRotaryRepeat(op.m_nTeeth != 0 && op.m_dSpacing != 0.0, op.m_nTeeth, op.m_dSpacing, op.m_repeatCentre);
  list->ExpandMirror(op.m_nMirrorX != 0, op.m_nMirrorY != 0, op.m_mirrorPoint);
  if (setup.startLine && list->GetCount() && !InsertStartLine(*list, setup.maxDeviation)) {
    ShowErrorMessage(WEDM_MSG_START_LINE);
    list->RemoveAll();
    return 0;
  }
  return list->GetCount();
}

}  // namespace wedm
