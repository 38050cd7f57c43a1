// COffsetEngine: the toolpath engine that turns a part contour into cutter
// moves. An operation builds one on its stack, attaches its machine, sets
// the parameters, loads its contours into m_lstContour, checks them and
// calls a pass routine; the engine offsets the contour, keeps the offset
// pieces that stay clear of the contour and hands them on.
//
// Work lists: m_lstContour (the contour, "Pass1.tmp"), m_lstOffset (raw
// offset, "Pass3.tmp"), m_lstPasses (valid pieces, "Pass4.tmp"),
// m_lstSpare ("PreDrill.tmp") and m_lstClip ("Clip.tmp"); the names are
// labels of in-memory lists.
//
// Span state bits used by the engine: 1 output, 2 Z changes along the span,
// 4 lead-in, 8 lead-out; a span of state 0 is ignored everywhere. Contours
// in one list are runs of spans with one m_nID.
#pragma once

#include <memory>
#include <vector>

#include "core/Collections.h"
#include "core/EngineStatus.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"
#include "toolpath/LinkList.h"

class CClipPolygon;
class CGeometry;

// What the engine asks of the machine it cuts on. The document's machine
// tool answers these; tests put a stand-in in its place.
class IOffsetMachine {
 public:
  virtual ~IOffsetMachine() = default;
  // 1 milling machine, 2 lathe.
  virtual int GetMachineType() const = 0;
  // The turret in use (1, 2 ...).
  virtual int GetActiveTurret() const = 0;
  // Kind of the loaded tool (TOOL_..., model/MachineCodes.h).
  virtual int GetToolType() const = 0;
  // Cutting side of the loaded lathe tool.
  virtual int GetToolSide() const = 0;
  virtual double GetToolBallRadius() const = 0;
  // Cutter compensation: −1 left, 1 right, 0 off.
  virtual void Cutcom(int side) = 0;
  virtual void SetFincut(double xy, double z) = 0;
  virtual void SetArctol(double tolerance) = 0;
  // Lets the user interface breathe and waits while the run is paused;
  // non-zero once the user has asked to cancel, which ends the long loops
  // early.
  virtual int CheckCancel() { return 0; }

  // ---- Moves of the output stage (area clearance, passes, leads) ----------
  // Without a machine of its own a stand-in answers from the origin and
  // makes no move.
  // Current tool point of the active turret.
  virtual C3dPoint GetPosition() const { return C3dPoint(0.0, 0.0, 0.0); }
  virtual double GetClearPlane() const { return 0.0; }
  virtual double GetWorkSurface() const { return 0.0; }
  // The Z at which a downward rapid changes to feed.
  virtual double GetCldist() const { return 0.0; }
  // The depth of cut per level of the current operation.
  virtual double GetDepth() const { return 0.0; }
  // rapid 1 rapid, 0 feed; a move of at most 1e-5 is dropped unless forced.
  virtual void Goto(const C3dPoint& /*point*/, int /*rapid*/, bool /*force*/) {}
  virtual void GotoZ(double /*z*/, bool /*force*/) {}
  // From the current point; direction 1 clockwise, 2 anticlockwise.
  virtual void GoCirc(int /*direction*/, const C3dPoint& /*centre*/, const C3dPoint& /*end*/) {}
};

// What the engine asks of the document it runs in.
class IOffsetDocument {
 public:
  virtual ~IOffsetDocument() = default;
  virtual int GetWorkGroupCount() const = 0;
};

// Message ids of the engine.
enum : UINT {
  IDS_OFFSET_NO_MEMORY = 33509,
  IDS_OFFSET_TOOL_TOO_BIG = 33512,
  IDS_OFFSET_OUTER_OPEN = 33513,
  IDS_OFFSET_ISLAND_OPEN = 33514,
  IDS_OFFSET_OUTER_TOO_SMALL = 33515,
  IDS_OFFSET_ISLAND_TOO_BIG = 33516,
  IDS_OFFSET_ISLAND_OVERLAP = 33517,
  IDS_OFFSET_OUTER_DIRECTION = 33518,
  IDS_OFFSET_ISLAND_DIRECTION = 33519,
  IDS_OFFSET_ZPROFILE_CLOSED = 33521,
  IDS_OFFSET_ZPROFILE_MULTIPLE = 33523,
  IDS_OFFSET_ZPROFILE_DIRECTION = 33524,
  IDS_OFFSET_BAD_START_SPAN = 33526,
  IDS_OFFSET_BAD_END_SPAN = 33527,
  IDS_OFFSET_PROFILE_CURLS = 33626,
  IDS_OFFSET_PROFILE_VERTICAL = 33627,
  IDS_OFFSET_PROFILE_HORIZONTAL = 33628,
  IDS_OFFSET_PROFILE_SAME_X = 33629,
  IDS_OFFSET_NOT_A_CIRCLE = 33782,
  IDS_OFFSET_PROGRESS = 34014,
  IDS_OFFSET_VERIFY_1 = 34015,
  IDS_OFFSET_VERIFY_2 = 34016,
  IDS_OFFSET_GAPS_CORRECTED = 34455,
};

