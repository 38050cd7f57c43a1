// The operations that set the cutting conditions: the feed rate
// (CNC_Feedrate and its later forms CNC_FeedrateEx and CNC_FeedrateEx1),
// the spindle (CNC_Spindle), the coolant (CNC_Coolant), the tool change
// with its speeds and feeds (CNC_SelectTool) and the definition of a tool in
// the machine tool's table (CNC_DefineTool); with the fields of their
// dialogs and the readers of the older program format.
//
// Feeds are millimetres per minute or per revolution as the feed mode says,
// spindle speeds revolutions per minute, surface speeds metres per minute.
#pragma once

#include <vector>

#include <cstdint>
#include <span>
#include <string_view>

#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "tooling/Tool.h"

class C3dRect;
class CGeometry;

// Message ids of these operations.
enum : UINT {
  IDS_OP_CONST_SPIN_SPEED = 33344,  // "ConstSpinSpeed"
  IDS_OP_CONST_SURF_SPEED = 33345,  // "ConstSurfSpeed"
  IDS_OP_FEED_PER_REV_STOPPED = 33657,
  IDS_OP_FPM = 33792,               // "FPM"
  IDS_OP_FPR = 33793,               // "FPR"
};

// Bits of the set-up's tool-change options (g_ToolChangeOptions) that a
// tool selection acts on.
enum : int {
  TOOLCHANGE_SPINDLE_STOP = 1,   // stop the spindle before the change
  TOOLCHANGE_COOLANT_OFF = 2,    // coolant off before the change
  TOOLCHANGE_RETRACT = 4,        // milling: cancel length compensation and
                                 // rise to the clear plane first
  TOOLCHANGE_TLC_AT_CLEAR = 8,   // milling: apply length compensation at the
                                 // clear plane after the spindle started
};

// The stored flag word of a tool selection.
enum : uint32_t {
  SELECTTOOL_COOLANT_MASK = 0xFFFFu,
  SELECTTOOL_FEED_MODE_VALID = 1u << 28,
  SELECTTOOL_SPINDLE_MODE_VALID = 1u << 29,
  SELECTTOOL_LATHE_LAYOUT = 1u << 30,
  SELECTTOOL_FORCE_CHANGE = 1u << 31,
};

// What the tool operations ask of the CAM document beyond CNcDocument; the
// document implements it beside CNcDocument and the operations find it with
// dynamic_cast. Without it a define-tool edit cannot switch units and an
// older tool record gets its standard drawing.
class CNcToolDocument {
 public:
  // 1 milling, 2 lathe, 0 not set.
  virtual int GetMachineKind() const = 0;
  // 0 millimetres, 1 inch; the setter re-applies the display formats.
  virtual void SetUnits(int units) = 0;
  // The first geometry of that name (without regard to case) whose type
  // shares a bit with the mask (2 contour); null when none.
  virtual const CGeometry* FindGeometry(const char* name, int typeMask) = 0;
  // The names of the geometries whose type shares a bit with the mask, in
  // document order (none unless the document lists them).
  virtual void GetGeometryNames(int typeMask, std::vector<CString>& names) { names.clear(); }

  // ---- Job set-up values the job dialogs read -------------------------------
  // Each has a default for documents that do not keep it.
  // The extent of the first geometry of that name and types; false (extent
  // untouched) when there is none. By default from FindGeometry.
  virtual bool GetGeometryExtent(const char* name, int typeMask, C3dRect& extent);
  // The extent of all the document's geometry; false when it has none.
  virtual bool GetGeometryExtents(C3dRect& /*extent*/) { return false; }
  // The clearance distance (the turning cycles' default retract distance).
  virtual double GetClearanceDistance() const { return 0.0; }
  // The document's title and the folder of its file; empty when it has none.
  virtual CString GetDocumentTitle() const { return CString(); }
  virtual CString GetDocumentFolder() const { return CString(); }

 protected:
  ~CNcToolDocument() = default;
};

CNcToolDocument* GetNcToolDocument(CNcDocument* pDoc);
// Adds the texts of these operations to the string table (done on first
// use as well).
void RegisterNcToolOpsMessages();

// ---------------------------------------------------------------------------

class CNC_Feedrate : public CNcOperation<CNC_Feedrate> {
  DECLARE_SERIAL(CNC_Feedrate)

