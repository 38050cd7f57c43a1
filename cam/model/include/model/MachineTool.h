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
#include "model/RunFlags.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class C3dBase;
class C3dView;
class CDefinedTool;
class CEstimateData;
class ITailstock;
class CTool;
class IToolTable;
struct CToolShape;

// Display option bits (nDisplayOptions) the move display acts on.
enum : int {
  DISPLAY_NO_TOOL_OUTLINE = 0x20,
  DISPLAY_SOLID_CUT = 0x40,
  DISPLAY_ANIMATE = 0x80,
};

class CMachineTool : public CObject {
  DECLARE_SERIAL(CMachineTool)
  friend class IToolTable;

 public:
  static constexpr int kTurrets = 3;
  static constexpr int kMaxListDepth = 6;  // nested cycle and subroutine lists
  static constexpr int kMaxToolNumber = 1024;
  static constexpr double kRapidFeed = 10000.0;  // rapid rate after a reset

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

  // ---- Tool table: handed on to the installed tool table (IToolTable,
  // model/ToolLibrarySeams.h), which the tool library provides.
  // Numbers outside 1..kMaxToolNumber: message 33502 and abort. A number in
  // use by other tool data: 33503; the same tool with other set-up values:
  // 33718; both abort and change nothing.
  void DefineTool(int number, const CTool& tool, double xs, double ys, double zs, int approach, int turret);
  void RedefineTool(int number, const CTool& tool, double xs, double ys, double zs, int approach, int turret);
  void RemoveTool(int number);
  CDefinedTool* FindTool(int number) const;
  // The lowest free number, -1 when all are used.
  int GetFreeToolSlot() const;
  BOOL HasTools() const;
  int GetFirstToolNumber() const;  // -1 without tools
  int GetLastToolNumber() const;   // the most recently defined; -1 without tools
  // One line "Tool %d : %s" per definition, in list order; the count.
  int FillToolCombo(CStringArray& lines) const;
  // "Tool %d : %s"; 0 (and message 34033's text as the name) when undefined.
  BOOL GetToolLabel(int number, CString& text) const;

  // ---- The loaded tool of the current turret (the tool table answers) ----------
  BOOL IsTurningTool() const;
  double GetToolDiameter() const;
  int GetToolType() const;
  double GetMillToolRadius() const;
  double GetToolBallRadius() const;
  double GetThreadMillCutDepth() const;
  double GetToolLead() const;
  double GetToolCutDepth() const;
  double GetToolTipRadius() const;
  double GetToolWidth() const;
  BOOL GetToolApproach(int& first, int& second) const;
  BOOL GetToolAngles(double& primary, double& included) const;
  BOOL GetToolOffsets(double& z, double& x) const;
  BOOL GetToolOffsetPoint(C3dPoint& point) const;
  BOOL IsToolApproachFront() const;
  BOOL GetToolApproachFlag() const;
  int GetToolSide() const;

  // ---- Tool change (the tool table's) --------------------------------------------
  void SelectTool(int number, int radiusOffset, int lengthOffset, BOOL force);
  BOOL ChangeTool(int number, int radiusOffset, int lengthOffset, BOOL force);
  BOOL ChangeLatheTool(int number, int radiusOffset, int lengthOffset);
  BOOL IsToolLoaded(int number, int radiusOffset, int lengthOffset);
  BOOL IsMillToolLoaded(int number, int radiusOffset, int lengthOffset);
  BOOL IsLatheToolLoaded(int number, int radiusOffset, int lengthOffset);

  // ---- Spindle and feed ------------------------------------------------------
  void SetSpindleAndFeed(double speed, int direction, double limit, int mode, double feed, double plungeFeed,
                         int feedMode, double surfaceSpeed);
  void SetSpindleSpeed(double speed, int direction);
  // 0 or 4 stop, 1 restart, 2 reverse, 3 resume the saved direction. A
  // restart without a known speed shows message 33507 and aborts.
  void SpindleCommand(int command);
  void EmitSpindle();

  // ---- One-record commands ---------------------------------------------------
  void SetCoolant(int code);
  void SetSkip(int flag);
  void Insert(const char* text);
  void Remark(const char* prefix, const char* text);
  void Stop(int code);
  void PPFun(int code, double value);
  void Vector(int value);
  void Cutcom(int code);
  void Tlccom(int code, double value);
  void SetPartsurf(int flag);
  void Engrave(const char* text);
  void Goround(const char* contour, const char* profile);
  void AreaClear(const char* contour, const char* islands);
  void Proturn(const char* profile);
  void SetChuck(int state);
  void SetPartCatcher(int state);
  void Barfeed(double length);
  // Defined with the tailstock class.
  void SetTailstock(ITailstock* tailstock, int state, double position);
  void Dwell(double seconds);
  void DwellMs(double milliseconds);
  void OperationNumber(int number, BOOL emit);

