// Tool, spindle, feed and coolant CL records: the tool change (SETOOL,
// DESCRIBE, TOOL, SELCTL), the tool-load position of a turret (TLOAD), the
// spindle with its feeds (SPINDLE), spindle speed and feed rate alone
// (SPINSPEED, FEDRAT), coolant, program and optional stops, dwells and block
// skip. Each loads the post-processor's variables and flags and runs the
// macro of its keyword.
#pragma once

#include "model/CLdata.h"
#include "quadrel/C3dPoint.h"

// The post-processor's tool-type code (flag TOOLTYPE) of a tool library
// type 0..15; 0 for any other type.
int ClPostToolType(int toolType);

// Listing text of an approach code 0..9 of a defined tool ("" for 1 and
// any other code).
const char* ClApproachText(int approach);
// Sets SETDIR and SETPOS by the approach code; code 1 and codes outside
// 0..9 leave both as they are.
void ClSetApproachFlags(IClPostContext& pp, int approach);
// "FRONT" for turret 2, "REAR" for 1, "NONE" for any other.
const char* ClTurretText(int turret);

class CCL_Tool : public CClRecord<CCL_Tool, CLT_Tool> {
  DECLARE_SERIAL(CCL_Tool)
 public:
  static constexpr double kNoCutDepth = -1e32;

  int m_nMachine = 0;
  int m_nToolType = -1;
  int m_nPostToolType = 0;
  int m_bTurningData = 0;
  double m_dDiameter = 0.0;
  double m_dCornerRadius = 0.0;
  double m_dLead = 0.0;
  double m_dLength = 0.0;
  double m_dTipRadius = 0.0;
  double m_dZOffset = 0.0;
  double m_dXOffset = 0.0;
  double m_dPrimaryAngle = 0.0;
  double m_dIncludedAngle = 0.0;
  double m_dWidth = 0.0;
  double m_dCutDepth = kNoCutDepth;
  CString m_strDescription;
  CString m_strName;
  CString m_strDrawing;
  CString m_strTypeText;

  CCL_Tool() = default;
  CCL_Tool(int machine, int toolType, int postToolType, const CString& description);

  static const ClRecordShape& GetShape();
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  // Type -1, all dimensions 0, no cut depth.
  virtual void Reset();
  void SetMillData(int machine, double diameter, double lead, double length);
  void SetTurningData(int machine, double tipRadius, double zOffset, double xOffset, double primaryAngle,
                      double includedAngle, double width);
  void SetTypeText(const char* text) {
    if (text) m_strTypeText = text;
  }
  void SetCutDepth(double value) { m_dCutDepth = value; }
  static bool IsTurningType(int toolType) { return toolType >= 6 && toolType <= 11; }

  // The ten tool dimensions TDIM1..TDIM10 of the milling or the turning
  // set, in that order.
  void GetDimensions(bool turning, double dims[10]) const;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

class CCL_SetTool : public CClRecord<CCL_SetTool, CLT_SetTool> {
  DECLARE_SERIAL(CCL_SetTool)
 public:
  int m_nApproach = 0;
  int m_nTurret = 0;
  int m_nToolNo = 0;
  int m_nIndex = 0;
  double m_dXSet = 0.0;
  double m_dYSet = 0.0;
  double m_dZSet = 0.0;

  CCL_SetTool() = default;
  CCL_SetTool(double xSet, double ySet, double zSet, int index, int toolNo, int approach, int turret)
      : CClRecord(kValues),
        m_nApproach(approach),
        m_nTurret(turret),
        m_nToolNo(toolNo),
        m_nIndex(index),
        m_dXSet(xSet),
        m_dYSet(ySet),
        m_dZSet(zSet) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_SelectTool : public CClRecord<CCL_SelectTool, CLT_SelectTool> {
  DECLARE_SERIAL(CCL_SelectTool)
 public:
  int m_nToolNo = 0;
  int m_nNextTool = 0;
  int m_nCrc = 0;
  int m_nTlc = 0;
  int m_nTurret = 0;
  C3dPoint m_ptChange;

  CCL_SelectTool() = default;
  CCL_SelectTool(int toolNo, int crc, int tlc, int turret, const C3dPoint& change)
      : CClRecord(kValues), m_nToolNo(toolNo), m_nCrc(crc), m_nTlc(tlc), m_nTurret(turret), m_ptChange(change) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  virtual int SetNextTool(int toolNo) { return m_nNextTool = toolNo; }
  virtual int GetToolNo() const { return m_nToolNo; }
};

class CCL_Tload : public CClRecord<CCL_Tload, CLT_Tload> {
  DECLARE_SERIAL(CCL_Tload)
 public:
  C3dPoint m_ptLoad;
  int m_nTurret = 0;

