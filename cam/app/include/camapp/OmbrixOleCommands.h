// The command objects of the CAM program's automation: small automation
// objects that carry the parameters of one NC operation (or of a point, a
// tool, a tool selection, a CL-data record) from a plug-in or a script to
// the program, which turns them into operations when they are routed back.
// The objects hold values only; a few properties check what is written.
//
// Every member's dispatch id is its 1-based position in its class's row
// list below; plug-ins call by these numbers, so a list is never reordered.
// The lists declare the fields, build the dispatch tables and give the
// values Reset puts back, so each class's interface is written once:
//
//   P(name, type, vt, reset)             a plain property
//   N(name, type, vt, reset, onWrite)    a property whose writes run onWrite
//   M(name, vt, params)                  a method of the same name
//
// reset is the value Reset gives, or kOleKeep for a value Reset leaves as
// it is (a new object holds 0, FALSE or an empty text there).
#pragma once

#include <type_traits>

#include "core/Automation.h"
#include "core/CString.h"
#include "core/ClassRegistry.h"
#include "core/CmdTarget.h"
#include "core/Types.h"
#include "tooling/Tool.h"

class CNC_DefineTool;

// Reset leaves the value as it is.
struct COleKeep {};
inline constexpr COleKeep kOleKeep{};

template <class T, class V>
void OleResetField(T& field, const V& value) {
  if constexpr (!std::is_same_v<V, COleKeep>) field = static_cast<T>(value);
}

// clang-format off
#define OMBRIX_OLE_POINT_ROWS(P, N, M) \
  P(x, double, VT_R8, 0.0) \
  P(y, double, VT_R8, 0.0) \
  P(z, double, VT_R8, 0.0)