  // ---- Cycles: the record is appended and its expansion becomes the current
  // list until EndCycle, all only while output is on.
  void Threadmill(int cutterComp, int direction, const C3dPoint& centre, const C3dPoint& end, double startAngle,
                  double radius, double pitch);
  void Drill(double retract, double rPlane, double depth, double clearance, double dwell, int options, int pecks,
             const CArray<double>* depths);
  void DrillDeep(double retract, double rPlane, double depth, double clearance, double dwell, int options,
                 int pecks, const CArray<double>* depths);
  void DrillPeck(double retract, double rPlane, double depth, double clearance, double dwell, int options,
                 int pecks, const CArray<double>* depths);
  void Ream(double retract, double rPlane, double depth, double clearance, double dwell, int options, int pecks);
  void Bore(double retract, double rPlane, double depth, double clearance, double dwell, int options, int pecks);
  void Tap(double retract, double rPlane, double depth, double clearance, double dwell, int options, int pecks);
  void RectPocket(double rPlane, double depthPlane, double clearance, const C3dPoint& centre, double width,
                  double height, double angle, int pecks, int climb);
  void CircPocket(double rPlane, double depthPlane, double clearance, const C3dPoint& centre, double radius,
                  int pecks, int climb);
  void Skimcut(const C3dPoint& first, const C3dPoint& second, double clearance, double swath, int alongX,
               int bidirectional, int passes);
  void ThreadCycle(const C3dPoint& start, const C3dPoint& end, double depth, double width, double infeedAngle,
                   double runout, int roughCuts, int finishCuts, int starts, double pitchValue, int pitchType,
                   int external);
  void GrooveCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge);
  void TrepanCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge);
  void TurnCycle(const C3dPoint& start, const C3dPoint& end, int external);
  void FaceCycle(const C3dPoint& start, const C3dPoint& end, int external);
  void BoxTurnCycle(const C3dPoint& start, const C3dPoint& end, int external);
  void BoxFaceCycle(const C3dPoint& start, const C3dPoint& end, int external);
  // One element of a turning cycle's profile (a line or an arc), mirrored in
  // Y when asked; first adds a point at its start.
  void CycleGeometry(const C3dBase& span, BOOL first, BOOL mirror);

  // ---- Subroutines and repeats ------------------------------------------------
  void Subroutine(const char* name, int number);
  void Subend(const char* name, int number);
  // values[0..count-1] go out as post-processor functions 136, 137, ...
  void Subcall(const char* name, int a, int b, const double* values, int count);
  void RepeatOp(int entry, int x, int y, int c, int direction);
  void RepeatAffine(double xdx, double ydx, double xdy, double ydy, double xc, double yc, double angle);
  void RepeatEnd();

  // ---- Move display ------------------------------------------------------------
  // Draws a tracked move in the view; nothing without a view.
  void DrawMove(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction, int rapid,
                BOOL thread);
  // The loaded tool's outline at a point; mode R2_COPYPEN or R2_XORPEN.
  void DrawTool(const C3dPoint& point, int mode, BOOL erase, BOOL mirror);
  void DrawMoveSimple(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction, int rapid);
  void DrawMillSweep(C3dPoint start, const C3dPoint& centre, C3dPoint end, int direction, int rapid);
  void DrawLatheSweep(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction, int rapid,
                      BOOL thread);
  // 1 when every step ran, 0 when the user cancelled.
  int AnimateLine(const C3dPoint& start, const C3dPoint& end, int rapid);
  int AnimateArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction);
  int AnimateThread(const C3dPoint& start, const C3dPoint& end);
  // 0 nothing of the move in the material, 1 all of it, 2 the start and 3
  // the end moved down to the work surface.
  int ClipToZLevel(int options, int toolType, int viewPlane, int rapid, double zsurf, double lead, C3dPoint& start,
                   const C3dPoint& centre, C3dPoint& end, int direction) const;
  // The width the tool cuts at the level top with its tip at bottom.
  static double CutWidthAtHeight(double top, double bottom, const CToolShape& tool);
  // kHiddenDepth: above the work surface, not drawn.
  static constexpr COLORREF kHiddenDepth = static_cast<COLORREF>(-1);
  COLORREF DepthColour(double z) const;
  void DrawRect(const C3dRect& rect, COLORREF colour, int side, BOOL flag);
  void DrawBox(const C3dRect& rect, COLORREF colour, int side, BOOL flag) {}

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
  // The installed tool table, or the answers without a tool library.
  const IToolTable& ToolTable() const;
  // The loaded tool of the current turret, or null.
  CDefinedTool* LoadedTool() const { return pCurrentTool[TurretIndex(nTurret)]; }
  // The display's view of the loaded tool (type -1 without one).
  CToolShape LoadedToolShape() const;
  // The loaded tool's Z and X offsets as a point (turning tools).
  C3dPoint LoadedToolOffset() const;
  // Appends and, for a cycle, makes its expansion the current list.
  void OpenCycle(CCLdata* record, CCLdataList& expansion);
  // The path of a move in copy mode with the rapid or feed pen.
  void DrawPath(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction, int rapid);
  void AnimationWait(int milliseconds) const;
  // A move's points as drawn: mirrored in Y on turret 2, shifted by the
  // tool's offsets on a lathe. The arc direction as drawn.
  int ToDisplay(C3dPoint& start, C3dPoint& centre, C3dPoint& end, int direction) const;
  // The length of one animation step of a rapid or a feed move.
  double AnimationStep(int rapid) const;
  // The n steps of an animation: pointAt(i) the point after step i,
  // drawPiece(from, to) the path of one step.
  template <class PointAt, class DrawPiece>
  int AnimateSteps(int n, const C3dPoint& start, PointAt pointAt, DrawPiece drawPiece);
  BOOL IsPrinting() const;
};
