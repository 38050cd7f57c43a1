// wedm::IWireDevice: the drawing calls the wire-EDM engine makes, in world
// coordinates. The program's views put a device context behind it; the
// engine's tests put a recording one.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class C3dBase;
class C3dPoint;

namespace wedm {

class IWireContourDocument;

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

  // ---- Contours -------------------------------------------------------------------
  // Flag of DrawEntityEx: the span is a note.
  static constexpr int kNoteFlag = 0x400;
  // The pen a selection replaced, to be put back with RestorePen.
  using PenHandle = const void*;

  // Selects a pen of the style, world width (0: the thinnest) and colour.
  virtual PenHandle SelectPen(int style, double width, COLORREF colour) = 0;
  virtual void RestorePen(PenHandle previous) = 0;
  // A span by its kind at the height.
  virtual void DrawEntity(const C3dBase& span, int flags, double height) = 0;
  // A span by its kind between two heights, with its number and label.
  virtual void DrawEntityEx(const C3dBase& span, int flags, double height1, double height2, int index,
                            const CString& label) = 0;
  // The document of the view drawn into; null when the device has no view.
  virtual IWireContourDocument* GetDocument() const = 0;
  // Screen colour 1..16 of the user's settings.
  virtual COLORREF GetScreenColor(int number) const = 0;
};

}  // namespace wedm
