// Lathe cycle CL records: the roughing cycles along a profile or in a plain
// box (TURN, FACE, BOXTURN, BOXFACE), grooving and trepanning (GROOVE,
// TREPAN) and thread cutting (SCRCUT for external, THREAD for internal
// threads), each with its expansion; and the name record of a profile
// turning run (PROTURN). Points are in the lathe's drawing plane: X along
// the axis, Y the radius; the post variables starting with D get diameters.
#pragma once

#include "model/ClCycle.h"
#include "quadrel/C3dPoint.h"

// A roughing cycle from start to end; the profile records (points, lines,
// circles) in its expansion reach the definition only when the cycle goes
// out as a controller cycle.
template <class T, int TYPE>
class CClRoughingCycle : public CClCycleRecord<T, TYPE> {
 public:
  C3dPoint m_ptStart;
  C3dPoint m_ptEnd;
  int m_nExternal = 0;  // non-zero: external

  CClRoughingCycle() = default;
  CClRoughingCycle(const C3dPoint& start, const C3dPoint& end, int external)
      : CClCycleRecord<T, TYPE>(kValues), m_ptStart(start), m_ptEnd(end), m_nExternal(external) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext&) override { return T::kCycleIndex; }

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

#define CL_ROUGHING_CYCLE(name, index)                                  \
  class CCL_##name : public CClRoughingCycle<CCL_##name, CLT_##name> {  \
    DECLARE_SERIAL(CCL_##name)                                          \
   public:                                                              \
    static constexpr int kCycleIndex = (index);                         \
    using CClRoughingCycle::CClRoughingCycle;                           \
    CCL_##name() = default;                                             \
  };

CL_ROUGHING_CYCLE(Turncycle, 18)     // TURN
CL_ROUGHING_CYCLE(Facecycle, 19)     // FACE
CL_ROUGHING_CYCLE(BoxTurncycle, 20)  // BOXTURN
CL_ROUGHING_CYCLE(BoxFacecycle, 21)  // BOXFACE

#undef CL_ROUGHING_CYCLE

// A grooving or trepanning cycle between two points.
template <class T, int TYPE>
class CClGrooveCycle : public CClCycleRecord<T, TYPE> {
 public:
  C3dPoint m_ptStart;
  C3dPoint m_ptEnd;
  int m_nExternal = 0;
  int m_nPlunge = 0;  // non-zero: plunge cutting, else traverse cutting

  CClGrooveCycle() = default;
  CClGrooveCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge)
      : CClCycleRecord<T, TYPE>(kValues), m_ptStart(start), m_ptEnd(end), m_nExternal(external), m_nPlunge(plunge) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext&) override { return T::kCycleIndex; }
};

// Grooving sets its variables only when it goes out as a controller cycle.
class CCL_Groovecycle : public CClGrooveCycle<CCL_Groovecycle, CLT_Groovecycle> {
  DECLARE_SERIAL(CCL_Groovecycle)
 public:
  static constexpr int kCycleIndex = 14;
  using CClGrooveCycle::CClGrooveCycle;
  CCL_Groovecycle() = default;
};

class CCL_Trepancycle : public CClGrooveCycle<CCL_Trepancycle, CLT_Trepancycle> {
  DECLARE_SERIAL(CCL_Trepancycle)
 public:
  static constexpr int kCycleIndex = 15;
  using CClGrooveCycle::CClGrooveCycle;
  CCL_Trepancycle() = default;
};

// How the pitch value of a thread is given.
enum : int {
  CLTHREAD_LEAD = 2,   // the lead
  CLTHREAD_PITCH = 3,  // the pitch
  CLTHREAD_TPI = 4,    // threads per inch
};

// A thread-cutting cycle, one per start and width position.
class CCL_Threadcycle : public CClCycleRecord<CCL_Threadcycle, CLT_Threadcycle> {
  DECLARE_SERIAL(CCL_Threadcycle)
 public:
  int m_nExternal = 0;
  int m_nRoughCuts = 0;
  int m_nFinishCuts = 0;
  int m_nStarts = 0;
  int m_nPitchType = 0;  // CLTHREAD_
  double m_dThreadDepth = 0.0;
  double m_dThreadWidth = 0.0;
  double m_dInfeedAngle = 0.0;  // flank angle, degrees
  double m_dRunout = 0.0;
  double m_dPitchValue = 0.0;  // as entered
  C3dPoint m_ptStart;
  C3dPoint m_ptEnd;

  CCL_Threadcycle() = default;
  CCL_Threadcycle(const C3dPoint& start, const C3dPoint& end, double depth, double width, double infeedAngle,
                  double runout, int roughCuts, int finishCuts, int starts, double pitchValue, int pitchType,
                  int external)
      : CClCycleRecord(kValues),
        m_nExternal(external),
        m_nRoughCuts(roughCuts),
        m_nFinishCuts(finishCuts),
        m_nStarts(starts),
        m_nPitchType(pitchType),
        m_dThreadDepth(depth),
        m_dThreadWidth(width),
        m_dInfeedAngle(infeedAngle),
        m_dRunout(runout),
        m_dPitchValue(pitchValue),
        m_ptStart(start),
        m_ptEnd(end) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
  int GetPostVariant(IClPostContext&) override { return m_nExternal ? 17 : 16; }

  // Pitch, lead and threads per inch from the pitch value by its type; all
  // 0 for a type the record does not know. FALSE then.
  bool GetPitches(double& pitch, double& lead, double& tpi) const;

 protected:
  const char* XmlName() const override { return m_nExternal ? "SCRCUT" : "THREAD"; }
};

// The profile of a profile-turning run that follows.
class CCL_Proturn : public CClRecord<CCL_Proturn, CLT_Proturn> {
  DECLARE_SERIAL(CCL_Proturn)
 public:
  CString m_strProfile;

  CCL_Proturn() = default;
  explicit CCL_Proturn(const CString& profile) : CClRecord(kValues), m_strProfile(profile) {}

  static const ClRecordShape& GetShape();
  void ListLine(IClPostContext& pp) override;
};