#define OMBRIX_OLE_AREACLEAR_ROWS(P, N, M) \
  P(strContourName, CString, VT_BSTR, "") \
  P(strIslandName, CString, VT_BSTR, "") \
  P(dblWorkSurface, double, VT_R8, 0.0) \
  P(dblDepth, double, VT_R8, 0.0) \
  P(dblRplane, double, VT_R8, 0.0) \
  P(dblXYfinish, double, VT_R8, 0.0) \
  P(dblZfinish, double, VT_R8, 0.0) \
  P(dblRampAngle, double, VT_R8, 0.0) \
  P(dblTaperAngle, double, VT_R8, 0.0) \
  P(dblSpiralRadius, double, VT_R8, 0.0) \
  P(dblCutAngle, double, VT_R8, 0.0) \
  P(dblCutDepth, double, VT_R8, 0.0) \
  P(nSwathe, SHORT, VT_I2, 70) \
  P(bRetract, BOOL, VT_BOOL, TRUE) \
  P(bMachineOut, BOOL, VT_BOOL, FALSE) \
  P(bInitialGoround, BOOL, VT_BOOL, FALSE) \
  P(bRoll, BOOL, VT_BOOL, TRUE) \
  P(bIgnoreCutdepth, BOOL, VT_BOOL, FALSE) \
  P(bFinishOnly, BOOL, VT_BOOL, FALSE) \
  P(bUse3Axis, BOOL, VT_BOOL, TRUE) \
  P(bFinishCut, BOOL, VT_BOOL, FALSE) \
  P(bFinishReverse, BOOL, VT_BOOL, FALSE) \
  P(bFinishIgnoreCutdepth, BOOL, VT_BOOL, TRUE) \
  P(nAclearStyle, SHORT, VT_I2, 3) \
  P(nRampStyle, SHORT, VT_I2, 0) \
  P(nZoption, SHORT, VT_I2, 1) \
  P(bClimbMill, BOOL, VT_BOOL, TRUE) \
  P(dblSpiralPitch, double, VT_R8, 0.0) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_CANNEDCYCLE_ROWS(P, N, M) \
  N(Type, CString, VT_BSTR, "", OnTypeChanged) \
  P(Zplane, double, VT_R8, 0.0) \
  P(Depth, double, VT_R8, 0.0) \
  P(Npeck, SHORT, VT_I2, 1) \
  P(Dwell, double, VT_R8, 0.0) \
  P(Reverse, BOOL, VT_BOOL, TRUE) \
  P(TraverseAtInitialZ, BOOL, VT_BOOL, FALSE) \
  P(IgnoreLead, BOOL, VT_BOOL, FALSE) \
  P(RapidInFeed, BOOL, VT_BOOL, FALSE) \
  P(StrName, CString, VT_BSTR, kOleKeep) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_CLDATA_ROWS(P, N, M) \
  P(nID, SHORT, VT_I2, 0) \
  P(nFlags, SHORT, VT_I2, 0) \
  P(dXend, double, VT_R8, 0.0) \
  P(dYend, double, VT_R8, 0.0) \
  P(dZend, double, VT_R8, 0.0) \
  P(dXcen, double, VT_R8, 0.0) \
  P(dYcen, double, VT_R8, 0.0) \
  P(dZcen, double, VT_R8, 0.0) \
  P(Text, CString, VT_BSTR, kOleKeep) \
  P(PPFUN, SHORT, VT_I2, kOleKeep) \
  P(PPVAL, double, VT_R8, kOleKeep) \
  P(PPSTRING, CString, VT_BSTR, kOleKeep) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_ENGRAVE_ROWS(P, N, M) \
  P(bUsePCD, BOOL, VT_BOOL, FALSE) \
  P(bItalic, BOOL, VT_BOOL, FALSE) \
  P(bMirror, BOOL, VT_BOOL, FALSE) \
  P(nJustify, SHORT, VT_I2, 10) \
  P(dXposition, double, VT_R8, 0.0) \
  P(dYposition, double, VT_R8, 0.0) \
  P(dDiameter, double, VT_R8, 0.0) \
  P(dStartAngle, double, VT_R8, 0.0) \
  P(dRplane, double, VT_R8, 0.0) \
  P(dZsurf, double, VT_R8, 0.0) \
  P(dDepth, double, VT_R8, 0.0) \
  P(dTextHeight, double, VT_R8, 0.0) \
  P(dTextWidth, double, VT_R8, 0.0) \
  P(dAngle, double, VT_R8, 0.0) \
  P(strText, CString, VT_BSTR, "") \
  P(strFont, CString, VT_BSTR, "") \
  P(nOffset, SHORT, VT_I2, 0) \
  P(bUseContour, BOOL, VT_BOOL, FALSE) \
  P(bVertical, BOOL, VT_BOOL, FALSE) \
  P(strContourName, CString, VT_BSTR, "") \
  P(bUseTTF, BOOL, VT_BOOL, TRUE) \
  P(bEngraveInsideGlyph, BOOL, VT_BOOL, FALSE) \
  P(bAreaClearGlyph, BOOL, VT_BOOL, FALSE) \
  P(bTraverseAtRplane, BOOL, VT_BOOL, TRUE) \
  P(nCharset, SHORT, VT_I2, 0) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_SKIMCUT_ROWS(P, N, M) \
  P(dInitialWorkSurface, double, VT_R8, 0.0) \
  P(dFinalWorkSurface, double, VT_R8, 0.0) \
  P(nCuts, SHORT, VT_I2, 1) \
  P(dRplane, double, VT_R8, 0.0) \
  P(dXmin, double, VT_R8, 0.0) \
  P(dYmin, double, VT_R8, 0.0) \
  P(dXmax, double, VT_R8, 0.0) \
  P(dYmax, double, VT_R8, 0.0) \
  P(nSwathe, SHORT, VT_I2, 75) \
  P(strContourName, CString, VT_BSTR, "") \
  P(bUseContour, BOOL, VT_BOOL, FALSE) \
  P(bCutXaxis, BOOL, VT_BOOL, TRUE) \
  P(bBiDirectional, BOOL, VT_BOOL, TRUE) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_GOCIRC_ROWS(P, N, M) \
  P(Xend, double, VT_R8, 0.0) \
  P(Yend, double, VT_R8, 0.0) \
  P(Zend, double, VT_R8, 0.0) \
  N(Rad, double, VT_R8, 0.0, OnRadiusChanged) \
  N(Dir, CString, VT_BSTR, kOleKeep, OnDirectionChanged) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_GOROUND_ROWS(P, N, M) \
  P(strContourName, CString, VT_BSTR, "") \
  P(strProfileName, CString, VT_BSTR, "") \
  P(dblWorkSurface, double, VT_R8, 0.0) \
  P(dblDepth, double, VT_R8, 0.0) \
  P(nPeck, SHORT, VT_I2, 1) \
  P(dblTaperAngle, double, VT_R8, 0.0) \
  P(dblXYfinish, double, VT_R8, 0.0) \
  P(dblZfinish, double, VT_R8, 0.0) \
  P(nOffset, SHORT, VT_I2, 0) \
  P(nDirection, SHORT, VT_I2, 0) \
  P(dblLeadinDist, double, VT_R8, 0.0) \
  P(dlbLeadinWidth, double, VT_R8, 0.0) \
  P(dblLeadinRad, double, VT_R8, 0.0) \
  P(dblLeadoutDist, double, VT_R8, 0.0) \
  P(dblLeadoutWidth, double, VT_R8, 0.0) \
  P(dblLeadoutRad, double, VT_R8, 0.0) \
  P(nApproach, SHORT, VT_I2, 0) \
  P(nRunoff, SHORT, VT_I2, 0) \
  P(nStartSpan, SHORT, VT_I2, 1) \
  P(nEndSpan, SHORT, VT_I2, 9999) \
  P(dblStartPos, double, VT_R8, 0.0) \
  P(dblEndPos, double, VT_R8, 1.0) \
  P(dblStartDist, double, VT_R8, 0.0) \
  P(dblEndDist, double, VT_R8, 0.0) \
  P(bFinishCut, BOOL, VT_BOOL, FALSE) \
  P(bFinishReverse, BOOL, VT_BOOL, FALSE) \
  P(bFinishIgnoreCutdepth, BOOL, VT_BOOL, FALSE) \
  P(dblCutDepth, double, VT_R8, 0.0) \
  P(dblLeadinWidth, double, VT_R8, 0.0) \
  P(dblRplane, double, VT_R8, 0.0) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_GOTO_ROWS(P, N, M) \
  N(X, double, VT_R8, 0.0, OnCoordinateChanged) \
  N(Y, double, VT_R8, 0.0, OnCoordinateChanged) \
  N(Z, double, VT_R8, 0.0, OnCoordinateChanged) \
  P(Rapid, BOOL, VT_BOOL, FALSE) \
  P(Incremental, BOOL, VT_BOOL, FALSE) \
  M(Retract, VT_EMPTY, VTS_R8) \
  M(Gohome, VT_EMPTY, VTS_NONE) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_MISCCOMMAND_ROWS(P, N, M) \
  N(lpData, LONG, VT_I4, kOleKeep, OnRecordChanged) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_POCKET_ROWS(P, N, M) \
  P(dblWsurf, double, VT_R8, 0.0) \
  P(dblDepth, double, VT_R8, 0.0) \
  P(dblXYfinish, double, VT_R8, 0.0) \
  P(dblZfinish, double, VT_R8, 0.0) \
  P(dblSwathe, double, VT_R8, 0.75) \
  P(nNpeck, SHORT, VT_I2, 1) \
  P(bClimb, BOOL, VT_BOOL, TRUE) \
  P(bUseCRC, BOOL, VT_BOOL, FALSE) \
  P(strContourName, CString, VT_BSTR, "") \
  P(dblRplane, double, VT_R8, 0.0) \
  M(Reset, VT_EMPTY, VTS_NONE) \
  M(SetCounterBore, VT_EMPTY, VTS_R8 VTS_R8 VTS_R8)