 public:
  double dFeed = 0.0;        // per minute
  double dPlungeFeed = 0.0;  // per minute, straight downward moves

  CNC_Feedrate() = default;
  CNC_Feedrate(double feed, double plungeFeed) : dFeed(feed), dPlungeFeed(plungeFeed) {}

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // The machine tool's saved spindle state with these feeds per minute.
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

class CNC_FeedrateEx : public CNcOperation<CNC_FeedrateEx, CNC_Feedrate> {
  DECLARE_SERIAL(CNC_FeedrateEx)

 public:
  int32_t nFeedMode = 1;       // 1 per minute; other values show per revolution
  double dSpindleSpeed = 0.0;  // taken at Edit and Execute; not stored

  CNC_FeedrateEx() = default;
  CNC_FeedrateEx(double feed, double plungeFeed, int feedMode) : nFeedMode(feedMode) {
    dFeed = feed;
    dPlungeFeed = plungeFeed;
  }

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

class CNC_FeedrateEx1 : public CNcOperation<CNC_FeedrateEx1> {
  DECLARE_SERIAL(CNC_FeedrateEx1)

 public:
  int32_t nFeedMode = 1;       // 0 per revolution, 1 per minute
  int32_t nModeHigh = 0;       // high half of the stored mode word, kept as read
  double dSpindleSpeed = 0.0;  // taken at Edit and Execute; not stored
  double dFeed = 0.0;          // in the unit of the feed mode
  double dPlungeFeed = 0.0;

  CNC_FeedrateEx1() = default;
  CNC_FeedrateEx1(double feed, double plungeFeed, int feedMode)
      : nFeedMode(feedMode), dFeed(feed), dPlungeFeed(plungeFeed) {}

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // Per revolution with a stopped spindle: message 33657 and abort.
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

class CNC_Spindle : public CNcOperation<CNC_Spindle> {
  DECLARE_SERIAL(CNC_Spindle)

 public:
  int32_t bOn = 0;              // start (non-zero) or stop
  double dSpeed = 0.0;          // rpm
  int32_t nDirection = 0;       // 0 clockwise, 1 anticlockwise
  double dSurfaceSpeed = 0.0;   // lathe
  int32_t nSpindleMode = 0;     // lathe: 0 constant speed, 1 constant surface speed

  CNC_Spindle() = default;
  CNC_Spindle(int on, double speed, int direction) : bOn(on), dSpeed(speed), nDirection(direction) {}
  CNC_Spindle(int on, double speed, double surfaceSpeed, int direction, int mode)
      : bOn(on), dSpeed(speed), nDirection(direction), dSurfaceSpeed(surfaceSpeed), nSpindleMode(mode) {}
  explicit CNC_Spindle(const CNcLegacyRecord& record) : bOn(record.HoldsWord(6)) {}

  // Documents of format version 9 and later.
  static std::span<const NcField> Fields();
  // Older documents: no spindle mode and surface speed.
  static std::span<const NcField> OlderFields();
  void Serialize(CArchive& ar) override;

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override { text = bOn ? "START" : "STOP"; }
};

class CNC_Coolant : public CNcOperation<CNC_Coolant> {
  DECLARE_SERIAL(CNC_Coolant)

 public:
  int32_t nState = 0;  // 0 off, 1 flood, 2 through the tool

  CNC_Coolant() = default;
  explicit CNC_Coolant(int state) : nState(state) {}
  explicit CNC_Coolant(const CNcLegacyRecord& record) : nState(record.HoldsWord(6)) {}

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  // A state outside 0..2 leaves the text as it was.
  void GetOpParameters(CString& text) override;
};

class CNC_SelectTool : public CNcOperation<CNC_SelectTool> {
  DECLARE_SERIAL(CNC_SelectTool)

 public:
  int32_t nTool = 0;
  int32_t nLengthOffset = 0;  // "TLC" register
  int32_t nRadiusOffset = 0;  // "CRC" register
  int32_t bCoolant = 0;       // coolant on after the change
  int32_t bForceChange = 0;   // change even when the tool is loaded
  double dSpeed = 0.0;
  double dMaxSpeed = 0.0;     // limit for constant surface speed
  double dFeed = 0.0;         // per minute
  double dPlungeFeed = 0.0;   // per minute (lathe: the feed)
  double dSurfaceSpeed = 0.0;
  int32_t nDirection = 0;     // 0 clockwise, 1 anticlockwise, 2 stopped
  int32_t nSpindleMode = 0;   // 0 constant speed, 1 constant surface speed
  int32_t nFeedMode = 1;      // 0 output per revolution, 1 per minute