// Adds the engine's messages to the process's string table (once).
void RegisterOffsetMessages();

class COffsetEngine {
 public:
  // Engine error codes (m_nError).
  enum : int {
    kErrNone = 0,
    kErrFailed = 1,
    kErrGapRefused = 3,
    kErrHelix = 10,
    kErrZProfile = 1,
    kErrOuterOpen = 12,
    kErrOuterTooSmall = 13,
    kErrIslandTooBig = 14,
    kErrIslandOverlap = 15,
    kErrDirection = 16,
    kErrToolTooBig = 17,
    kErrZProfileClosed = 20,
    kErrZProfileDirection = 21,
    kErrZProfileMultiple = 22,
    kErrZProfileOpen = 23,
    kErrNotACircle = 25,
  };
  // Span state bits.
  enum : int { kOutput = 1, kRamp = 2, kLeadIn = 4, kLeadOut = 8 };

  // ---- Fields (declaration order of the engine's record) --------------------
  IOffsetDocument* m_pDoc = nullptr;
  int m_nError = 0;
  int m_nClearStyle = 0;
  int m_nSide = 0;  // −1 tool left of travel, +1 right
  int m_bKeepCompSide = 0;
  int m_nLeadInType = 0;
  int m_nLeadOutType = 0;
  int m_nEntryMode = 0;
  double m_dGapTolerance = 0.005;
  double m_dMinSpanLength = 0.0005;
  double m_dPointCoincident = 0.005;
  double m_dOffsetTolerance = 0.00001;
  double m_dToolDiameter = 0.0;
  double m_dHelixPitch = 0.0;
  double m_dHelixRadius = 0.0;
  double m_dClearAngle = 0.0;  // degrees
  double m_dStepover = 0.7;    // fraction of the tool diameter
  double m_dVectorStep = 0.0;
  double m_dFactor = 1.0;
  double m_dArcTolerance = 0.1;
  double m_adLeadIn[3] = {0.0, 0.0, 0.0};
  double m_adLeadOut[3] = {0.0, 0.0, 0.0};
  double m_dFincutXY = 0.0;
  double m_dFincutZ = 0.0;
  double m_dEntryAngle = 0.0;  // degrees
  double m_dPassLength = 0.0;
  double m_dLeadInLength = 0.0;
  double m_dRampLength = 0.0;
  double m_dTurnValue = 0.0;
  int m_bMultiContour = 0;
  int m_bZProfile = 0;
  int m_bAvoidRetract = 1;
  int m_bCentreOut = 0;
  int m_bQuietHelix = 0;
  int m_bStayDown = 0;
  int m_bCompActive = 0;
  int m_bCompEnabled = 0;
  int m_bTraverseAtCldist = 0;
  int m_bNoCornerCap = 1;
  int m_bPreDrill = 0;
  int m_bClosedPasses = 0;
  int m_bLeadsInAir = 0;
  int m_bLeadFlag2 = 0;
  int m_bNewCut = 0;
  int m_bRapidNext = 0;
  int m_bLeadFromPoint = 0;
  int m_bLeadToPoint = 0;
  int m_bStraightLinks = 0;
  int m_bConventional = 0;
  int m_nAreaFlag = 0;
  int m_bRollCorners = 1;
  int m_bFastCheck = 0;
  int m_bAvoidUndercuts = 0;
  int m_bRapidInfeed = 0;
  int m_bRetracted = 0;
  int m_nMovesOut = 0;
  int m_nProfileFlag = 0;
  int m_bNoProgress = 0;
  C3dPoint m_ptOrigin;
  C3dPoint m_ptLead;
  CLinkList m_lstContour;
  CLinkList m_lstOffset;
  CLinkList m_lstPasses;
  CLinkList m_lstSpare;
  CLinkList m_lstClip;
  CArray<C3dRect> m_aIslandRects;
  IOffsetMachine* m_pMachine = nullptr;  // not owned
  C3dRect m_rcExtent;

