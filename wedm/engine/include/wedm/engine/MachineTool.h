// wedm::CMachineTool: the wire-EDM machine while a program is generated --
// the wire's ends on the XY plane (height 0) and the UV plane (the signed
// thickness), threading, generator rows, feeds, compensation and origin
// registers, the extents and cut lengths, and the CL records made so far.
// Every operation and the wire-path generator talk to the one machine that
// GetCurrentMachine answers. Setting operations remember their value and,
// while CL output is on, append the matching record to the output list:
// the main list or the body of an open subroutine.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"
#include "wedm/model/CLdata.h"

class CAffine;

namespace wedm {

class CSpan;
class CLinkList;
struct CLinkNode;
class IWireDevice;
class IWireDisplay;
class IWirePostRun;
class IWireProgramDocument;
class IWireSettings;
class CCL_Subroutine;

// Message ids of the machine state.
enum : UINT {
  WEDM_MSG_STACK_OVERFLOW = 33253,
  WEDM_MSG_STACK_UNDERFLOW = 33254,
  WEDM_MSG_POST_PROGRESS = 33448,
  WEDM_MSG_PROGRAM_STOP = 33456,
  WEDM_MSG_CANCEL_POST = 33691,
  // Lead-in and lead-out moves.
  WEDM_MSG_LEADIN_CROSSES = 33195,
  WEDM_MSG_LEADIN_MEMORY = 33196,
  WEDM_MSG_LEADIN_RADIUS = 33197,
  WEDM_MSG_LEADIN_INSIDE_CORNER = 33198,
  WEDM_MSG_LEAD_NO_SIDE = 33199,
  WEDM_MSG_LEADOUT_CROSSES = 33200,
  WEDM_MSG_LEADOUT_MEMORY = 33201,
  WEDM_MSG_LEADOUT_RADIUS = 33202,
  WEDM_MSG_LEADOUT_INSIDE_CORNER = 33203,
  WEDM_MSG_LEAD_NO_DATA = 33220,
  WEDM_MSG_LEADIN_WIDTH = 33226,
  WEDM_MSG_LEADOUT_WIDTH = 33227,
  WEDM_MSG_LEADIN_FILLET = 33267,
  WEDM_MSG_LEADOUT_FILLET = 33268,
};

// Preference bits the machine reads.
enum : uint32_t {
  WEDM_PREF_KERF_PEN = 0x1,
  WEDM_PREF_DRAW_WIRE = 0x2,
  WEDM_PREF_STOP_ANIMATION = 0x8,
  WEDM_PREF_LEADS_MAY_CROSS = 0x4000,
  WEDM_PREF_WIRE_PEN = 0x200000,
  WEDM_PREF_Z_DOWN = 0x1000000,
};

class CMachineTool : public CObject {
 public:
  static constexpr int kMaxStackDepth = 30;
  static constexpr int kPassRows = 5;
  enum PassRow : int { kRough = 0, kMiddle = 1, kFinish = 2, kTag = 3, kApproach = 4 };
  // Kind of a straight move that keeps the UV transform off; a move that
  // is drawn only.
  static constexpr int kNoUVTransform = 0x40;
  static constexpr int kDrawOnly = -1;

  CMachineTool();
  ~CMachineTool() override;
  CMachineTool(const CMachineTool&) = delete;
  CMachineTool& operator=(const CMachineTool&) = delete;

  // ---- Run -----------------------------------------------------------------------
  void Reset(const C3dPoint& start);
  // The view becomes the drawing target; its device, document and display
  // mode become the machine's (bit 0x800 cleared while CL output is on).
  void BeginOperation(IWireDisplay* view);
  int SetDisplayMode(int mode);
  // The windows the status goes to (null: none); kept over resets.
  void SetDisplay(IWireDisplay* display) { m_pDisplay = display; }
  // The settings the preferences come from (null: the installation's).
  void SetSettings(const IWireSettings* settings) { m_pSettings = settings; }
  // The preference that puts the UV plane below the XY plane.
  bool IsZDown() const { return (Preferences() & WEDM_PREF_Z_DOWN) != 0; }
  void SetTransform(CAffine* transform);
  void SetTransformSwitch(bool on) { m_bTransformOn = on; }
  void SetPassSettings(const int registers[5], const int setting1[5], const int setting2[5],
                       const int setting3[5], const double feeds[5]);
  void SetCompSide(int side) { m_nCompSide = side; }
  void SetTaperOffset(double offset, double angle);
  void SetPathStart(int flag, const C3dPoint& p);
  void SetPathEnd(int flag, const C3dPoint& p);
  int GetPathStart(C3dPoint& p, bool useXY, bool wantPathStart) const;
  int GetPathEnd(C3dPoint& p, bool want) const;

