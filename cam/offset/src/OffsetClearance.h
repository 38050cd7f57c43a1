// Internal to the offset engine: the verdicts of the piece selection through
// an index of the contour's outline. The outline is gathered once into a
// tree of its spans and kept while the contour's spans keep their values,
// so that the passes of a pocket share it; every piece then meets only the
// contour spans that could fail one of the exact tests of
// COffsetEngine::ValidatePiece, and those tests are made unchanged.
#pragma once

#include <memory>

#include "offset/OffsetEngine.h"

namespace offsetsel {

class CPieceClearance {
 public:
  // Pieces offset by d from contour, for engine e; the contour and the
  // engine's tolerances must not change while this lives.
  CPieceClearance(const COffsetEngine& e, const CLinkList& contour, double d);
  ~CPieceClearance();
  CPieceClearance(const CPieceClearance&) = delete;
  CPieceClearance& operator=(const CPieceClearance&) = delete;

  // The verdict of e.ValidatePiece(piece, contour, d, false).
  int Validate(const CSpan& piece);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace offsetsel
