// wedm::IWireContourDocument: what the contours ask of the wire-EDM
// document that holds them -- the role a contour plays in the cuts, the
// contour list, the modified flag, the wire start point and the units.
// The program's document puts itself behind it; tests put a stand-in.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

namespace wedm {

class CGeometry;

class IWireContourDocument {
 public:
  // The roles of a contour in the document's cuts.
  enum : int { kUnused = 0, kTwoAxis = 18, kXYContour = 33, kUVContour = 34 };
  // The unit code of inch documents.
  static constexpr int kInches = 1;

  virtual ~IWireContourDocument() = default;

  // The role the cuts give the contour. When both heights are asked for
  // and the role is not kUnused, they receive the contour's two heights,
  // which the contour takes as its own too.
  virtual int GetContourPlane(CGeometry& contour, double* z1, double* z2) = 0;
  // The first contour of that name, letter case ignored; null for an empty
  // name or none.
  virtual CGeometry* FindGeometry(const CString& name) = 0;
  // Appends the contour, which the document then owns. False when memory
  // ran out: the contour stays the caller's.
  virtual bool AddGeometry(CGeometry* contour) = 0;
  virtual void SetModifiedFlag(bool modified = true) = 0;
  // Works the wire start point out again from the contours' notes.
  virtual void FindStartPoint() = 0;
  // 1 inches; anything else millimetres.
  virtual int GetUnits() const = 0;
};

// Millimetres from the document's units: times 25.4 in inch documents.
double UnitsToMm(const IWireContourDocument& doc, double value);
C3dPoint UnitsToMm(const IWireContourDocument& doc, const C3dPoint& p);

}  // namespace wedm
