// CMachineTool: the machine state of one CAM document and the single way by
// which CL records enter the CL data of a run. Operations and toolpath
// routines call its methods to move, set planes and axes; each method
// updates the state, appends its CL records to the current CL list while
// output is on, and for moves times the move, draws it in the view and shows
// the position.
//
// Output is on while g_ClOutputOn and the machine tool's own bOutput are
// both set; the state changes either way. No method reads g_AbortFlag:
// stopping is left to the operations and the document's run loops.
#pragma once

#include "core/CObject.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "core/Types.h"
#include "display/CLineType.h"
#include "model/CLdata.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class C3dView;
class CDefinedTool;
class CEstimateData;

// Program-wide run flags (0 or 1), for the one user-interface thread. The
// abort flag is core's g_AbortFlag; the record level and the
// operation-number switch are declared with the CL records.
extern int g_ClOutputOn;       // CL records may be appended (the CL-producing run)
extern int g_DrawMoves;        // moves are timed, drawn and tracked
extern int g_Running;          // a run is in progress
extern int g_UserCancel;       // the user asked to cancel
extern int g_StepOperations;   // operation-by-operation stepping
extern int g_StepMoves;        // move-by-move stepping: every drawn move pauses
extern int g_Paused;           // the run waits for the user
extern int g_CoolantState;     // last coolant value (status display)
extern int g_SkipState;        // last block-skip value (status display)

// Message ids of the machine tool.
enum : UINT {
  IDS_BAD_ROTARY_AXIS = 34547,  // "Identyfikator osi obrotowej (A, B lub C) jest nieprawidłowy."
  IDS_PAUSE_PROMPT = 34034,
};

class CMachineTool : public CObject {
  DECLARE_SERIAL(CMachineTool)

 public:
  static constexpr int kTurrets = 3;
  static constexpr int kMaxListDepth = 6;  // nested cycle and subroutine lists
  static constexpr int kMaxToolNumber = 1024;
  static constexpr double kRapidFeed = 10000.0;  // rapid rate after a reset
  static constexpr double kMinMove = 1e-5;       // shorter moves are dropped

  int nMachineType;  // 0 not yet set, 1 milling machine, 2 lathe
  int nSpindleMode;  // 0 rpm, 1 constant surface speed
  int nSpindleDir;   // 0 clockwise, 1 anticlockwise, 2 stopped
  int nFeedMode;     // 0 per revolution, 1 per minute, 4 threads per inch
  int nSavedSpindleMode, nSavedSpindleDir, nSavedFeedMode;
  C3dPoint ptToolChange[kTurrets];
  C3dPoint ptHome[kTurrets];
  C3dPoint ptTurret[kTurrets];  // last commanded position per turret
  C3dPoint ptCurrent;           // start of the next move
  C3dRect rcExtents;            // end points of drawn moves
  C3dPoint ptSavedCurrent, ptSavedTurret;
  double dblMaxToolSize;
  double dblCycleTime;  // running total, minutes: feed moves and dwells
  double dblReserved;
  double dblSpindleSpeed, dblSavedSpindleSpeed, dblMaxSpindleSpeed;
  double dblFeed, dblPlungeFeed, dblRapidFeed;  // length per minute
  double dblSurfaceSpeed, dblSavedSurfaceSpeed;
  double dblFeedPerRev, dblFeedPerMin;
  double dblZsurf, dblDepth, dblCutDepth;
  double dblCldist;  // Z at which a downward rapid move changes to feed
  double dblSetupCldist;
  double dblClearPlane;
  double dblFincut[2];
  int nOriginId;
  int nLastTool, nLastLengthOffset, nLastRadiusOffset;
  int nDisplaySign;  // 1, or -1 while a front-turret move is drawn
  int nReserved;
  int bCycleTimeValid;
  int nPartCatcher, nChuck;
  int cRotaryAxis;  // 'A', 'B', 'C' or 0
  double dblRotaryCentre[3];
  double dblAxisPos[3];  // A, B, C in degrees
  int cIndexAxis;
  int nOperationNumber, nOpNumberExpansion;
  CTypedPtrList<CObList, CDefinedTool*> toolList;  // owned
  CDefinedTool* pCurrentTool[kTurrets];           // not owned
  int bTurretEmpty[kTurrets];
  int nTurret;
  DWORD nToolMap[kMaxToolNumber / 32];  // bit n-1: tool n is defined
  CCLdataList clList;                   // the run's CL records, owned
  CCLdataList* pCurrentList;
  CCLdataList* pListStack[kMaxListDepth + 1];  // entry 0 is clList
  int nListDepth;
  int bOutput;
  int nDisplayOptions;
  C3dView* pView;  // not owned
  CLineType ltRapid;
  COLORREF colRapid, colTool;
  double dblZmax, dblZmin;
  int bSolidCut;
  CEstimateData* pEstimate;  // record of the executing operation, owned by the document

