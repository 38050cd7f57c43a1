// wedm::IWireProgramDocument: the wire-EDM program document as the machine
// state and the NC operations see it. It extends the contours' document
// seam with the program's own values: the wire start, the open subroutine,
// the current operation of a run, the views' update and the error log of a
// generation. The edit host takes it as the document of an operation's
// Edit.
#pragma once

#include "core/Collections.h"
#include "core/CString.h"
#include "model/NcEditDocument.h"
#include "quadrel/C3dPoint.h"
#include "wedm/geometry/WireDocument.h"

namespace wedm {

class CPathInfo;

// The set-up values a wire cut reads from its document.
struct CWireCutSetup {
  double xyGuide = 0.0, uvGuide = 0.0;  // wire-guide heights
  double arcTolerance = 0.001;
  double chordTolerance = 1.0;  // µm, the animation's chord tolerance
  double wireDiameter = 0.25;
  double sparkGap = 0.02;
  // The constant-UV-offset settings: a distance and an angle in degrees.
  double taperOffset = 1e32, taperAngle = 0.0;
  bool fanucStyle = false;  // "Fanuc" programming style
  // "Insert line to prevent starting on an arc." and its largest deviation.
  bool startLine = false;
  double maxDeviation = 0.01;
  int wireMode = 2;  // the option bits every linked span starts with
};

class IWireProgramDocument : public IWireContourDocument, public INcEditDocument {
 public:
  // Hints of UpdateAllViews during a run: the current operation is about
  // to change (the old position), has changed (the new one), the run was
  // aborted (the current position).
  enum : int { kHintCurrentChanging = 110, kHintCurrentChanged = 100, kHintAborted = 40 };

  // The wire start point every run starts from.
  virtual C3dPoint GetStartPoint() const = 0;

  // ---- Contours of the cuts ------------------------------------------------------
  // The wire path of the named contour into info (reset first); the kind
  // of the contour's start note that it records, 0 for none or no such
  // contour.
  virtual int GetContourPathInfo(const CString& name, CPathInfo& info) = 0;
  // A name no contour bears, from base and a number (see the document).
  virtual CString MakeUniqueName(const CString& base) = 0;
  // Every contour a cut uses takes the heights of its role.
  virtual void UpdateContourHeights() = 0;

  // ---- The open subroutine --------------------------------------------------------
  // The state is the opening operation's kind; 0 with an empty name: none
  // is open. Both answer 1.
  virtual int SetSubroutineState(const CString& name, int state) = 0;
  virtual int GetSubroutineState(CString& name, int& state) const = 0;
  // 1 and the program number of the operation that opens a subroutine of
  // that name (letter case ignored) anywhere in the operation list; else 0.
  virtual int FindSubroutine(const CString& name, int& number) const = 0;

  // ---- The run --------------------------------------------------------------------
  // The operation being generated or highlighted: a position in the
  // operation list, or null. Setting it tells the views before and after.
  virtual POSITION GetCurrentPosition() const = 0;
  virtual void SetCurrentPosition(POSITION pos) = 0;
  virtual void UpdateAllViews(int hint, POSITION pos) = 0;
  // Appends to the error log of the generation, which the caller shows.
  virtual void ReportError(const CString& text) = 0;

  // ---- Wire cuts -------------------------------------------------------------------
  virtual CWireCutSetup GetWireCutSetup() const { return {}; }
  // The largest wire angle and U and V displacements a cut reached.
  virtual void SetWirePathLimits(double angle, double u, double v) {}
};

}  // namespace wedm
