// wedm::IWireDevice: the drawing calls the wire-EDM engine makes, in world
// coordinates. The program's views put a device context behind it; the
// engine's tests put a recording one.
#pragma once

#include "core/Types.h"

class C3dPoint;

namespace wedm {

class IWireDevice {
 public:
  // The raster operation that draws in the pen's own colour.
  static constexpr int kCopyPen = 13;

  virtual ~IWireDevice() = default;

  // A solid pen width world units wide (0: the thinnest) in colour.
  virtual void SelectPen(double width, COLORREF colour) = 0;
  // Returns the previous raster operation.
  virtual int SetROP2(int mode) = 0;
  virtual void DrawLine(const C3dPoint& from, const C3dPoint& to) = 0;
  // Arc from start about centre to end, direction 1 clockwise, 2
  // anticlockwise; start equal to end draws the full circle.
  virtual void DrawArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int dir) = 0;
  virtual void DrawCircle(const C3dPoint& centre, double radius) = 0;
  // What is drawn between BeginFill and EndFill becomes a path that
  // FillPath fills (fillOnly) or strokes and fills.
  virtual void BeginFill() = 0;
  virtual void EndFill() = 0;
  virtual void FillPath(bool fillOnly) = 0;
};

}  // namespace wedm