  // ---- Construction and parameters ------------------------------------------
  COffsetEngine();
  virtual ~COffsetEngine();
  COffsetEngine(const COffsetEngine&) = delete;
  COffsetEngine& operator=(const COffsetEngine&) = delete;

  void SetDefaults();
  void SetFincut(double xy, double z);
  void SetArctol(double tolerance);
  void SetEntryMode(int mode, double angle);
  void SetLeadInOut(int inType, double in1, double in2, double in3, int outType, double out1,
                    double out2, double out3, int flag1, int flag2);
  void SetCutterComp(int on);
  void UpdateCutterComp(int on);
  void SetContourZ(double z);

  // ---- List utilities ---------------------------------------------------------
  void ClearWorkLists();
  bool TakePassList();
  bool MoveContourToClipList();
  void UpdateExtent(bool bEmpty);
  bool IsContourClosed() const;
  void ReverseContour();
  static void ReverseSpanRange(CLinkNode* first, CLinkNode* last);
  bool LinkCrossesIsland(const CSpan& span) const;

  // ---- Transforms of the contour ----------------------------------------------
  void TransformContour();
  void MirrorContourY();

  // ---- Loading and checking ------------------------------------------------------
  int LoadGeometry(const CGeometry& geometry, int contourId, bool bDatumMarker,
                   bool bCircleCentre);
  int LoadContourSpans(const CGeometry& geometry, int contourId, int startSpan,
                       double startFraction, double startDistance, int endSpan,
                       double endFraction, double endDistance, bool bReverse);
  double CorrectGaps(CLinkNode* first, CLinkNode* last);
  int CheckContour();
  int PrepareContour();
  int LoadTurningProfile(const CGeometry& geometry, bool bOutside);
  static bool InsertCornerArcs(CLinkList& list);
  static void RemovePointSpans(CLinkList& list);
  // Spans that make up an outline: neither points nor datum markers.
  static bool IsChainSpan(const CSpan& s) { return s.m_nType != CSpan::kPoint && s.m_nType != CSpan::kOffset; }

  // ---- Chain checks ------------------------------------------------------------
  int CheckChains();
  int CheckChainsBall();
  int CheckBoundaryByID();
  int CheckBoundaryByConnection();
  int CheckZProfile();
  int CheckChainSize(CLinkNode* first, CLinkNode* last, int id);
  int CheckChainSizeBall(CLinkNode* first, CLinkNode* last, int id);
  int CheckBoundaryChain(CLinkNode* first, CLinkNode* last, int id);
  int CheckBoundaryChainMarkSmall(CLinkNode* first, CLinkNode* last, int id);
  int CheckZProfileChain(CLinkNode* first, CLinkNode* last, int id);
  int OrientContour();
  static void ReverseChain(CLinkNode* first, CLinkNode* last);

