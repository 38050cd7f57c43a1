// The lathe's stock-removal cycle: facing (passes across the axis),
// turning (passes along it) or profile turning (passes that follow the
// finished part), between two limit points. The operation decides which
// region is cut -- the plain box, the stock beyond a finished profile that
// lies wholly inside the limits, or the stock around a profile that cuts
// into them -- and hands it to the lathe routines of CPathEngine
// (TurnRoughing, ProfileRoughing), which write the cycle records and their
// passes through the document's machine tool.
//
// CNC_TurnCycle is the plain form; CNC_TurnCycleExpr holds the four limit
// coordinates as expressions; CNC_TurnCycle2Expr adds the optional moves to
// a From point before and a Goto point after the cycle.
//
// Lathe points: x holds the Z coordinate, y the X coordinate (a radius).
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/ExprString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "operations/LatheMoves.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class CGeometry;
class CNcOperationDocument;
class CPathEngine;
struct CNcLegacyRecord;

enum : UINT {
  IDS_TURN_NAME = 34307,              // "Toczenie"
  IDS_TURN_FACING = 33422,            // "Planowanie"
  IDS_TURN_TURNING = 33409,           // "Toczenie"
  IDS_TURN_PROFILE = 33421,           // "Profil"
  IDS_TURN_OUTSIDE = 33420,           // "Outside"
  IDS_TURN_INSIDE = 33416,            // "Inside"
  IDS_TURN_TOOLS = 33387,             // "Turning, Boring, Groove or Button tool."
  IDS_TURN_CENTRE_LINE = 33750,       // "One or more Profiles ... cross the centerline ..."
  IDS_TURN_CUT_DEPTH = 33677,         // "%1 : The Tool Cutting depth is less than or equal to zero"
  IDS_TURN_NOT_PROFILE_NAME = 33667,  // ""%1" :  is not a valid Profile name"
  IDS_TURN_NOT_PROFILE = 33668,       // ""%1" : exists but is not a Profile."
  IDS_TURN_LIMITS_IN_PROFILE = 33743, // "The cycle limits are invalid, they are both inside ..."
  IDS_TURN_RAW_PROFILE = 33683,       // "%1 : The Raw material profile does not entirely contain ..."
  IDS_TURN_LIMITS = 33681,            // "%1 : The cycle limits are invalid, either the start and end Z or X ..."
  IDS_TURN_BUILD_GEOMETRY = 33694,    // "Error 206 : An unspecified error occured in function BuildGeom()"
  IDS_TURN_LIMITS_OUTSIDE = 33746,    // "The cycle limits are invalid, they are both ouside or touching ..."
  IDS_TURN_PROFILE_NAME = 33774,      // "Podaj prawidłową nazwę Profilu"
  IDS_TURN_HELP_PROMPT = 33873,       // "Komunikaty pomocy w wierszu stanu..."
  ID_FIX_CENTRE_LINE_PROFILES = 32905,
};

// Option-word bits of the program that the lathe operations read.
enum : DWORD {
  LATHE_OPTION_EXTENDED_FORMS = 0x1,  // new cycles in their From/Goto form
  LATHE_OPTION_NO_CENTRE_LINE = 0x2,  // no question about the centre line
};

// The program's question about profiles across the centre line, asked
// before a lathe operation runs: false when the run must stop (the abort
// flag is then set, and on Yes the mending command posted).
bool PassCentreLineCheck(CNcDocument* pDoc);

// The fields of the From and Goto page ("Więcej opcji").
struct CLatheMoveFields {
  CExprString fromZ{0}, fromX{1}, gotoZ{0}, gotoX{1};
  int useFrom = 0, fromRapid = 1, fromIncremental = 0, fromMoveKind = 1, fromFirstAxis = 0;
  int useGoto = 0, gotoRapid = 1, gotoIncremental = 0, gotoMoveKind = 1, gotoFirstAxis = 0;
  int pickRequest = 0;

