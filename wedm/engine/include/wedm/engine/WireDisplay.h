// wedm::IWireDisplay: what the machine state asks of the program's windows
// while it runs: the drawing half of a move, the wire between its guides,
// the machine status form, the wait at a program stop, a progress dialog
// and timed pauses. The program's view and main window stand behind it;
// tests put a recording stand-in that never waits.
#pragma once

#include "core/Types.h"

class C3dPoint;

namespace wedm {

class IWireDevice;
class IWireProgramDocument;

class IWireDisplay {
 public:
  // Display mode bits: an animated run; the value of a run that draws into
  // no screen device.
  static constexpr int kAnimated = 0x800;
  static constexpr int kNoScreen = 0x1004140B;
  // Message ids of the status form.
  enum : UINT { kShowPositions = 0x7807, kShowCutLengths = 0x7809, kShowDisplacements = 0x7813, kShowAngle = 0x7814 };

  virtual ~IWireDisplay() = default;

  // ---- The view -------------------------------------------------------------------
  // The drawing device of the view, null when it has none. It draws into
  // a client device context of the view, or, while the display mode is
  // kNoScreen, into the one it was given (printing).
  virtual IWireDevice* GetDevice() = 0;
  virtual IWireProgramDocument* GetDocument() = 0;
  virtual int GetDisplayMode() const = 0;
  // The drawing half of a straight wire move from the machine's positions
  // to the new ones (traces, animation, the wire).
  virtual void DrawMove(const C3dPoint& fromXY, const C3dPoint& fromUV, const C3dPoint& toXY,
                        const C3dPoint& toUV, bool rapid, int kind) = 0;
  // The colour moves are drawn in.
  virtual COLORREF GetMoveColour() const = 0;
  // 1 plan, 2 front, 3 end, 4 isometric.
  virtual int GetViewType() const { return 1; }
  // The world length that many pixels of the view cover.
  virtual double PixelsToWorld(double pixels) const { return pixels; }
  // The wire between an XY and a UV point with the raster operation.
  virtual void DrawWireSegment(const C3dPoint& xy, const C3dPoint& uv, int rop) = 0;

  // ---- The main window ------------------------------------------------------------
  // Sends a status form message: positions (two points), cut lengths,
  // displacements (a and b in the x of each point) or the wire angle.
  virtual void SendStatus(UINT message, const C3dPoint& a, const C3dPoint& b) = 0;
  virtual void UpdateStatusForm() = 0;
  // Holds the run while a stop is pending, showing 33456.
  virtual void WaitForStart() = 0;
  // A timed pause of an animated run (500, 1500, 20 ms), not a busy wait.
  virtual void Pause(int milliseconds) = 0;
  // A cancellable progress dialog with a text id and a range.
  virtual void BeginProgress(UINT textId, int range) = 0;
  virtual void StepProgress(int by) = 0;
  virtual bool IsProgressCancelled() = 0;
  virtual void EndProgress() = 0;
};

}  // namespace wedm