  // ---- Offsetting ------------------------------------------------------------
  int OffsetContour(double d);
  int ExtendOpenContour(CLinkNode* last, CLinkNode* first);
  int TrimPair(CLinkNode* a, CLinkNode* b);
  // A run of the re-joining: its first span, its last once known, and
  // whether the last is joined to the first.
  struct RunEnds {
    CLinkNode* first = nullptr;
    CLinkNode* last = nullptr;
    bool bClosed = false;
  };
  // Where TrimPair leaves a and b (a's partner) apart: a corner of radius
  // |d| between offsets that turn away from each other, the spans after a
  // that its offset swallows removed (or a itself, when the offset before
  // it, before, meets b), or the short lines about them that the distance
  // buries (back round to run's last span, where the run is closed). The
  // node the re-joining goes on from.
  CLinkNode* MendJoin(CLinkNode* a, CLinkNode* b, CLinkNode* before, double d, RunEnds* run = nullptr);
  // Where a closed run starts among short lines that bend more sharply
  // than d, the first span after them that is none: the run's joins begin
  // there, and those before it are made once the run is closed
  // (JoinRunStart). Null where the run starts otherwise.
  CLinkNode* RunJoinsFrom(CLinkNode* first, double d);
  // The joins of a closed run from first to from, last its last span.
  // Returns the run's last span then.
  CLinkNode* JoinRunStart(CLinkNode* first, CLinkNode* last, CLinkNode* from, double d);
  // One join of the re-joining of a run that began at first: n joined to
  // its partner (TrimPair, then MendJoin, before the node met before n),
  // and where the run's joins began at from (RunJoinsFrom) and the run has
  // closed, those before from made (JoinRunStart; from then null). The
  // node the re-joining goes on from.
  // (In line: the re-joining asks it of every span.)
  CLinkNode* JoinInRun(CLinkNode* n, CLinkNode* partner, CLinkNode* first, CLinkNode*& from, CLinkNode* before,
                       double d, RunEnds& run) {
    TrimPair(n, partner);
    n = MendJoin(n, partner, n == first || n == from ? nullptr : before, d, &run);
    if (from && (partner == first || run.bClosed)) {
      n = JoinRunStart(first, n, from, d);
      from = nullptr;
    }
    return n;
  }
  int SplitAndSelect(double d);
  // While one lives, the passes offset on its thread take the engine's
  // contour as unchanged since the first of them: what they read of every
  // span of it (whether it still has the values the last pass was made
  // from, the index of its outline) is read once. Whoever makes one changes
  // no span of m_lstContour while it lives; the roughing holds one over its
  // passes. Holds nest.
  class CContourHold {
   public:
    explicit CContourHold(const COffsetEngine& e);
    ~CContourHold();
    CContourHold(const CContourHold&) = delete;
    CContourHold& operator=(const CContourHold&) = delete;
  };
  int ValidatePiece(const CSpan& piece, const CLinkList& contour, double d, bool bStrict) const;
  bool IsNear(const C3dPoint& p, const C3dPoint& q) const;
  bool IsNearEnd(const C3dPoint& p, const CSpan& span) const;
  // The work of the last SplitAndSelect: the raw spans it was given, those
  // left after the parts buried in the contour's clearance were cut away,
  // the pieces the splitting at crossings made of them, and the steps of
  // the walks over the contour's outline (tree nodes and spans met) that
  // the trimming and the clearance tests made.
  struct SplitCounts {
    long raw = 0;
    long trimmed = 0;
    long pieces = 0;
    long walked = 0;
    long asked = 0;  // pieces asked of the contour's clearance
    long longs = 0;   // raw spans long enough to be looked at for buried parts
    long looked = 0;  // of those, the ones looked at
    long tails = 0;   // pieces left out unasked: bits of spans the trimming cut, lying inside
  };
  SplitCounts GetSplitCounts() const { return m_splitCounts; }
  // The raw spans that the trimming of buried parts cut short, in list
  // order: each span (which the split leaves as the first of its pieces)
  // with its new start and end, bit for bit, where it was cut there (else
  // not numbers).
  struct TrimmedSpan {
    const CSpan* span;
    double startX, startY, endX, endY;
  };
  using TrimmedSpans = std::vector<TrimmedSpan>;

  // ---- Area clearance, passes, move output and leads -------------------------
  int ClearArea(double d, CLinkList* outList, bool bClearContour, bool bLeadsToList);
  int OffsetToList(double d, CLinkList* outList);
  int ProfilePass(double d, bool bKeepContour, bool bStayDown);
  int ClearAreaOffsets(double d, bool bContourStyle);
  int ContourRoughing(double dStart, double dEnd, bool bCentreOut);
  // The passes of a pocket, one distance after another, each appended to
  // m_lstPasses as OffsetContour(d) and SplitAndSelect(d) make it. With
  // round corners the pass at d2 is also the offset by d2 - d1 of the pass
  // at d1, selected against that pass (a disc of d1 grown by d2 - d1 is the
  // disc of d2): where the pass before is closed chains, few against the
  // contour spans its offset would take, a pass is made from it on an
  // engine of its own, and the passes after it so too while that works.
  // Where a piece of the pass before lies off the offset of its contour
  // span (an end moved, as where two arcs meet across a short offset
  // between them), the pass is made from the last pass found on them;
  // where there is none, or the pass made so does not close, from the
  // contour. A pass is not made at all where the region the pass before
  // bounds holds no disc of the step's radius: none is left. The contour
  // stays unchanged and the pass list is only appended to while one lives.
  class CPocketPasses {
   public:
    explicit CPocketPasses(COffsetEngine& e);
    ~CPocketPasses();
    CPocketPasses(const CPocketPasses&) = delete;
    CPocketPasses& operator=(const CPocketPasses&) = delete;
    // The pass at d: the count of its pieces, 0 when none is left or on an
    // error (m_nError).
    int Make(double d);
    // How many of the passes made were made from the pass before.
    int FromPasses() const;
    // The work of the split that made the last pass (GetSplitCounts of
    // the engine that made it).
    SplitCounts GetSplitCounts() const;

