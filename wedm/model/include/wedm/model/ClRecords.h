// The wire-EDM record classes: texts, numbers, modes, the subroutine
// structure, the machine records and the straight 4-axis move.
#pragma once

#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "wedm/model/CLdata.h"

namespace wedm {

// The common shape of a record class: its type from the record table.
template <int TYPE>
class CWireRecord : public CCLdata {
 public:
  static constexpr int kType = TYPE;
  int GetType() const override { return TYPE; }
};

#define WEDM_RECORD(cls) class CCL_##cls : public CWireRecord<WCL_##cls>

// A record that hands a text to the run: the part number, an inserted line,
// a comment.
template <int TYPE>
class CTextRecord : public CWireRecord<TYPE> {
 public:
  CString m_strText;
  CTextRecord() = default;
  explicit CTextRecord(const CString& text) : m_strText(text) {}
  static const char* Rule();
  std::span<const WireField> Fields() const override {
    static const WireField rows[] = {FieldOf<&CTextRecord::m_strText>()};
    return rows;
  }
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { this->PostStandard(pp, Rule()); }
  void ListLine(IWirePostRun& pp) override;
};
class CCL_Partno : public CTextRecord<WCL_Partno> { using CTextRecord::CTextRecord; };
class CCL_Insert : public CTextRecord<WCL_Insert> { using CTextRecord::CTextRecord; };
class CCL_Comment : public CTextRecord<WCL_Comment> { using CTextRecord::CTextRecord; };

WEDM_RECORD(Progno) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nNumber = 0;
  CCL_Progno() = default;
  explicit CCL_Progno(int number) : m_nNumber(number) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "PROGNO"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Units) {
 public:
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "UNITS"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Stop) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nMandatory = 1;
  CCL_Stop() = default;
  explicit CCL_Stop(int mandatory) : m_nMandatory(mandatory) {}
  const char* Rule() const { return m_nMandatory ? "STOP" : "OPSTOP"; }
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, Rule()); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(PPFun) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nFunction = 0;
  double m_dValue = 0.0;
  CCL_PPFun() = default;
  CCL_PPFun(int function, double value) : m_nFunction(function), m_dValue(value) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "PPFUN"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Cutcom) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nSide = 0;  // 0 off, -1 left, other right
  int m_nRegister = 0;
  CCL_Cutcom() = default;
  CCL_Cutcom(int side, int reg) : m_nSide(side), m_nRegister(reg) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "CUTCOM"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Feedrate) {
 public:
  std::span<const WireField> Fields() const override;
  double m_dFeed = 0.0;  // mm/min
  CCL_Feedrate() = default;
  explicit CCL_Feedrate(double feed) : m_dFeed(feed) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "FEEDRATE"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Arctol) {
 public:
  std::span<const WireField> Fields() const override;
  double m_dTolerance = 0.0;
  CCL_Arctol() = default;
  explicit CCL_Arctol(double tolerance) : m_dTolerance(tolerance) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "ARCTOL"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Origin) {
 public:
  std::span<const WireField> Fields() const override;
  C3dPoint m_point;
  int m_nRegister = 0;
  CCL_Origin() = default;
  CCL_Origin(const C3dPoint& point, int reg) : m_point(point), m_nRegister(reg) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "ORIGIN"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Gohome) {
 public:
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "GOHOME"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Drill) {
 public:
  std::span<const WireField> Fields() const override;
  double m_dReserved = 0.0;
  double m_dDepth = 0.0;
  C3dPoint m_point;
  CCL_Drill() = default;
  CCL_Drill(const C3dPoint& point, double reserved, double depth)
      : m_dReserved(reserved), m_dDepth(depth), m_point(point) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Subroutine) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nNumber = 0;
  CString m_strName;
  CCLdataList m_body;
  CCL_Subroutine() = default;
  CCL_Subroutine(const CString& name, int number) : m_nNumber(number), m_strName(name) {}
  ~CCL_Subroutine() override { DeleteWireClList(m_body); }
  int GetPostWeight() const override { return static_cast<int>(m_body.GetCount()); }
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
  // Posts every body record in order; a body already being posted (a
  // subroutine that calls itself, directly or through others) posts
  // nothing, shows the message and asks the run to stop.
  void PostBody(IWirePostRun& pp);

 private:
  bool m_bPosting = false;
};

WEDM_RECORD(Subend) {
 public:
  std::span<const WireField> Fields() const override;
  CString m_strName;
  int m_nNumber = 0;
  CCL_Subend() = default;
  CCL_Subend(const CString& name, int number) : m_strName(name), m_nNumber(number) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "END"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(Subcall) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nNumber = 0;
  int m_nRepeats = 1;
  CString m_strName;
  CCL_Subcall() = default;
  CCL_Subcall(const CString& name, int number, int repeats)
      : m_nNumber(number), m_nRepeats(repeats), m_strName(name) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(OperationNumber) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nReserved = 1;
  int m_nNumber = 0;
  int m_nExpansion = 0;
  CCL_OperationNumber() = default;
  CCL_OperationNumber(int number, int expansion) : m_nNumber(number), m_nExpansion(expansion) {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "OPNUM"); }
  void ListLine(IWirePostRun& pp) override;
};

