// Positioning and modal CL records: clearance plane and distance, work
// surface, depths, arc tolerance, finishing allowances, cutter-radius and
// tool-length compensation, vector mode, part-surface program, rotary axis,
// safe position, origin and work shift. Each stores its values in the
// post-processor's variables and flags and runs the macro of its keyword.
#pragma once

#include "model/CLdata.h"
#include "quadrel/C3dPoint.h"

// A record of one real value that goes to one post variable; listed
// "%10s : %.4f" with the length in listing units.
template <class T, int TYPE>
class CClValueRecord : public CClRecord<T, TYPE> {
 public:
  double m_dValue = 0.0;

  CClValueRecord() = default;
  explicit CClValueRecord(double value) : CClRecord<T, TYPE>(kValues), m_dValue(value) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A record that switches a mode on or off through one post flag (2 on,
// 1 off); listed "ON" or "OFF", exchanged as "OPT".
template <class T, int TYPE>
class CClSwitchRecord : public CClRecord<T, TYPE> {
 public:
  int m_bOn = 0;

  CClSwitchRecord() = default;
  explicit CClSwitchRecord(int on) : CClRecord<T, TYPE>(kValues), m_bOn(on) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A point with a register number: ORIGIN and WORKSHIFT.
template <class T, int TYPE>
class CClOriginRecord : public CClRecord<T, TYPE> {
 public:
  C3dPoint m_Point;
  int m_nRegister = 0;

  CClOriginRecord() = default;
  CClOriginRecord(const C3dPoint& point, int reg) : CClRecord<T, TYPE>(kValues), m_Point(point), m_nRegister(reg) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

#define CL_VALUE_RECORD(name, variable, xmlName)                            \
  class CCL_##name : public CClValueRecord<CCL_##name, CLT_##name> {        \
    DECLARE_SERIAL(CCL_##name)                                              \
   public:                                                                  \
    static constexpr int kVariable = (variable);                            \
    static constexpr const char* kXmlName = (xmlName);                      \
    using CClValueRecord::CClValueRecord;                                   \
    CCL_##name() = default;                                                 \
  };

CL_VALUE_RECORD(Clearp, 27, "Z")    // CLEARP
CL_VALUE_RECORD(Cldist, 26, "Z")    // CLDIST
CL_VALUE_RECORD(Zsurf, 143, "Z")    // WSURF
CL_VALUE_RECORD(Depth, 47, "Z")     // DEPTH
CL_VALUE_RECORD(Cutdepth, 31, "Z")  // CUTDEPTH

// The arc tolerance; a run tolerance in (0, 1] overrides it, before and
// after the macro.
class CCL_Arctol : public CClValueRecord<CCL_Arctol, CLT_Arctol> {
  DECLARE_SERIAL(CCL_Arctol)
 public:
  static constexpr int kVariable = 4;  // ARCTOL
  static constexpr const char* kXmlName = "D";
  using CClValueRecord::CClValueRecord;
  CCL_Arctol() = default;

  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
};

class CCL_Fincut : public CClRecord<CCL_Fincut, CLT_Fincut> {
  DECLARE_SERIAL(CCL_Fincut)
 public:
  double m_dXY = 0.0;
  double m_dZ = 0.0;

  CCL_Fincut() = default;
  CCL_Fincut(double xy, double z) : CClRecord(kValues), m_dXY(xy), m_dZ(z) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Vector : public CClSwitchRecord<CCL_Vector, CLT_Vector> {
  DECLARE_SERIAL(CCL_Vector)
 public:
  static constexpr int kFlag = 52;  // VECTOR
  using CClSwitchRecord::CClSwitchRecord;
  CCL_Vector() = default;
};

class CCL_Partsurf : public CClSwitchRecord<CCL_Partsurf, CLT_Partsurf> {
  DECLARE_SERIAL(CCL_Partsurf)
 public:
  static constexpr int kFlag = 26;  // PSPROG
  using CClSwitchRecord::CClSwitchRecord;
  CCL_Partsurf() = default;
};

// Cutter-radius compensation: 0 off, -1 left, any other value right.
class CCL_Cutcom : public CClRecord<CCL_Cutcom, CLT_Cutcom> {
  DECLARE_SERIAL(CCL_Cutcom)
 public:
  int m_nSide = 0;

  CCL_Cutcom() = default;
  explicit CCL_Cutcom(int side) : CClRecord(kValues), m_nSide(side) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// Tool-length compensation on or off, with the Z it sets.
class CCL_Tlccom : public CClRecord<CCL_Tlccom, CLT_Tlccom> {
  DECLARE_SERIAL(CCL_Tlccom)
 public:
  int m_bOn = 0;
  double m_dZ = 0.0;

  CCL_Tlccom() = default;
  CCL_Tlccom(int on, double z) : CClRecord(kValues), m_bOn(on), m_dZ(z) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// The rotary axis: 65 A, 66 B, 67 C, any other value disabled. It sets only
// its own variables: no saved positions, no deltas.
class CCL_Rotaxis : public CClRecord<CCL_Rotaxis, CLT_Rotaxis> {
  DECLARE_SERIAL(CCL_Rotaxis)
 public:
  int m_nAxis = 0;
  double m_dAxis1 = 0.0;
  double m_dAxis2 = 0.0;

  CCL_Rotaxis() = default;
  CCL_Rotaxis(int axis, double axis1, double axis2)
      : CClRecord(kValues), m_nAxis(axis), m_dAxis1(axis1), m_dAxis2(axis2) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// The safe position of a turret (0 none, 1 rear, 2 front).
class CCL_Safpos : public CClRecord<CCL_Safpos, CLT_Safpos> {
  DECLARE_SERIAL(CCL_Safpos)
 public:
  C3dPoint m_Point;
  int m_nTurret = 0;

  CCL_Safpos() = default;
  CCL_Safpos(const C3dPoint& point, int turret) : CClRecord(kValues), m_Point(point), m_nTurret(turret) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Origin : public CClOriginRecord<CCL_Origin, CLT_Origin> {
  DECLARE_SERIAL(CCL_Origin)
 public:
  using CClOriginRecord::CClOriginRecord;
  CCL_Origin() = default;
};

class CCL_Workshift : public CClOriginRecord<CCL_Workshift, CLT_Workshift> {
  DECLARE_SERIAL(CCL_Workshift)
 public:
  using CClOriginRecord::CClOriginRecord;
  CCL_Workshift() = default;
};

#undef CL_VALUE_RECORD