  void From(const CLatheMoves& moves);
  void To(CLatheMoves& moves) const;
};

// The turning dialog ("Cykl toczenia / planowania"), also the first two
// pages of the extended form's sheet.
struct CTurnCycleFields : CNcDialogFields {
  static constexpr UINT kDialogId = 337;
  CTurnCycleFields() : CNcDialogFields(kDialogId) {}
  C3dPoint start, end;
  double allowanceZ = 0, allowanceX = 0, cutDepth = 0, retract = 0;
  CString profile, rawProfile;
  int side = 1, cycleType = 1;
  int avoidUndercuts = 0, partSurface = 0, rollCorners = 1, reverse = 0, rapidInfeed = 0;
  // The expression form edits the four limit expressions.
  bool expressionMode = false;
  CExprString startZ{0}, startX{1}, endZ{0}, endX{1};

 protected:
  explicit CTurnCycleFields(UINT id) : CNcDialogFields(id) {}
};

// The extended form's sheet: "Limity Cykli stałych", "Opcje obróbki" and
// "Więcej opcji"; the pick request is the OR of the pages' requests.
struct CTurnCycleSheetFields : CTurnCycleFields {
  static constexpr UINT kDialogId = 335;
  static constexpr UINT kPages[] = {335, 336, 289};
  CTurnCycleSheetFields() : CTurnCycleFields(kDialogId) {}
  CLatheMoveFields moves;
};

// The dialog's OK check beyond its ranges (the retract 0 to 25.4): the
// message id that refuses the fields, 0 when accepted.
UINT CheckTurnCycleFields(const CTurnCycleFields& fields);

class CNC_TurnCycle : public CNC_Data {
  DECLARE_SERIAL(CNC_TurnCycle)

 public:
  // Flag-word bits of the archive record.
  enum : uint32_t {
    kAvoidUndercutsBit = 0x1,
    kPartSurfaceBit = 0x2,
    kRollCornersBit = 0x4,
    kTurningBit = 0x8,
    kProfileBit = 0x10,
    kReverseBit = 0x20,
    kRapidInfeedBit = 0x40,
    kCurrentLayoutBit = 0x1000000,
  };
  // The temporary boundary of profile turning without raw material.
  static constexpr const char* kCycleLimitName = "$CycleLimit$";

  C3dPoint m_ptCycleStart;
  C3dPoint m_ptCycleEnd;
  double m_dAllowanceZ = 0.0;
  double m_dAllowanceX = 0.0;
  double m_dCutDepth = 0.0;  // 0 or less: the tool's
  double m_dRetract = 0.0;   // 0 or less: the document's feed-change plane
  CString m_strProfile;
  CString m_strRawProfile;
  int32_t m_nSide = 1;       // 1 outside, 0 inside
  int32_t m_nCycleType = 1;  // 0 facing, 1 turning, 2 profile turning
  int32_t m_bAvoidUndercuts = 0;
  int32_t m_bPartSurface = 0;
  int32_t m_bRollCorners = 1;
  int32_t m_bReverse = 0;
  int32_t m_bRapidInfeed = 0;