  CNC_SelectTool() { Reset(); }
  // Milling.
  CNC_SelectTool(int tool, int radiusOffset, int lengthOffset, double speed, double feed, double plungeFeed,
                 int coolant, int forceChange, int direction);
  // Turning.
  CNC_SelectTool(int tool, int radiusOffset, int lengthOffset, double speed, double maxSpeed, double feed,
                 double surfaceSpeed, int spindleMode, int feedMode, int coolant, int forceChange, int direction);
  // A record of the older format; machineType is the document's.
  CNC_SelectTool(const CNcLegacyRecord& record, double scale, int machineType);

  // The leading fields of the stored layout; the plunge feed or surface
  // speed, the flag word (see the enum above), direction, feed mode and
  // spindle mode follow.
  static std::span<const NcField> Fields();
  void Serialize(CArchive& ar) override;

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // The tool change as g_ToolChangeOptions asks, framed by post-processor
  // function 1000 (1.0 before, 0.0 after); a loaded tool without the force
  // flag only gets its speeds, feeds and coolant.
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;

  // Every number and flag 0, every double 0.0, the feed mode 1.
  virtual void Reset();
  virtual void SetToolNumbers(int tool, int radiusOffset, int lengthOffset);
  virtual void SetToolNumber(int tool) { nTool = tool; }
  virtual int GetToolNumber() const { return nTool; }
  // Speed and limit the speed, constant speed, per minute, no surface
  // speed; returns the direction.
  virtual int SetSpeedsAndFeeds(double speed, int direction, double feed, double plungeFeed, int coolant);

 private:
  // The feed as the texts show it: per minute, or divided by the speed.
  CString FeedText() const;
  // Direction 2 with a speed becomes clockwise.
  void FixDirection();
  // Coolant on after the change unless the machine tool holds it back.
  void CoolantOn();
  void ExecuteMill(CNcDocument* pDoc, BOOL loaded);
  void ExecuteLathe(CNcDocument* pDoc, BOOL loaded);
  void SpindleAndFeedMill();
  void SpindleAndFeedLathe();
};

class CNC_DefineTool : public CNcOperation<CNC_DefineTool> {
  DECLARE_SERIAL(CNC_DefineTool)

 public:
  CTool m_Tool;
  double dOffset[3] = {};   // set-up offsets XS, YS, ZS (turning: Z and X axis offsets first)
  int32_t nToolNumber = -1;  // 1..1024
  int32_t nTurret = 0;       // 0 none, 1 rear, 2 front
  int32_t nApproach = 0;     // approach code; 0 on a milling machine

  CNC_DefineTool() = default;
  // Milling: the approach code is 0 with noApproach set, else 9.
  CNC_DefineTool(int type, int number, double diameter, double lead, double length, double cutDepth,
                 double ballRadius, const char* description, BOOL noApproach, int turret);
  // Turning.
  CNC_DefineTool(int type, int number, double tipRadius, double zOffset, double xOffset, double primaryAngle,
                 double includedAngle, double cutDepth, const char* description, const char* name,
                 const char* spare, int turret);
  // A tool record of the older format with its text block; the drawing
  // comes from the document's contour of the recorded name when there is
  // one.
  CNC_DefineTool(const CNcLegacyRecord& record, std::string_view textBlock, int machineType, double scale,
                 CNcDocument* pDoc);

  static std::span<const NcField> Fields();
  // The tool's own archive form, then the fields.
  void Serialize(CArchive& ar) override;

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // Adds the tool to the machine tool's table.
  void Execute(CNcDocument* pDoc) override;
  // Updates the tool already defined under the number (the tool views).
  void ExecuteRedefine(CNcDocument* pDoc);
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CMachineTool* SetMachineTool(CMachineTool* pMachine) override;

  virtual BOOL IsTurningTool() const { return m_Tool.IsTurningTool(); }
  virtual int GetToolNumber() const { return nToolNumber; }
  virtual void SetToolNumber(int number) { nToolNumber = number; }

