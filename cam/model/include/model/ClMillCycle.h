// Milling cycle CL records other than drilling: the thread-milling helix
// (THREADMILL), the circular and rectangular spiral pockets (GOSPRLC,
// GOSPRLP) and the face mill (SKIMCUT), each with its expansion; and the
// name records that announce an area clearance (ACLEAR), a contour run
// (GOROUND) and an engraving (ENGRAVE) ahead of their moves.
#pragma once

#include "model/ClCycle.h"
#include "quadrel/C3dPoint.h"

// A thread-milling helix about a centre, from the centre's level to the end
// point's, in turns of the pitch.
class CCL_Threadmill : public CClCycleRecord<CCL_Threadmill, CLT_Threadmill> {
  DECLARE_SERIAL(CCL_Threadmill)
 public:
  int m_nDirection = 0;   // 1 clockwise, 2 anticlockwise
  int m_nCutterComp = 0;  // 0 off, -1 left, any other value right
  double m_dStartAngle = 0.0;  // degrees
  double m_dEndAngle = 0.0;    // start angle + sweep
  double m_dSweep = 0.0;       // 360 per turn, negative unless anticlockwise
  double m_dRadius = 0.0;
  double m_dPitch = 0.0;
  double m_dTurns = 0.0;  // height / pitch; 0 for a pitch of 0
  C3dPoint m_ptEnd;
  C3dPoint m_ptCentre;

  CCL_Threadmill() = default;
  CCL_Threadmill(int cutterComp, int direction, const C3dPoint& centre, const C3dPoint& end, double startAngle,
                 double radius, double pitch);

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext&) override { return 25; }

  // Widens the limit variables by the helix's circles and levels.
  void UpdateLimits(IClPostContext& pp) const;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;

 private:
  // Turns, sweep and end angle from the other fields.
  void Derive();
};

// A circular spiral pocket.
class CCL_Circpocket : public CClCycleRecord<CCL_Circpocket, CLT_Circpocket> {
  DECLARE_SERIAL(CCL_Circpocket)
 public:
  double m_dRPlane = 0.0;
  double m_dDepthPlane = 0.0;  // Z of the pocket floor
  double m_dClearance = 0.0;
  double m_dRadius = 0.0;
  int m_nPecks = 0;  // depth levels
  int m_nClimb = 0;  // non-zero: climb milling
  C3dPoint m_ptCentre;

  CCL_Circpocket() = default;
  CCL_Circpocket(double rPlane, double depthPlane, double clearance, const C3dPoint& centre, double radius, int pecks,
                 int climb)
      : CClCycleRecord(kValues),
        m_dRPlane(rPlane),
        m_dDepthPlane(depthPlane),
        m_dClearance(clearance),
        m_dRadius(radius),
        m_nPecks(pecks),
        m_nClimb(climb),
        m_ptCentre(centre) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext&) override { return 23; }
};

// A rectangular spiral pocket, turned by m_dAngle (radians) about its centre.
// Only a pocket square to the axes can go out as a controller cycle.
class CCL_Rectpocket : public CClCycleRecord<CCL_Rectpocket, CLT_Rectpocket> {
  DECLARE_SERIAL(CCL_Rectpocket)
 public:
  double m_dRPlane = 0.0;
  double m_dDepthPlane = 0.0;
  double m_dClearance = 0.0;
  double m_dWidth = 0.0;   // along the pocket's own X
  double m_dHeight = 0.0;  // along its own Y
  double m_dAngle = 0.0;
  int m_nPecks = 0;
  int m_nClimb = 0;
  C3dPoint m_ptCentre;

  CCL_Rectpocket() = default;
  CCL_Rectpocket(double rPlane, double depthPlane, double clearance, const C3dPoint& centre, double width,
                 double height, double angle, int pecks, int climb)
      : CClCycleRecord(kValues),
        m_dRPlane(rPlane),
        m_dDepthPlane(depthPlane),
        m_dClearance(clearance),
        m_dWidth(width),
        m_dHeight(height),
        m_dAngle(angle),
        m_nPecks(pecks),
        m_nClimb(climb),
        m_ptCentre(centre) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext&) override { return 22; }
};

// Face milling of the area between two corners; the first corner's Z is the
// depth to take off, the second's the initial work surface.
class CCL_Skimcut : public CClCycleRecord<CCL_Skimcut, CLT_Skimcut> {
  DECLARE_SERIAL(CCL_Skimcut)
 public:
  int m_nAlongX = 0;         // non-zero: passes along X
  int m_nBidirectional = 0;  // non-zero: zigzag passes
  int m_nPasses = 0;         // depth passes
  double m_dSwath = 0.0;     // fraction of the cutter
  double m_dClearance = 0.0;
  C3dPoint m_ptFirst;
  C3dPoint m_ptSecond;

  CCL_Skimcut() = default;
  CCL_Skimcut(const C3dPoint& first, const C3dPoint& second, double clearance, double swath, int alongX,
              int bidirectional, int passes)
      : CClCycleRecord(kValues),
        m_nAlongX(alongX),
        m_nBidirectional(bidirectional),
        m_nPasses(passes),
        m_dSwath(swath),
        m_dClearance(clearance),
        m_ptFirst(first),
        m_ptSecond(second) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext&) override { return 24; }
};

// The contour (and its islands) of an area clearance that follows.
class CCL_AreaClear : public CClRecord<CCL_AreaClear, CLT_AreaClear> {
  DECLARE_SERIAL(CCL_AreaClear)
 public:
  CString m_strContour;
  CString m_strIslands;

  CCL_AreaClear() = default;
  CCL_AreaClear(const CString& contour, const CString& islands)
      : CClRecord(kValues), m_strContour(contour), m_strIslands(islands) {}

  static const ClRecordShape& GetShape();
  void ListLine(IClPostContext& pp) override;
};

// The contour (and Z profile) of a contour run that follows.
class CCL_Goround : public CClRecord<CCL_Goround, CLT_Goround> {
  DECLARE_SERIAL(CCL_Goround)
 public:
  CString m_strContour;
  CString m_strProfile;

  CCL_Goround() = default;
  CCL_Goround(const CString& contour, const CString& profile)
      : CClRecord(kValues), m_strContour(contour), m_strProfile(profile) {}

  static const ClRecordShape& GetShape();
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

// The text of an engraving that follows.
class CCL_Engrave : public CClRecord<CCL_Engrave, CLT_Engrave> {
  DECLARE_SERIAL(CCL_Engrave)
 public:
  CString m_strText;

  CCL_Engrave() = default;
  explicit CCL_Engrave(const CString& text) : CClRecord(kValues), m_strText(text) {}

  static const ClRecordShape& GetShape();
  void ListLine(IClPostContext& pp) override;
};