  CMachineTool();
  ~CMachineTool() override;
  CMachineTool(const CMachineTool&) = delete;
  CMachineTool& operator=(const CMachineTool&) = delete;

  // The state of the start of a run; show refreshes the status display,
  // resetZRange forgets the program's Z levels.
  void Reset(BOOL show, BOOL resetZRange);
  // The persistent part of the state. A read that fails leaves the state
  // as it was.
  void Serialize(CArchive& ar) override;

  void SetView(C3dView* view) { pView = view; }
  C3dView* GetView() const { return pView; }
  void SetMachineType(int kind);
  int GetMachineType() const { return nMachineType; }
  BOOL IsOutputOn() const { return g_ClOutputOn && bOutput; }

  // Output lists. AddRecord appends whatever the output flags (the
  // document's CL header and tool images); out of memory it deletes the
  // record and returns.
  void AddRecord(CCLdata* record);
  // A push beyond kMaxListDepth shows message 33580, a pop at depth 0
  // message 33581; both then set g_AbortFlag and change nothing.
  void PushClList(CCLdataList* list);
  void PopClList();
  void EndCycle();
  CCLdataList* GetCurrentList() const { return pCurrentList; }

  // Moves. rapid: 1 rapid, 0 feed.
  void Goto(const C3dPoint& point, int rapid, BOOL force = FALSE);
  void GotoX(double x, int rapid);
  void GotoY(double y, int rapid);
  // Down to the CLDIST plane rapid and on at feed; upwards rapid.
  void GotoZ(double z, BOOL force = FALSE);
  // direction 1 clockwise, 2 anticlockwise; from the current point.
  void GoCirc(int direction, const C3dPoint& centre, const C3dPoint& end);
  void Screwcut(const C3dPoint& end);
  // axisOrder (lathe): 4 Y first, 6 X first, else both together.
  void GoHome(int turret, int axisOrder);

  C3dPoint GetPosition(int turret) const { return ptTurret[TurretIndex(turret)]; }
  C3dPoint GetToolChangePosition(int turret) const { return ptToolChange[TurretIndex(turret)]; }
  C3dPoint GetHomePosition(int turret) const { return ptHome[TurretIndex(turret)]; }
  // save 1 keeps the current and turret positions, save 0 restores them.
  void SavePosition(BOOL save);

  // Planes and levels.
  void SetZsurf(double z);
  void SetDepth(double depth);
  void SetCldist(double z);
  void SetClearPlane(double z) { dblClearPlane = z; }
  void SetCutdepth(double depth);
  void SetFincut(double a, double b);
  void SetArctol(double tolerance);
  void ExtendZRange(double z);
  // The extents inflated by the largest tool's size / 1.7.
  C3dRect GetExtents() const;

  // Rotary axes and origin.
  void SetRotaryAxis(int letter, double a, double b);
  void GetRotaryAxis(int& letter, double& a, double& b) const;
  double GetAxisPosition(int letter) const;
  // mode 2: incremental.
  void Index(int letter, double angle, int mode, int extra);
  void SetOrigin(const C3dPoint& point, int number);

  // Status.
  void ShowPosition(double x, double y, double z);
  // Waits while the run is paused; the user's cancel request.
  int CheckCancel();

  // Cycle time.
  void ResetCycleTime();
  // direction 0: a straight move start -> end; 1 or 2: an arc about p2.
  void AddMoveTime(const C3dPoint& start, const C3dPoint& p2, const C3dPoint& end, int direction, int rapid);
  void AddDwellTime(double seconds);
  void FormatCycleTime(CString& text) const;
  void ShowCycleTime() const;

  // The names by which the document, its files and the post-processor
  // code ask for the same services.
  void AppendClRecord(CCLdata* record) { AddRecord(record); }
  void GetCycleTimeText(CString& text) const { FormatCycleTime(text); }
  double GetIndexAngle(int letter) const { return GetAxisPosition(letter); }

  // Draws a tracked move in the view; nothing without a view.
  void DrawMove(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction, int rapid,
                BOOL thread);

  // A turret number as an index of the per-turret arrays; numbers outside
  // 0..2 (from damaged documents) fall back to turret 0.
  static int TurretIndex(int turret) { return turret >= 0 && turret < kTurrets ? turret : 0; }

 private:
  // Appends a new record to the current list; a failed append deletes it
  // and passes the memory exception on.
  void Emit(CCLdata* record);
  // The tracked part of a move: timing, drawing, turret and current
  // position, status display, extents and move stepping.
  void TrackMove(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction, int rapid,
                 BOOL thread);
  void DeleteTools();
};