  // ---- CL lists -------------------------------------------------------------------
  void PushClList(CCLdataList* list);
  void PopClList();
  // Appends to the output list; out of memory drops the record, shows the
  // memory message, sets abort and switches CL output off.
  void AddRecord(CCLdata* record);
  void ClearClList();

  // ---- Modal records --------------------------------------------------------------
  void SetEdmMode(int axes);
  void SetArctol(double tolerance);
  void SetZplanes(double thickness, double xyPlane, double uvPlane);
  void SetFeedrate(double feed);
  void SelectFeed(int row, const CSpan* span);
  void SelectFeedAt(int row, const CLinkNode* node);
  void SelectGenerator(int row);
  void SetCutterComp(int on, int row, const CSpan* span);
  void SetCutterCompAt(int on, int row, const CLinkNode* node);

  // ---- Wire actions ---------------------------------------------------------------
  void ThreadWire();
  void CutWire();
  void ProgramStop(int code);
  void EmitSpanStop(const CSpan& span);
  // Tag answer and stop marks of a node's span: with markStops the last
  // tag span gets the slug stop, a span where a tag zone starts or ends the
  // tag stop.
  static void MarkTagStops(CLinkNode* node, double value, bool askTag, bool markStops, int& isTag,
                           int& second, double& valueOut);
  void GoHome();
  void UpdateWireStatistics(const C3dPoint& xy, const C3dPoint& uv);
  void ShowCutLengths(double xy, double uv);

  // ---- Program records ------------------------------------------------------------
  void InsertText(const CString& text);
  void PostFunction(int function, double value);
  void SetWireGuides(double thickness, double xyGuide, double uvGuide);
  // Cuts the wire and records a start hole at point from zTop to zBottom.
  void PredrillPilotHole(const C3dPoint& point, double zTop, double zBottom);
  // The pilot hole's marker, a circle of radius 0.5 in the run's colour:
  // in the isometric view it steps down from `from` to `to` a pixel at a
  // time (20 ms apart), in the others it is drawn once at `from`. Only while
  // a run is going on, after the single-step wait.
  void DrawPilotHole(const C3dPoint& from, const C3dPoint& to, double penWidth);
  void SetOrigin(const C3dPoint& p, int reg);
  void StartSubroutine(const CString& name, int number);
  void EndSubroutine(const CString& name, int number);
  void CallSubroutine(const CString& name, int number, int repeats, const double* values, int count);
  void RepeatRecord(int kind, int x, int y, int c, int mode);
  void RepeatTransform(double xdx, double ydx, double xdy, double ydy, double xc, double yc, double angle);
  void RepeatEnd();
  void SetOperationNumber(int number, bool emit);
  CCL_Subroutine* FindSubroutine(const CString& name) const;

  // ---- Posting --------------------------------------------------------------------
  // Folds 4-axis line, corner arc, line runs into straight moves with a
  // corner when the definition has "LINARC".
  void ApplyLinarc(IWirePostRun& pp);
  // Posts every record of the main list between "INIT" .. "DEBUG" and
  // "FINISH", then deletes them.
  void PostProcessAll(IWirePostRun& pp);

  // ---- Taper geometry -------------------------------------------------------------
  C3dPoint TaperPoint(const C3dPoint& p, double angle, double taper) const;
  int MakeUVSpan(int options, CSpan& xy, CSpan& uv) const;
  int IntersectTaperedLines(const C3dPoint& p1, const C3dPoint& p2, double taper1, const C3dPoint& p3,
                            const C3dPoint& p4, double taper2, C3dPoint& out) const;
  int IntersectTaperedLineSpan(const CSpan& span, const C3dPoint& p1, const C3dPoint& p2, double taper,
                               C3dPoint& out) const;
  double GetChordLength(double radius) const;
  // Chord steps of a span: length over the chord length, plus 1; at most
  // kMaxSpanSteps.
  int GetStepCount(const CSpan& span) const;
  static constexpr int kMaxSpanSteps = 1000000;
  // The chord tolerance (µm) the chord length takes at least.
  static constexpr double kMinChordTolerance = 0.001;

