// Linking a contour into the span list a Goround cuts: one span per line
// or arc, with the wire angle at both ends, the UV arc form, the corner
// mode and the constant-UV-offset switch its notes ask for, stops and
// synch marks.
#include <cmath>

#include "quadrel/C3dNote.h"
#include "quadrel/GeomConst.h"
#include "quadrel/NoteDecoder.h"
#include "wedm/engine/WireProgramDocument.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/operations/Goround.h"

namespace wedm {

namespace {

constexpr double kSynchAtEnd = 0.001;

class CContourLinker {
 public:
  CContourLinker(CNC_Goround& op, CLinkList& list, int wireMode, const C3dPoint& end)
      : m_op(op), m_list(list), m_nOptions(wireMode), m_nDefaultArc(wireMode & CSpan::kCylindricalArc), m_end(end) {}

  void AddSpan(CSpan span) {
    Finish(span);
    m_list.AddTail(span);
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

}  // namespace

int LinkContour(CNC_Goround& op, IWireProgramDocument* doc, CGeometry* contour, CLinkList* list) {
  if (!contour || !list || !list->IsUsable()) return 0;
  const CWireCutSetup setup = doc ? doc->GetWireCutSetup() : CWireCutSetup();
  CContourLinker linker(op, *list, setup.wireMode, contour->GetEndPoint());
  for (POSITION pos = contour->GetHeadPosition(); pos;) {
    const C3dBase* element = contour->GetNext(pos);
    switch (element->Identify()) {
      case quadrel::kSpanLine:
      case quadrel::kSpanArc: linker.AddSpan(CSpan(*element)); break;
      case quadrel::kSpanNote: linker.Note(static_cast<const C3dNote&>(*element)); break;
      default: break;
    }
  }
  return list->GetCount();
}

}  // namespace wedm