#define OMBRIX_OLE_SELECTTOOL_ROWS(P, N, M) \
  N(SpindleSpeed, double, VT_R8, 0.0, OnSpindleSpeedChanged) \
  N(SpindleDir, CString, VT_BSTR, "", OnSpindleDirChanged) \
  N(SurfaceSpeed, double, VT_R8, 0.0, OnSurfaceSpeedChanged) \
  P(MaxSpindleSpeed, double, VT_R8, 0.0) \
  N(FeedPerRev, double, VT_R8, 0.0, OnFeedPerRevChanged) \
  N(FeedPerMin, double, VT_R8, 0.0, OnFeedPerMinChanged) \
  N(ZfeedPerCent, SHORT, VT_I2, 100, OnZfeedChanged) \
  P(Coolant, BOOL, VT_BOOL, kOleKeep) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_SLOT_ROWS(P, N, M) \
  P(dblWsurf, double, VT_R8, 0.0) \
  P(dblDepth, double, VT_R8, 0.0) \
  P(dblRplane, double, VT_R8, 0.0) \
  P(dblXYfinish, double, VT_R8, 0.0) \
  P(dblZfinish, double, VT_R8, 0.0) \
  P(nPeck, SHORT, VT_I2, 1) \
  P(bClimb, BOOL, VT_BOOL, TRUE) \
  P(bUseCRC, BOOL, VT_BOOL, FALSE) \
  P(dblXstart, double, VT_R8, 0.0) \
  P(dblYstart, double, VT_R8, 0.0) \
  P(dblXcen, double, VT_R8, 0.0) \
  P(dblYcen, double, VT_R8, 0.0) \
  P(dblXend, double, VT_R8, 0.0) \
  P(dblYend, double, VT_R8, 0.0) \
  P(dblWidth, double, VT_R8, 0.0) \
  P(nIDtype, SHORT, VT_I2, 1) \
  P(nIDdir, SHORT, VT_I2, 0) \
  P(bFinish, BOOL, VT_BOOL, kOleKeep) \
  P(bFinishOnly, BOOL, VT_BOOL, kOleKeep) \
  P(bFinishReverse, BOOL, VT_BOOL, kOleKeep) \
  P(bFinishIgnoreCutdepth, BOOL, VT_BOOL, kOleKeep) \
  M(Reset, VT_EMPTY, VTS_NONE)