  // ---- Leads (Leads.cpp) ------------------------------------------------------------
  // The approach from the pilot point (or the wire's position on a later
  // pass) onto the offset path, and on the last pass the run-off to the
  // path end, inserted into path as spans. xy: 1 the XY path, 0 the UV
  // path. 0, or the id of the message to show.
  int BuildLeads(CLinkList* path, CLinkList* source, BOOL reverse, BOOL firstPass, BOOL lastPass, int xy,
                 BOOL skipTags);
  int BuildLeadIn(CLinkList* path, CLinkList* source, CLinkNode* first, CLinkNode* last, BOOL reverse,
                  const C3dPoint& p, int type, BOOL firstPass);
  int BuildLeadOut(CLinkList* path, CLinkList* source, CLinkNode* first, CLinkNode* last, BOOL reverse,
                   const C3dPoint& q, int type, BOOL lastPass);
  // TRUE when span, and span moved by ±halfKerf, keep clear of the source
  // contour. Mode 1 lets it touch within 0.02 of its end, 2 of its start,
  // 3 of either.
  BOOL CheckLeadCrossing(const CSpan& span, const CLinkList* source, double halfKerf, int mode);
  // The closed path starts in an inside corner of its offset side.
  BOOL IsInsideCornerStart(const CLinkList* path) const;

  // ---- Single-contour walk (SingleContour.cpp) ---------------------------------------
  // One pass of a one-contour cut: leads, then every span of path with the
  // UV point its wire angles give. 0, or the id of the message shown (the
  // run's abort flag is then raised).
  int CutSingleContour(CLinkList* path, CLinkList* source, int pass, BOOL reverse, BOOL firstPass,
                       BOOL lastPass, BOOL skipTags, BOOL tagPass);
  // A corner arc of the path the wire turns inside of on its offset side.
  bool IsInsideCorner(const CSpan& span) const;
  // The UV guide rolls on an arc about centre from `from` to `to` (dir 1
  // clockwise, 2 anticlockwise) while the XY guide stands at xy.
  void RollUV(const C3dPoint& from, const C3dPoint& centre, const C3dPoint& to, int dir, const C3dPoint& xy);
  // Tilts the UV guide to next's start angle while the XY guide stays.
  void ChangeWireAngle(const CSpan& span, const CSpan& next, const C3dPoint& xy);
  // Set by the generator for its walks: "Fanuc" programming style.
  bool m_bFanucStyle = false;

  // ---- Two-contour cut (SynchPoints.cpp) ---------------------------------------------
  // One pass of a two-contour cut: leads on both paths, the paths divided
  // into sections at their synch marks, section k of the XY path cut with
  // section k of the UV path. 0, or the id of the lead message shown (the
  // run's abort flag is then raised).
  int MatchSynchPoints(CLinkList* xyPath, CLinkList* uvPath, CLinkList* xySource, CLinkList* uvSource, int pass,
                       BOOL reverse, BOOL firstPass, BOOL lastPass, BOOL skipTags, BOOL tagPass);
  // Answers of CutSection.
  static constexpr int kSectionCut = 0, kSectionMissingNode = 96, kSectionNothing = 99;
  // One section, from first to last node of each path (both included).
  int CutSection(CLinkNode* xyFirst, CLinkNode* xyLast, CLinkNode* uvFirst, CLinkNode* uvLast, int pass,
                 BOOL skipTags, BOOL tagPass);
  // The spans of the two sides paired one to one.
  int CutSpanPairs(CLinkNode* xyFirst, CLinkNode* xyLast, CLinkNode* uvFirst, CLinkNode* uvLast, int pass,
                   BOOL skipTags, BOOL tagPass);
  // The spans of the two sides paired at equal fractions of the section's
  // length on each side; a span is split where the other side's span ends.
  int CutByLength(CLinkNode* xyFirst, CLinkNode* xyLast, CLinkNode* uvFirst, CLinkNode* uvLast, int pass,
                  BOOL skipTags, BOOL tagPass);
  // The spans from first to last of one side while the other side's guide
  // stays at fixed.
  int CutAgainstFixedEnd(CLinkNode* first, CLinkNode* last, const C3dPoint& fixed, bool movingIsUV, int pass,
                         BOOL skipTags, BOOL tagPass);
  // One pair: a straight move, an arc against a line, or two arcs. 1.
  int CutSpanPair(const CSpan& xy, const CSpan& uv, int pass);
  // The UV guide's place on the UV path: before the UV transform.
  C3dPoint PathUV() const;
  // Pairs closer than this in length fraction end together.
  static constexpr double kPairFraction = 3e-5;