// A step-and-repeat pattern: its start with the counts, a copy, the
// transform of a copy, its end.
WEDM_RECORD(RepeatOp) {
 public:
  std::span<const WireField> Fields() const override;
  enum Kind : int { kNone = 0, kStart = 1, kEnd = 2, kCopy = 3, kTransform = 4 };
  double m_dXDX = 0.0, m_dYDX = 0.0, m_dXDY = 0.0, m_dYDY = 0.0, m_dXC = 0.0, m_dYC = 0.0, m_dAngle = 0.0;
  int m_nXIndex = 0, m_nYIndex = 0, m_nCIndex = 0;
  int m_nDirection = 0;  // 1 clockwise, 2 anticlockwise
  int m_nKind = kEnd;

  CCL_RepeatOp() { Reset(); m_nKind = kEnd; }
  CCL_RepeatOp(int kind, int x, int y, int c, int direction) {
    Reset();
    m_nKind = kind;
    m_nXIndex = x;
    m_nYIndex = y;
    m_nCIndex = c;
    m_nDirection = direction;
  }
  CCL_RepeatOp(double xdx, double ydx, double xdy, double ydy, double xc, double yc, double angle) {
    Reset();
    m_dXDX = xdx; m_dYDX = ydx; m_dXDY = xdy; m_dYDY = ydy; m_dXC = xc; m_dYC = yc; m_dAngle = angle;
    m_nKind = kTransform;
  }
  virtual void Reset();
  // The transform, counts, direction and kind go into their variables
  // before the rule runs.
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "REPEAT"); }
  void ListLine(IWirePostRun& pp) override;
};

// Machine records.