   private:
    struct Impl;
    std::unique_ptr<Impl> m_p;
  };
  int ConvexPocket(double a, int side, CLinkList* outList);
  int MachinePasses(bool bLeads, double depthStep, double width, CLinkList* outList, bool bHelixAllowed,
                    bool bLeadsToList);
  int SortPasses(CLinkList* outList);
  int RenumberPassChains();
  CLinkNode* FindNearestPassStart(const C3dPoint& point, int id, CSpan* link, double width);
  int HelicalEntry(const C3dPoint& point, double radius, double pitch, double zTop, double zBottom,
                   C3dPoint& out);
  void PrepareEntry(double z);
  int EmitSpan(const CSpan* span);
  int EmitLatheSpan(const CSpan* span);
  // Refused when the crossings never pair up or no pass fits in the area.
  CEngineStatus LinearClear(const C3dRect& rect, const CLinkList& contourList, CLinkList* outList);
  void FollowBoundary(const CLinkList& boundary, CLinkNode* fromNode, CLinkNode* toNode, const C3dPoint& fromPoint,
                      const C3dPoint& toPoint, CLinkList* outList);
  int AddLeads(CLinkList& list);
  // The step factor for the sharpest corner of the list: sin of half its
  // angle, 1.0 when there is no corner; 0.0 without a list.
  static double GetCornerStepFactor(const CLinkList* list);

  // ---- Turning: side, finish passes, Z profiles, tool-nose compensation, rough pass
  // Turning profiles lie in the drawing plane with x along the spindle axis
  // and y the radius; the profile to be cut lies above the x axis.
  //
  // What the turning routines ask of a lathe beyond IOffsetMachine: the
  // loaded tool's data. The document's machine implements it beside
  // IOffsetMachine and the engine finds it with dynamic_cast; a machine
  // without it answers as for a milling tool (approach signs 1 and 1,
  // angles 90 and −90, no offsets, width and tip radius 0, approach code
  // not 2-4, but counted among 2, 3, 7, 8).
  class ITurningMachine {
   public:
    virtual ~ITurningMachine() = default;
    // Signs −1, 0 or 1 along the drawing x (spindle) and y (radius) axes.
    virtual void GetToolApproach(int& first, int& second) const = 0;
    // Primary and included angle in degrees.
    virtual void GetToolAngles(double& primary, double& included) const = 0;
    virtual void GetToolOffsets(double& z, double& x) const = 0;
    virtual double GetToolWidth() const = 0;
    virtual double GetToolTipRadius() const = 0;
    // Approach code 2, 3 or 4 (the radial approach is negative).
    virtual bool IsToolApproachFront() const = 0;
    // Approach code 2, 3, 7 or 8.
    virtual bool GetToolApproachFlag() const = 0;
  };
  // The document's geometry lookup (kind mask of CGeometry kinds), found on
  // m_pDoc the same way; without it a referenced geometry is not looked up.
  class IGeometryFinder {
   public:
    virtual ~IGeometryFinder() = default;
    virtual const CGeometry* FindGeometry(const char* name, int kindMask) = 0;
  };
  // "EnablePlugContourTest" of the application settings; the program sets it.
  static int s_bPlugContourTest;
  // Edge limits of the tool-nose compensation under way (radians); the
  // follow test may raise the second for the rest of the call.
  double m_dNoseEdge1 = 0.0;
  double m_dNoseEdge2 = 0.0;