  CCL_Tload() = default;
  CCL_Tload(const C3dPoint& load, int turret) : CClRecord(kValues), m_ptLoad(load), m_nTurret(turret) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Spindle : public CClRecord<CCL_Spindle, CLT_Spindle> {
  DECLARE_SERIAL(CCL_Spindle)
 public:
  int m_nConstSpeed = 0;
  int m_nDirection = 0;  // 0 clockwise, 1 anticlockwise, 2 stopped
  int m_nFeedType = 0;
  double m_dRpm = 0.0;
  double m_dMaxSpin = 0.0;
  double m_dFeedPerMin = 0.0;
  double m_dFeedPerRev = 0.0;
  double m_dFeedZ = 0.0;
  double m_dSurfaceSpeed = 0.0;

  CCL_Spindle() = default;
  CCL_Spindle(int constSpeed, double rpm, double maxRpm, int direction, int feedType, double feedPerMin,
              double feedPerRev, double feedZ, double surfaceSpeed)
      : CClRecord(kValues),
        m_nConstSpeed(constSpeed),
        m_nDirection(direction),
        m_nFeedType(feedType),
        m_dRpm(rpm),
        m_dMaxSpin(maxRpm),
        m_dFeedPerMin(feedPerMin),
        m_dFeedPerRev(feedPerRev),
        m_dFeedZ(feedZ),
        m_dSurfaceSpeed(surfaceSpeed) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  // The feed part of the record, listed after the spindle macro.
  virtual void ListFeedLine(IClPostContext& pp);

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

class CCL_SpindleSpeed : public CClRecord<CCL_SpindleSpeed, CLT_SpindleSpeed> {
  DECLARE_SERIAL(CCL_SpindleSpeed)
 public:
  int m_nDirection = 0;
  double m_dRpm = 0.0;

  CCL_SpindleSpeed() = default;
  CCL_SpindleSpeed(int direction, double rpm) : CClRecord(kValues), m_nDirection(direction), m_dRpm(rpm) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A feed rate: mode 5 gives the rate per revolution, 6 the rate per minute;
// posting computes the other from the current spindle speed.
class CCL_Feedrate : public CClRecord<CCL_Feedrate, CLT_Feedrate> {
  DECLARE_SERIAL(CCL_Feedrate)
 public:
  int m_nMode = 0;
  double m_dFeedPerMin = 0.0;
  double m_dFeedPerRev = 0.0;
  double m_dFeedZ = 0.0;

  CCL_Feedrate() = default;
  CCL_Feedrate(int mode, double rate)
      : CClRecord(kValues), m_nMode(mode), m_dFeedPerMin(mode == 6 ? rate : 0.0), m_dFeedPerRev(mode == 6 ? 0.0 : rate) {}
  CCL_Feedrate(int mode, double perMinute, double perRevolution, double feedZ)
      : CClRecord(kValues), m_nMode(mode), m_dFeedPerMin(perMinute), m_dFeedPerRev(perRevolution), m_dFeedZ(feedZ) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

// 0 off, 1 flood, 2 through the tool.
class CCL_Coolant : public CClRecord<CCL_Coolant, CLT_Coolant> {
  DECLARE_SERIAL(CCL_Coolant)
 public:
  int m_nCoolant = 0;

  CCL_Coolant() = default;
  explicit CCL_Coolant(int coolant) : CClRecord(kValues), m_nCoolant(coolant) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A program stop ("STOP") or an optional stop ("OPSTOP"). It sets no
// variables, so the saved positions stay those of the record before it.
class CCL_Stop : public CClRecord<CCL_Stop, CLT_Stop> {
  DECLARE_SERIAL(CCL_Stop)
 public:
  int m_bStop = 0;

  CCL_Stop() = default;
  explicit CCL_Stop(int stop) : CClRecord(kValues), m_bStop(stop) {}

  static const ClRecordShape& GetShape();
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  const char* StopKeyword() const { return m_bStop ? "STOP" : "OPSTOP"; }

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

class CCL_Dwell : public CClRecord<CCL_Dwell, CLT_Dwell> {
  DECLARE_SERIAL(CCL_Dwell)
 public:
  double m_dTime = 0.0;  // seconds

  CCL_Dwell() = default;
  explicit CCL_Dwell(double time) : CClRecord(kValues), m_dTime(time) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Skip : public CClRecord<CCL_Skip, CLT_Skip> {
  DECLARE_SERIAL(CCL_Skip)
 public:
  int m_bSkip = 0;

  CCL_Skip() = default;
  explicit CCL_Skip(int skip) : CClRecord(kValues), m_bSkip(skip) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};
