// Internal to the offset engine: the deeper passes of a pocket made from the
// contour spans whose offsets make up the pass before.
//
// A point of the offset of a contour span at d lies on the span's normal,
// |d| from it; the point of the same normal at d1 (same side, |d1| < |d|)
// lies |d| - |d1| nearer. When some outline point comes nearer than |d1| to
// that point, it comes nearer than |d| to the farther one. So a span that
// keeps no piece of its offset at d1 keeps none at any greater distance on
// that side, and the pass at d needs only the offsets of the spans that
// kept pieces at d1. Those are made as the whole contour's are (the spans
// that follow one another joined the same way), then split and selected
// against the whole contour, so the pass is the one the whole contour gives.
#pragma once

#include <cstdint>

#include "offset/OffsetEngine.h"

namespace offsetpass {

// How a raw offset, and the pass made of it, know their contour: the hold
// on the contour they were made within (0 when none), and whether the
// contour was walked for them (its hash then stands for it).
struct ContourSeen {
  uint64_t hold = 0;
  bool bWalked = false;
};

// Made as OffsetContour(d) begins. When the last pass the engine kept may
// stand for its contour (the same contour and tuning, closed contours of
// lines and arcs, every chain of the pass closed, d beyond its distance on
// the same side, nothing in m_lstOffset), Made() is true and m_lstOffset
// holds the raw offset at d of the spans that pass was made of. Otherwise
// the whole contour is offset as before; on leaving, the raw offset made
// is noted so that the selection that follows may note its pass.
class CRawOffsetStep {
 public:
  CRawOffsetStep(COffsetEngine& e, double d);
  ~CRawOffsetStep();
  CRawOffsetStep(const CRawOffsetStep&) = delete;
  CRawOffsetStep& operator=(const CRawOffsetStep&) = delete;
  bool Made() const { return m_bMade; }

 private:
  COffsetEngine& m_e;
  double m_d;
  bool m_bNote = false;
  bool m_bMade = false;
  ContourSeen m_seen;
};

// Made as SplitAndSelect(d) begins; on leaving, when the raw offset split
// was the one OffsetContour(d) made, the pieces it kept are noted as the
// engine's last pass.
class CPassStepNote {
 public:
  CPassStepNote(COffsetEngine& e, double d);
  ~CPassStepNote();
  CPassStepNote(const CPassStepNote&) = delete;
  CPassStepNote& operator=(const CPassStepNote&) = delete;
  // The selection's count of pieces kept. A pass made from the last one
  // whose chains do not all close is made again from the whole contour
  // (its pieces leave the pass list first): the pieces that pass keeps
  // are counted instead.
  int Checked(int kept);
  // Whether the raw offset split is the one OffsetContour(d) made, of the
  // whole contour or of the spans of the pass before.
  bool Noted() const { return m_bNote; }
  // Whether that raw offset is of the spans of the pass before.
  bool Stepped() const { return m_bNote && m_bStepped; }
  // Where the cuts are many, whether a pass made from the pass before may
  // have its runs of pieces asked (false once such a pass left fewer
  // pieces unasked than half those it kept), and what this one's asking
  // came to.
  bool RunsMayPay() const;
  void RunsPaid(bool bPaid);

 private:
  COffsetEngine& m_e;
  double m_d;
  bool m_bNote = false;
  bool m_bStepped = false;
  CLinkNode* m_before = nullptr;
  // The pass as Checked read it, closed: its pieces and their hash.
  bool m_bRead = false;
  int m_nPieces = 0;
  uint64_t m_passHash = 0;
  ContourSeen m_seen;  // the raw offset's
};

}  // namespace offsetpass