  // Side and sense of a turning profile; *pbReverse in/out, *pnDirection ±1.
  void GetTurningSide(const CGeometry& geometry, bool bOutside, int* pbReverse, int* pbMirror, int* pnDirection,
                      C3dRect& extent);
  int TurnFinishPasses(double zAllowance, double xAllowance, bool bKeep, bool bRapidToStart, bool bReverse,
                       bool bNoToolOffsets, int mode);
  int OffsetTwoAllowances(double a, double b);
  int AddAxisAllowance(CLinkList& list, double extra, bool bAlongX);
  // Refused for a tool angle off the axes, the list left unshifted; the
  // passes may then go on uncompensated.
  CEngineStatus CompensateGrooveWidth(CLinkList& list);
  static bool IsSpanFacing(const CSpan& span, int side, int sign, bool bFlag);
  static bool IsSpanFacingUp(const CSpan& span, int side, int sign, bool bFlag);
  // 1 along x (0, 180, 360 degrees), 0 along y (90, 270), −1 otherwise.
  static int ClassifyToolAngle(double degrees);
  static bool IsLineClear(const CSpan& line, const CLinkList& list, double halfWidth);
  static bool IsToolAxisAngle(int toolType, double radians);

  int ZProfileSteps(CArray<C3dPoint>& points, int side, double allowanceA, double allowanceB, double toolRadius,
                    double cornerRadius, double tolerance, bool bFirstPointOnLines, bool bNoOffset,
                    bool bNoTipShift);
  bool SampleProfilePoints(CArray<C3dPoint>& points, double toolRadius, double cornerRadius, double tolerance,
                           bool bFirstPointOnLines, bool bNoOffset, bool bNoTipShift);
  static void CornerCentreToTip(C3dPoint& point, double toolRadius, double cornerRadius);

  // Angles in degrees. Shadow lines get m_nID −1, departure lines −2.
  int CompensateToolNose(CLinkList& inList, CLinkList& outList, int side, double a1, double a2, double zOff,
                         double xOff);
  // Angles in radians; reads (and may raise) the edge limits above.
  int CanToolFollow(double a1, double a2, int side, int zSign, int xSign, double direction, int& okLead,
                    int& okTrail);
  static bool AddShadowLine(CLinkList& outList, CSpan& ray);
  // Degrees in, radians out; with bWrap first brought into 0 ... 360.
  static void NormalizeAngle(bool bWrap, double& angle);

  bool TurnRoughPass(const C3dPoint& p1, const C3dPoint& p2, const C3dPoint& retractOffset, double retractDistance,
                     double distance, int flag, bool bXFirst, const CClipPolygon& partPolygon, C3dRect& extent);
  int EmitTurnSpan(CSpan& span, bool bXFirst, C3dPoint& endOut, int* pbFirst, int* pnCount);
  // ---- end of turning

 private:
  using ChainCheck = int (COffsetEngine::*)(CLinkNode*, CLinkNode*, int);
  int WalkChains(ChainCheck check, bool bIslands);
  int CheckBoundary(CLinkNode* first, CLinkNode* last, int id, bool bMarkSmall);
  int CheckInsideSize(CLinkNode* first, CLinkNode* last, double limit);
  bool AppendSpan(const CSpan& span, int contourId, int& line);
  bool AppendConverted(const C3dBase& base, int contourId, int& line);
  bool GapRepairEnabled(const CGeometry& geometry) const;
  void AskAboutGaps(const CGeometry& geometry, double largest);
  // Asked once a span by the walks: inline.
  bool KeepRunning() const { return !m_pMachine || m_pMachine->CheckCancel() == 0; }
  void SplitAt(CLinkNode* node, const C3dPoint& p) const;
  void SplitAtTwo(CLinkNode* node, C3dPoint p1, C3dPoint p2) const;
  // The selection stage of SplitAndSelect. cuts, when given: the raw
  // offset is one OffsetContour made (of the whole contour or of the spans
  // of the pass before), not trimmed, and cut only at some of these points.
  // trimmed, when given: the raw spans the trimming of buried parts cut
  // short (TrimBuriedParts).
  int SelectPieces(double d, const std::vector<C3dPoint>* cuts = nullptr, const TrimmedSpans* trimmed = nullptr);
  // SplitAndSelect, the buried parts trimmed with the wide margin wherever
  // bWideTrim is set.
  int SplitAndSelect(double d, bool bWideTrim);

  // The outer boundary remembered between the island checks of one walk.
  struct BoundaryState {
    bool bFirst = true;
    C3dRect rcOuter;
    int nOuterDir = 0;
    int nIslandDir = 0;
  };
  BoundaryState m_boundary;
  SplitCounts m_splitCounts;
};