  CString GetToolDescription() const { return m_Tool.GetDescription(); }
  // The tool's drawing lines and extent, for the tool-image export.
  void GetToolDrawingText(CStringArray& lines, double arcTolerance, int units, int resolution) const {
    m_Tool.GetDrawingText(lines, arcTolerance, units, resolution);
  }
  C3dRect GetToolExtent() const { return m_Tool.GetExtent(); }

 private:
  // Both define entries: enabled flag, machine check, milling values 0.
  BOOL PrepareDefinition(CNcDocument* pDoc);
};

// ---------------------------------------------------------------------------
// Dialog fields

// Feeds of a milling machine (also the milling form of CNC_FeedrateEx1).
struct CFeedFields : CNcDialogFields {
  static constexpr UINT kDialogId = 228;
  CFeedFields() : CNcDialogFields(kDialogId) {}
  double dSpindleSpeed = 0.0;
  double dFeedPerMin = 0.0;
  double dFeedPerRev = 0.0;
  double dPlungePerMin = 0.0;
  double dPlungePerRev = 0.0;
  int nFeedMode = 1;
  int bFlag = 0;
};

struct CFeedTurnFields : CNcDialogFields {
  static constexpr UINT kDialogId = 209;
  CFeedTurnFields() : CNcDialogFields(kDialogId) {}
  double dSpindleSpeed = 0.0;
  CMachineTool* pMachine = nullptr;
  int nFeedMode = 1;
  double dFeedPerMin = 0.0;
  double dFeedPerRev = 0.0;
};

struct CSpindleFields : CNcDialogFields {
  static constexpr UINT kDialogId = 319;
  CSpindleFields() : CNcDialogFields(kDialogId) {}
  double dSpeed = 0.0;
  int bOn = 0;
  int bClockwise = 1;
};

struct CSpinTurnFields : CNcDialogFields {
  static constexpr UINT kDialogId = 318;
  CSpinTurnFields() : CNcDialogFields(kDialogId) {}
  double dSpeed = 0.0;
  double dSurfaceSpeed = 0.0;
  int nSpindleMode = 0;
  int nDirection = 0;
  int bOn = 0;
  double dMaxSpeed = 0.0;  // the machine's maximum spindle speed (not kept by the operation)
  int bCssMachine = 0;     // the machine runs at constant surface speed
};

struct CCoolantFields : CNcDialogFields {
  static constexpr UINT kDialogId = 205;
  CCoolantFields() : CNcDialogFields(kDialogId) {}
  int nState = 0;
};

struct CSelectMillingToolFields : CNcDialogFields {
  static constexpr UINT kDialogId = 303;
  CSelectMillingToolFields() : CNcDialogFields(kDialogId) {}
  int nTool = 0;
  int nRadiusOffset = 0;
  int nLengthOffset = 0;
  double dSpeed = 0.0;
  int nDirection = 0;
  int nFeedMode = 1;
  double dFeed = 0.0;
  double dFeedPerRev = 0.0;
  double dPlungeFeed = 0.0;
  double dPlungePerRev = 0.0;
  int bCoolant = 0;
  int bForceChange = 0;
};

struct CSelectTurningToolFields : CNcDialogFields {
  static constexpr UINT kDialogId = 304;
  CSelectTurningToolFields() : CNcDialogFields(kDialogId) {}
  int nTool = 0;
  int nRadiusOffset = 0;
  int nLengthOffset = 0;
  double dSpeed = 0.0;
  double dMaxSpeed = 0.0;
  double dSurfaceSpeed = 0.0;
  int nSpindleMode = 0;
  int nDirection = 0;
  int nFeedMode = 1;
  double dFeed = 0.0;
  double dFeedPerRev = 0.0;
  int bCoolant = 0;
  int bForceChange = 0;
};

// The define-tool dialog in its milling or turning form.
struct CDefineToolFields : CNcDialogFields {
  static constexpr UINT kDialogId = 332;
  CDefineToolFields() : CNcDialogFields(kDialogId) {}
  BOOL bTurning = FALSE;
  BOOL bNotLathe = TRUE;  // milling form: the machine is not a lathe
  CTool tool;
  double dOffset[2] = {};  // turning: "Z axis offset", "X axis offset"
  int nToolNumber = -1;    // 0..1024
  int nTurret = 0;
  int nApproach = 0;       // turning form
  int nUnits = -1;         // not -1 when the user switched the units
};