  // ---- Moves ----------------------------------------------------------------------
  // A straight move of both guides (the points' heights are set).
  void DrawWireMove(C3dPoint& xy, C3dPoint& uv, bool rapid, int kind);
  void CutArcArc(CSpan xy, CSpan uv, int form);
  void CutArcLine(CSpan xy, CSpan uv, int arcOnUV);
  void CutArcAgainstPoint(CSpan arc, C3dPoint point, int arcOnUV);
  void CutArcAsSteps(const CSpan& arc, const C3dPoint& point, int arcOnUV);
  void AnimateSpans(const CSpan& xy, const CSpan& uv, int stepsFromUV);
  void AnimateArcPair(const CSpan& xy, const CSpan& uv);

  // ---- State ----------------------------------------------------------------------
  CCLdataList m_clList;
  CCLdataList* m_pOutput = nullptr;
  CCLdataList* m_stack[kMaxStackDepth + 1] = {};
  int m_nDepth = 0;
  C3dPoint m_xy, m_uv;
  bool m_bThreaded = false;
  double m_dThickness = 0.0;
  double m_dArcTolerance = 0.0;
  double m_dChordTolerance = 0.0;  // µm
  double m_dWireDiameter = 0.0;
  double m_dSparkGap = 0.0;
  double m_dMaxAngle = 0.0;
  double m_dMaxU = 0.0, m_dMaxV = 0.0;
  double m_dTaperOffset = 1e32;
  double m_dXYLength = 0.0, m_dUVLength = 0.0;
  IWireDevice* m_pDevice = nullptr;
  IWireDisplay* m_pView = nullptr;
  int m_nOffsetSide = -2;
  C3dPoint m_pathStart, m_pathEnd;
  int m_bPathStart = 0, m_bPathEnd = 0;
  int m_nLeadInType = 0, m_nLeadOutType = 0;
  double m_dLeadInRadius = 0.0, m_dLeadInWidth = 0.0, m_dLeadOutRadius = 0.0, m_dLeadOutWidth = 0.0;
  int m_nEdmMode = 0;
  int m_nDisplayMode = 0;
  double m_dGuideThickness = 0.0, m_dXYGuide = 0.0;
  int m_nOriginRegister = -1;
  C3dPoint m_origin;  // the point of the current origin register
  int m_nCompOn = 0;
  int m_nCompSide = 0;
  int m_nCompRegister = -1;
  int m_nGeneratorRow = -1;
  int m_registers[kPassRows] = {};
  int m_setting1[kPassRows] = {}, m_setting2[kPassRows] = {}, m_setting3[kPassRows] = {};
  double m_feeds[kPassRows] = {};
  double m_dFeedrate = 0.0;
  int m_nTagEnabled = 0, m_nApproachEnabled = 0;
  C3dRect m_xyExtents, m_uvExtents;
  CAffine* m_pTransform = nullptr;
  bool m_bTransformOn = true;
  int m_nOperationNumber = 0, m_nOperationExpansion = 0;
  IWireProgramDocument* m_pDocument = nullptr;

 private:
  uint32_t Preferences() const;
  // Makes a record and appends it to the output list while CL output is
  // on. Out of memory: the record is dropped, the memory message shown,
  // abort set and, with switchOff, CL output switched off. False then.
  template <class Record, class... Args>
  bool Emit(bool switchOff, Args&&... args);
  bool Append(CCLdata* record, bool switchOff);
  // Pen, colour and drawing mode of a move.
  void SelectMovePen();
  void DrawArcSpan(const CSpan& span);
  void AfterMove();
  // The end of a move of both guides on spans: drawing, cut lengths,
  // positions, statistics and the single-step stop.
  void FinishPairMove(const CSpan& xy, const CSpan& uv);

  IWireDisplay* m_pDisplay = nullptr;
  const IWireSettings* m_pSettings = nullptr;
};

// The machine every caller uses; Reset makes it the one machine again.
CMachineTool* GetCurrentMachine();
void SetCurrentMachine(CMachineTool* machine);

// The two program-wide transforms of repeats: the scale, mirror and
// rotation of an enclosing repeat, and the placement of the current copy.
CAffine& RepeatShapeTransform();
CAffine& RepeatCopyTransform();

}  // namespace wedm