#define OMBRIX_OLE_TOOL_ROWS(P, N, M) \
  P(Color, LONG, VT_I4, DefaultToolColour()) \
  P(Cutdepth, double, VT_R8, 5.0) \
  P(Describe, CString, VT_BSTR, "") \
  N(Approach, CString, VT_BSTR, kOleKeep, OnApproachChanged) \
  N(Turret, CString, VT_BSTR, kOleKeep, OnTurretChanged) \
  N(Hand, CString, VT_BSTR, kOleKeep, OnHandChanged) \
  P(LastError, SHORT, VT_I2, 0) \
  M(CreateMill, VT_BOOL, VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_R8) \
  M(CreateTurn, VT_BOOL, VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8) \
  M(Geometry, VT_BOOL, VTS_BOOL VTS_DISPATCH) \
  M(Reset, VT_EMPTY, VTS_NONE)
// clang-format on

// The field declarations of a row list (methods are declared by hand).
#define OMBRIX_OLE_FIELD_P(name, type, vt, reset) type name{};
#define OMBRIX_OLE_FIELD_N(name, type, vt, reset, onWrite) type name{};
#define OMBRIX_OLE_NO_ROW(...)

// What every command class declares: its fields from its rows, its
// dispatch table and the part of Reset that the rows give.
#define OMBRIX_OLE_DECLARE_ROWS(ROWS)                             \
 public:                                                          \
  ROWS(OMBRIX_OLE_FIELD_P, OMBRIX_OLE_FIELD_N, OMBRIX_OLE_NO_ROW) \
  DispatchMap GetDispatchMap() const override;                    \
                                                                  \
 protected:                                                       \
  void ResetFields();                                             \
                                                                  \
 public:

