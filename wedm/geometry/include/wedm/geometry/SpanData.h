// Contours made by scripts. An automation span-data object holds a list of
// drawing records (moves, lines, arcs, Bézier curves, notes); the document
// turns the list into a named contour. An automation point carries one
// position. Both are automation objects of the program; the contour code
// sees them through the two interfaces here.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class IDispatch;

namespace wedm {

class IWireContourDocument;

// One record of a span-data object, the point in the document's units.
struct strSpanData {
  enum : int {
    kMove = 1,
    kLine = 2,
    kArcEnd = 3,         // extra: 1 clockwise, 2 anticlockwise
    kBezierEnd = 4,
    kBezierControl = 5,  // extra: 0 the first control point, else the second
    kArcCentre = 6,
    kNote = 7,
  };
  C3dPoint point;
  CString text;  // notes only
  int extra = 0;
  int kind = 0;
};

class IWireSpanData {
 public:
  virtual ~IWireSpanData() = default;
  virtual int GetRecordCount() const = 0;
  // Throws std::invalid_argument for an index outside 0 .. count - 1.
  virtual strSpanData GetRecord(int index) const = 0;
  // Chains the records into contour order, rewriting them.
  virtual bool Sort() = 0;
};

class IWirePoint {
 public:
  virtual ~IWirePoint() = default;
  // x, y and z, in the document's units.
  virtual C3dPoint GetPoint() const = 0;
};

// The automation object behind the interface, when it is one of this
// process's and of that kind; else null.
IWireSpanData* SpanDataFromDispatch(IDispatch* object);

// The contour of that name (letter case ignored) is filled from the span
// data's records: kind 1 (pattern) makes a point at every move, kinds 2 and
// 4 (contour, profile) lines, arcs, Bézier curves and notes, the records
// first chained into order. Record points are converted to millimetres and
// moved by origin (mm). Unknown names make a new contour. False, nothing
// changed, when spanData is not a span-data object; false when a span could
// not be made (reported; the spans made so far stay). The document's wire
// start point is worked out again afterwards.
bool BuildContourFromSpanData(IWireContourDocument& doc, const C3dPoint& origin, IDispatch* spanData,
                              const CString& name, double depth, int kind);

// 0 with point set (in millimetres) when object is an automation point;
// 1, point unchanged, when it is null or no point.
int PointFromDispatch(const IWireContourDocument& doc, IDispatch* object, C3dPoint& point);

}  // namespace wedm