WEDM_RECORD(Generator) {
 public:
  std::span<const WireField> Fields() const override;
  double m_dDiameter = 0.0;
  double m_dSparkGap = 0.0;
  int m_nSetting[3] = {0, 0, 0};
  CCL_Generator() = default;
  CCL_Generator(double diameter, double gap, int s1, int s2, int s3)
      : m_dDiameter(diameter), m_dSparkGap(gap), m_nSetting{s1, s2, s3} {}
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override { PostStandard(pp, "GENERATOR"); }
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(EdmMode) {
 public:
  std::span<const WireField> Fields() const override;
  int m_nAxes = 2;
  CCL_EdmMode() = default;
  explicit CCL_EdmMode(int axes) : m_nAxes(axes) {}
  virtual int GetAxes() const { return m_nAxes; }
  void PostSetVariables(IWirePostRun& pp) override;
  void PostSetDirection(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

// Cutting and threading the wire: no fields, the rule name listed alone.
template <int TYPE>
class CWireAction : public CWireRecord<TYPE> {
 public:
  void PostSetDirection(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};
class CCL_CutWire : public CWireAction<WCL_CutWire> {};
class CCL_ThreadWire : public CWireAction<WCL_ThreadWire> {};

WEDM_RECORD(Zplanes) {
 public:
  std::span<const WireField> Fields() const override;
  double m_dThickness = 0.0;
  double m_dXYPlane = 0.0;
  double m_dUVPlane = 0.0;
  CCL_Zplanes() = default;
  CCL_Zplanes(double thickness, double xy, double uv) : m_dThickness(thickness), m_dXYPlane(xy), m_dUVPlane(uv) {}
  bool IsGeometry() const override { return true; }
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

WEDM_RECORD(WireGuides) {
 public:
  std::span<const WireField> Fields() const override;
  double m_dThickness = 0.0;
  double m_dXYGuide = 0.0;
  double m_dUVGuide = 0.0;
  int m_nRecalc = 0;
  CCL_WireGuides() = default;
  CCL_WireGuides(double thickness, double xy, double uv)
      : m_dThickness(thickness), m_dXYGuide(xy), m_dUVGuide(uv), m_nRecalc(xy != 0.0 || uv != 0.0 ? 1 : 0) {}
  bool IsGeometry() const override { return true; }
  // True when both guide heights are defined.
  virtual bool GetGuides(double& thickness, double& xy, double& uv) const;
  // A guide height of 1e32 or more in size is undefined.
  virtual bool IsDefined(double value) const;
  virtual int& RecalcFlag() { return m_nRecalc; }
  void PostSetVariables(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

// A straight move on both the XY and the UV contour.
WEDM_RECORD(Linlin) {
 public:
  std::span<const WireField> Fields() const override;
  enum Kind : int { kCut = 0, kApproach = 32, kRetract = 64, kAngled = 256 };
  C3dPoint m_xyStart, m_xyEnd, m_uvStart, m_uvEnd;
  C3dPoint m_xyCorner, m_uvCorner;
  double m_dP = 0.0, m_dQ = 0.0;
  double m_dXYCornerRadius = 0.0, m_dUVCornerRadius = 0.0;
  int m_bRapid = 0;
  int m_bCorner = 0;
  int m_nKind = kCut;

  CCL_Linlin() = default;
  CCL_Linlin(const C3dPoint& xyStart, const C3dPoint& xyEnd, const C3dPoint& uvStart, const C3dPoint& uvEnd,
             double p, double q, bool rapid, int kind)
      : m_xyStart(xyStart), m_xyEnd(xyEnd), m_uvStart(uvStart), m_uvEnd(uvEnd), m_dP(p), m_dQ(q),
        m_bRapid(rapid ? 1 : 0), m_nKind(kind) {}

  virtual double GetXYAngle() const { return m_xyStart.Absang(m_xyEnd); }
  virtual void SetLinarc(const C3dPoint& xy, const C3dPoint& uv, double xyRadius, double uvRadius);
  virtual bool IsLinarc() const { return m_bCorner; }
  // The rule the move runs with this run's definition, null for none.
  const char* ChooseRule(IWirePostRun& pp) const;
  // The keyword of its listing line.
  const char* ListName() const;

  void PostSetVariables(IWirePostRun& pp) override;
  void PostSetDirection(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

// An arc on both the XY and the UV contour.
WEDM_RECORD(Arcarc) {
 public:
  std::span<const WireField> Fields() const override;
  enum Kind : int { kStandardCone = 2, kIsoRadius = 3, kProgRadius = 4, kGeneral = 5 };
  C3dArc m_xyArc, m_uvArc;
  double m_dP = 0.0, m_dQ = 0.0;
  int m_nKind = kGeneral;
  int m_nSplit = 0;

  CCL_Arcarc() = default;
  CCL_Arcarc(const C3dArc& xy, const C3dArc& uv, double p, double q, int kind, int split)
      : m_xyArc(xy), m_uvArc(uv), m_dP(p), m_dQ(q), m_nKind(kind), m_nSplit(split) {}

  int GetPostVariant(IWirePostRun&) override { return 12; }
  // The corners of the tangents at the arcs' ends: XCORNER, YCORNER and
  // UCORNER, VCORNER are set for each side that has one. True when the XY
  // side has one.
  virtual bool CalcCorners(IWirePostRun& pp, C3dPoint& xyCorner, C3dPoint& uvCorner);
  virtual double GetXYRadius() const { return m_xyArc.radius; }
  virtual double GetXYStartAngle() const { return m_xyArc.GetStartAngle(); }
  virtual double GetXYEndAngle() const { return m_xyArc.GetEndAngle(); }
  virtual double GetUVRadius() const { return m_uvArc.radius; }
  virtual double GetUVStartAngle() const { return m_uvArc.GetStartAngle(); }
  virtual double GetUVEndAngle() const { return m_uvArc.GetEndAngle(); }
  // Posts a pair of which either arc sweeps more than a half turn as two
  // halves; false, posting nothing, otherwise.
  virtual bool SplitAtMidpoint(IWirePostRun& pp);
  // Posts the pair in pieces that end where the XY arc crosses the axes
  // through its centre; false, posting nothing, when the XY arc stays in
  // one quadrant (or a quarter turn from an axis).
  virtual bool SplitAtQuadrants(IWirePostRun& pp);
  // 1 break into straight moves, 2 "STDCON", 3 "ISORAD", 4 "PRGRAD",
  // 5 "ARCARC", 0 nothing.
  int GetArcForm(IWirePostRun& pp) const;
  // Posts the pair as straight moves, at most kMaxArcSteps of them.
  void BreakUp(IWirePostRun& pp) const;
  // The number of straight moves the break-up posts.
  int CountSteps() const;

  void PostSetVariables(IWirePostRun& pp) override;
  void PostSetDirection(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

// An arc on one contour and a straight line on the other.
WEDM_RECORD(ArcLin) {
 public:
  std::span<const WireField> Fields() const override;
  C3dArc m_arc;
  C3dLine m_line;
  int m_nLineOnXY = 1;  // not 0: the line is the XY side, the arc the UV side

  CCL_ArcLin() = default;
  CCL_ArcLin(const C3dArc& arc, const C3dLine& line, int lineOnXY) : m_arc(arc), m_line(line), m_nLineOnXY(lineOnXY) {}

  // Posts the move as straight moves, at most kMaxArcSteps of them.
  void BreakUp(IWirePostRun& pp) const;
  // The number of straight moves the break-up posts.
  int CountSteps() const;

  void PostSetVariables(IWirePostRun& pp) override;
  void PostSetDirection(IWirePostRun& pp) override;
  void PostProcess(IWirePostRun& pp) override;
  void ListLine(IWirePostRun& pp) override;
};

#undef WEDM_RECORD

// The tangency flag after a move whose end direction is ENDANG.
void SetTangencyFlag();
// Widens the extent box by the two points, or the box, when LIMITS is on.
void WidenExtents(const C3dPoint& a, const C3dPoint& b);
void WidenExtents(const C3dRect& box);

}  // namespace wedm