// Identifiers of a command class: its ProgID and class id (null for the
// classes that only the program creates) and its dispatch interface id.
struct COmbrixOleClassIds {
  const char* progId;
  const char* clsid;
  const char* interfaceId;
};

// The base of the command objects: created by a client through a ProgID it
// holds the application running while it lives.
class COmbrixOleObject : public CCmdTarget {
  DECLARE_DYNAMIC(COmbrixOleObject)

 public:
  COmbrixOleObject();
  ~COmbrixOleObject() override;
};

class COmbrixOlePoint : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOlePoint)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_POINT_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  COmbrixOlePoint() { ResetFields(); }
};

class COmbrixOleAreaClear : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleAreaClear)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_AREACLEAR_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  COmbrixOleAreaClear() { Reset(); }
  void Reset() { ResetFields(); }
};

class COmbrixOleCannedCycle : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleCannedCycle)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_CANNEDCYCLE_ROWS)

 public:
  // Cycle types, in the order of their names.
  enum : int { kDrill, kDeepDrill, kPeckDrill, kReam, kBore, kTap };
  static const COmbrixOleClassIds ids;
  int m_nCycleType = kDrill;

  COmbrixOleCannedCycle() { Reset(); }
  void Reset();
  // The type of a name, letter case ignored; -1 when unknown.
  static int CycleTypeFromName(const char* name);

 protected:
  void OnTypeChanged();
};

class COmbrixOleCldata : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleCldata)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_CLDATA_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  COmbrixOleCldata() { Reset(); }
  void Reset() { ResetFields(); }
};

class COmbrixOleEngrave : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleEngrave)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_ENGRAVE_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  COmbrixOleEngrave() { Reset(); }
  void Reset() { ResetFields(); }
};

class COmbrixOleSkimcut : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleSkimcut)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_SKIMCUT_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  COmbrixOleSkimcut() { Reset(); }
  void Reset() { ResetFields(); }
};

class COmbrixOleGoCirc : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleGoCirc)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_GOCIRC_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  int m_nDirection = 2;  // 1 clockwise, 2 anticlockwise

  COmbrixOleGoCirc() { Reset(); }
  void Reset();

 protected:
  void OnRadiusChanged();
  void OnDirectionChanged();
};

class COmbrixOleGoround : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleGoround)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_GOROUND_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  COmbrixOleGoround() { Reset(); }
  void Reset() { ResetFields(); }
};

class COmbrixOleGoto : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleGoto)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_GOTO_ROWS)

 public:
  enum : int { kMoveTo = 1, kRetract = 2, kGoHome = 3 };
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  int m_nMode = kMoveTo;

  COmbrixOleGoto() { Reset(); }
  void Reset();
  void Retract(double z);
  void Gohome() { m_nMode = kGoHome; }

 protected:
  void OnCoordinateChanged() { m_nMode = kMoveTo; }
};

// The record a miscellaneous-command plug-in hands over: codes 1000 to 1003
// fill the first 6 bytes, 1010 and 1011 all 24. The plug-in registers the
// record in the handle table under kMiscCommandRecordKind and writes the
// handle into lpData.
struct MiscCommandRecord {
  int16_t code;
  int16_t length;
  int16_t value;  // -1 in a 24-byte record: the host fills in the current values
  int16_t mode;
  double first;
  double second;
};
static_assert(sizeof(MiscCommandRecord) == 24);
inline constexpr uint32_t kMiscCommandRecordKind = 0x4D495343;  // "MISC"

