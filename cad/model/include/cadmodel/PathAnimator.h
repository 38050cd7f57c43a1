// IPathAnimator: the toolpath animation as the entities see it. Path
// entities feed their moves through CVelderData::AnimatePath; the animator
// draws the tool along them. The drawing program's animator implements it,
// and CRecordingPathAnimator records what it is asked, for tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class CAffine;
class CVelderLayer;

class IPathAnimator {
 public:
  // State word value of an animation that was stopped or cancelled: an
  // entity stops feeding spans once it sees it.
  static constexpr int kStopped = 3;

  virtual ~IPathAnimator();

  // Current position of the tool.
  C3dPoint m_ptCurrent;
  // Top and bottom heights of the path.
  double m_dClearance = 0.0;
  double m_dDepth = 0.0;
  double m_dToolDiameter = 0.0;
  // Transform applied to the points by SetPoint; not owned, may be null.
  const CAffine* m_pTransform = nullptr;
  int m_nState = 0;

  bool IsStopped() const { return m_nState == kStopped; }
  // Applies the attached transform to p (nothing without one).
  void SetPoint(C3dPoint& p) const;

  // Rapid jump to p; the tool symbol redrawn there.
  virtual void MoveTo(const C3dPoint& p) = 0;
  // Straight move from the current position; stops early when cancelled.
  virtual void LineTo(const C3dPoint& p) = 0;
  // Arc move about centre to end; direction 1 clockwise, 2 anticlockwise.
  virtual void ArcTo(const C3dPoint& centre, const C3dPoint& end, int direction) = 0;
  // Along a Bézier whose first control point is the current position.
  virtual void BezierTo(const C3dPoint& second, const C3dPoint& third, const C3dPoint& fourth) = 0;
  // Removes the tool symbol, clears the position, scale 1.0.
  virtual void Reset() = 0;
  // Sets the tool and builds its symbol; colour -1 is the layer's colour.
  virtual void SetTool(double diameter, CVelderLayer* layer, int colour) = 0;
  // Shows the name of the path being animated.
  virtual void ShowName(const CString& text) = 0;
};

// An animator that draws nothing and keeps a list of the calls. Moves update
// the current position; with m_nStopAfter > 0 the animator reports itself
// stopped once that many moves were made.
class CRecordingPathAnimator : public IPathAnimator {
 public:
  enum class Op { moveTo, lineTo, arcTo, bezierTo, reset, setTool, showName };
  struct Call {
    explicit Call(Op what, std::initializer_list<C3dPoint> at = {}) : op(what) {
      int i = 0;
      for (const C3dPoint& p : at)
        if (i < 3) points[i++] = p;
    }
    Op op;
    C3dPoint points[3];  // moveTo, lineTo: [0]; arcTo: centre, end; bezierTo: the three
    int direction = 0;   // arcTo
    double diameter = 0.0;
    CVelderLayer* layer = nullptr;
    int colour = 0;
    CString text;
  };

  std::vector<Call> m_calls;
  int m_nStopAfter = 0;

  void MoveTo(const C3dPoint& p) override;
  void LineTo(const C3dPoint& p) override;
  void ArcTo(const C3dPoint& centre, const C3dPoint& end, int direction) override;
  void BezierTo(const C3dPoint& second, const C3dPoint& third, const C3dPoint& fourth) override;
  void Reset() override;
  void SetTool(double diameter, CVelderLayer* layer, int colour) override;
  void ShowName(const CString& text) override;

 private:
  void Move(Call call, const C3dPoint& to);
  int m_nMoves = 0;
};
