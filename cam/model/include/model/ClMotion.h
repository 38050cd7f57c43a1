// Motion CL records: linear and rapid moves (GOTO), thread-cutting feed
// moves (SCREWING), circular moves (GOCIRC) and returns to a turret's home
// position (GOHOME); and the contour geometry that is carried into the CL
// data without moving the tool (POINT, LINE, CIRCLE).
#pragma once

#include "model/CLdata.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dPoint.h"

class CCL_Point : public CClRecord<CCL_Point, CLT_Point> {
  DECLARE_SERIAL(CCL_Point)
 public:
  C3dPoint m_Point;

  CCL_Point() = default;
  explicit CCL_Point(const C3dPoint& point) : CClRecord(kValues), m_Point(point) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Line : public CClRecord<CCL_Line, CLT_Line> {
  DECLARE_SERIAL(CCL_Line)
 public:
  C3dLine m_Line;

  CCL_Line() = default;
  explicit CCL_Line(const C3dLine& line) : CClRecord(kValues), m_Line(line) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Circle : public CClRecord<CCL_Circle, CLT_Circle> {
  DECLARE_SERIAL(CCL_Circle)
 public:
  C3dArc m_Arc;

  CCL_Circle() = default;
  explicit CCL_Circle(const C3dArc& arc) : CClRecord(kValues), m_Arc(arc) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A linear move; a rapid one runs "RAPID" before "GOTO" (or "RETRACT").
class CCL_Goto : public CClRecord<CCL_Goto, CLT_Goto> {
  DECLARE_SERIAL(CCL_Goto)
 public:
  // Any of these bits: the post takes the start from its previous position.
  static constexpr int kStartFromPost = 0x700;

  int m_nFlags = 0;
  C3dPoint m_ptStart;
  C3dPoint m_ptEnd;
  int m_bRapid = 0;

  CCL_Goto() = default;
  CCL_Goto(const C3dPoint& start, const C3dPoint& end, int rapid)
      : CClRecord(kValues), m_ptStart(start), m_ptEnd(end), m_bRapid(rapid) {}

  static const ClRecordShape& GetShape();
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  BOOL ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange& exchange) override;
  int PostSetVariables(IClPostContext& pp) override;
  void PostSetDirection(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  // A move away from the work: straight up on a milling machine, outwards
  // along the turret's side or along the axis on a lathe.
  bool IsRetract(IClPostContext& pp) const;
  void UpdateLimits(IClPostContext& pp) const;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

class CCL_Screwcut : public CClRecord<CCL_Screwcut, CLT_Screwcut> {
  DECLARE_SERIAL(CCL_Screwcut)
 public:
  C3dPoint m_ptStart;
  C3dPoint m_ptEnd;

  CCL_Screwcut() = default;
  CCL_Screwcut(const C3dPoint& start, const C3dPoint& end) : CClRecord(kValues), m_ptStart(start), m_ptEnd(end) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostSetDirection(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  void UpdateLimits(IClPostContext& pp) const;
};

// A circular move. With m_bQuadrantMode set, the definition's arc mode
// decides whether it goes out as one arc, two halves, quadrant arcs or
// chords.
class CCL_Gocirc : public CClRecord<CCL_Gocirc, CLT_Gocirc> {
  DECLARE_SERIAL(CCL_Gocirc)
 public:
  C3dArc m_Arc;
  int m_bQuadrantMode = 0;

  CCL_Gocirc() = default;
  CCL_Gocirc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction)
      : CClRecord(kValues), m_Arc(direction, start, centre, end), m_bQuadrantMode(1) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostSetDirection(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext& pp) override;

  // The arc as chords within the arc tolerance, framed by VECTOR on and off.
  void PostAsLines(IClPostContext& pp);
  // The arc split at the quadrant points.
  void PostByQuadrants(IClPostContext& pp);
  // An arc above a half turn as two arcs.
  void PostInHalves(IClPostContext& pp);

  bool IsHelical() const { return m_Arc.start.z != m_Arc.end.z; }
  void UpdateLimits(IClPostContext& pp) const;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;

 private:
  void PostPlainArc(IClPostContext& pp);
  // Posts a temporary piece of this arc as a plain arc.
  static void PostPiece(IClPostContext& pp, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                        int direction);
};

// A return to a turret's home position; the next record returns to the
// turret that was current before.
class CCL_Gohome : public CClRecord<CCL_Gohome, CLT_Gohome> {
  DECLARE_SERIAL(CCL_Gohome)
 public:
  C3dPoint m_Point;
  int m_nTurret = 0;

  CCL_Gohome() = default;
  CCL_Gohome(const C3dPoint& point, int turret) : CClRecord(kValues), m_Point(point), m_nTurret(turret) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};