class COmbrixOleMiscCommand : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleMiscCommand)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_MISCCOMMAND_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;

  COmbrixOleMiscCommand() { Reset(); }
  void Reset() { m_hRecord = 0; }
  // The accepted record, read and written in place; null when none was
  // accepted or its handle is no longer live.
  MiscCommandRecord* GetRecord() const;
  bool HasRecord() const { return GetRecord() != nullptr; }

 protected:
  void OnRecordChanged();

 private:
  LONG m_hRecord = 0;
};

class COmbrixOlePocket : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOlePocket)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_POCKET_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  BOOL m_bCounterBore = FALSE;
  double m_dCounterBoreX = 0.0;
  double m_dCounterBoreY = 0.0;
  double m_dCounterBoreValue = 0.0;

  COmbrixOlePocket() { Reset(); }
  void Reset();
  void SetCounterBore(double x, double y, double value);
};

class COmbrixOleSelectTool : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleSelectTool)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_SELECTTOOL_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;
  BOOL m_bSpindleSpeedGiven = FALSE;
  BOOL m_bSurfaceSpeedGiven = FALSE;
  BOOL m_bFeedPerRevGiven = FALSE;
  BOOL m_bFeedPerMinGiven = FALSE;
  BOOL m_bZfeedGiven = FALSE;
  BOOL m_bAnticlockwise = FALSE;

  COmbrixOleSelectTool() { Reset(); }
  void Reset();

 protected:
  void OnSpindleSpeedChanged();
  void OnSpindleDirChanged();
  void OnSurfaceSpeedChanged();
  void OnFeedPerRevChanged();
  void OnFeedPerMinChanged();
  void OnZfeedChanged() { m_bZfeedGiven = TRUE; }
};

class COmbrixOleSlot : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleSlot)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_SLOT_ROWS)

 public:
  static const COmbrixOleClassIds ids;
  COmbrixOleSlot() { Reset(); }
  void Reset() { ResetFields(); }
};

class COmbrixOleTool : public COmbrixOleObject {
  DECLARE_DYNCREATE(COmbrixOleTool)
  OMBRIX_OLE_DECLARE_ROWS(OMBRIX_OLE_TOOL_ROWS)

 public:
  // LastError codes.
  enum : SHORT {
    kErrNotTurning = 996,
    kErrNoKind = 997,
    kErrTurningKind = 998,
    kErrUnknownKind = 999,
  };
  static const COmbrixOleClassIds ids;
  static const COleClassInfo classInfo;

  // Kind, the ten dimensions, hand, and the two drawings Geometry builds
  // (the tip drawing is the first, the holder drawing the second).
  CTool m_Tool;
  int m_nApproach = 0;
  int m_nTurret = 0;

  COmbrixOleTool();
  ~COmbrixOleTool() override;
  void Reset();
  // 0 when the tool was set, 1 on failure (LastError says why).
  BOOL CreateMill(const char* kind, double diameter, double length, double lead, double radius);
  BOOL CreateTurn(const char* kind, double tipRadius, double zOffset, double xOffset, double primaryAngle,
                  double includedAngle, double width);
  BOOL Geometry(BOOL first, IDispatch* spanData);
  // The path colour a reset tool takes: screen colour 4 (feed moves).
  static LONG DefaultToolColour();
  // A new definition of tool number from these values, with the hand,
  // approach and colour, for a milling (1) or lathe (2) machine. On a lathe
  // turret code 3 (front) gives turret 2, any other 1; a milling tool of a
  // lathe takes that turret when turretForMilling, else none.
  CNC_DefineTool* MakeDefinition(int number, int machineType, bool turretForMilling) const;

 protected:
  void OnApproachChanged();
  void OnTurretChanged();
  void OnHandChanged();

 private:
  // The tool's kind allows a turning property to be written; else LastError.
  bool CanSetTurningValue();
};

// Registers the program's creatable automation classes (the command
// objects, the span data and the geometry object) in this process; the
// program calls it at start-up, tests before they create objects by name.
bool RegisterOmbrixAutomationClasses();
// Those classes, in registration order.
std::span<const COleClassInfo* const> OmbrixAutomationClasses();