  CNC_TurnCycle() = default;
  CNC_TurnCycle(int side, int cycleType);
  CNC_TurnCycle(const CNC_TurnCycle&) = default;
  CNC_TurnCycle& operator=(const CNC_TurnCycle&) = default;
  // A record of the older program format.
  CNC_TurnCycle(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_TurnCycle; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override { GetOpParameters(text); }
  CNC_Data* Clone() override;

  // 1 for turning and profile turning, 0 for facing.
  int IsTurningCycle() const { return m_nCycleType > 0 ? 1 : 0; }

  // The limit box mirrored to the profile's side of the axis.
  static void AlignLimitsToProfile(const C3dRect& profileExtent, C3dRect& limits);
  // The normalised rectangle of the two limit points.
  C3dRect LimitBox() const { return C3dRect(m_ptCycleStart, m_ptCycleEnd); }
  // Whether the stock around the profile is to be roughed along it
  // (false: the plain box will do).
  bool NeedsProfileRoughing(CNcDocument* pDoc);

 protected:
  void RunChecks(CNcDocument* pDoc);
  void RoughBetweenLimits(CNcDocument* pDoc);
  void RoughBox(CNcDocument* pDoc, const C3dPoint& start, const C3dPoint& end);
  void RoughOutsideProfile(CNcDocument* pDoc, const CGeometry& profile);
  void RoughWithProfile(CNcDocument* pDoc, const CGeometry& profile);
  void ProfileTurn(CNcDocument* pDoc);
  void ProfileTurnWith(CNcDocument* pDoc, const CGeometry& boundary, const CGeometry& profile);
  bool LoadProfile(CPathEngine& engine, const CGeometry& profile, int reverse, int mirror);
  // The engine's common settings: the finish allowances and the retract.
  void SetUpEngine(CPathEngine& engine);
  // The fields of the dialog and back.
  virtual void ToFields(CTurnCycleFields& f) const;
  virtual void FromFields(const CTurnCycleFields& f);
  // Steps of Edit before and after the dialog; kind of the pick applied.
  int ApplyPick(CNcDocument* pDoc, bool bNew);
  void StartPick(CNcDocument* pDoc, int result, int request, int& pickRequest, int& promptId, bool profilePick,
                 bool clearPickGeometry);
  CString LimitText(const C3dPoint& point) const;
  virtual CString LimitsText();
};

class CNC_TurnCycleExpr : public CNC_TurnCycle {
  DECLARE_SERIAL(CNC_TurnCycleExpr)

 public:
  CExprString m_exStartZ{0};
  CExprString m_exStartX{1};
  CExprString m_exEndZ{0};
  CExprString m_exEndX{1};

  CNC_TurnCycleExpr() = default;
  CNC_TurnCycleExpr(int side, int cycleType);
  CNC_TurnCycleExpr(const CNC_TurnCycleExpr&) = default;
  CNC_TurnCycleExpr& operator=(const CNC_TurnCycleExpr&) = default;

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  CNC_Data* Clone() override;
  void Evaluate(CNcDocument* pDoc) override;

  bool EvaluateLimits(CNcDocument* pDoc);
  void ApplyLimitValues();

 protected:
  // The plain cycle of the evaluated limits (the document's expression
  // error flag set when one fails); null when memory runs out.
  CNC_Data* MakePlainCycle(CNcDocument* pDoc);
  void ExecuteCycle(CNcDocument* pDoc);
  CString LimitsText() override;
  // With the four expressions.
  void ToFields(CTurnCycleFields& f) const override;
  void FromFields(const CTurnCycleFields& f) override;
  // The pending pick; a picked limit point also sets its expressions.
  int ApplyExpressionPick(CNcDocument* pDoc, bool bNew);
};

class CNC_TurnCycle2Expr : public CNC_TurnCycleExpr, public CLatheMoves {
  DECLARE_SERIAL(CNC_TurnCycle2Expr)

 public:
  CNC_TurnCycle2Expr() = default;
  CNC_TurnCycle2Expr(int side, int cycleType);
  CNC_TurnCycle2Expr(const CNC_TurnCycle2Expr&) = default;
  CNC_TurnCycle2Expr& operator=(const CNC_TurnCycle2Expr&) = default;

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  CNC_Data* Clone() override;
  void Evaluate(CNcDocument* pDoc) override { EvaluateMoves(pDoc); }
};

// The turning cycle a new facing (cycle type 0) or turning (1) command
// inserts: the From/Goto form when the program's option asks for it; the
// side inside for a boring bar.
CNC_TurnCycleExpr* NewTurnCycle(int cycleType, int toolType);
