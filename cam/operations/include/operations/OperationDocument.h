// What the machining operations need of the CAM document beyond
// CNcDocument: its machining geometries, the pick state of an edit, the
// pending operation and a few defaults. The CAM document implements it
// beside CNcDocument and an operation finds it with dynamic_cast; a
// document without it has no geometries for the operations.
//
// Also here: the program settings the operations read (one interface with
// the program's defaults, replaced by the stored settings when the program
// starts), and the refusals that every milling operation shares, as a
// table walked in order.
#pragma once

#include <cstdint>
#include <span>

#include "core/CString.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"

class CGeometry;
class CMachineTool;
class CNC_Data;
class CNcDocument;
class CTailstock;
class CWorkGroup;

class CNcOperationDocument {
 public:
  // ---- Geometries (kind mask: 1 pattern, 2 contour, 4 profile, 8 grid) ----
  // The first geometry of that name (without regard to case) whose kind
  // shares a bit with the mask; null when none.
  virtual CGeometry* FindGeometry(const char* name, int kindMask) = 0;
  // The geometries in document order.
  virtual int GetGeometryCount() const = 0;
  virtual CGeometry* GetGeometryAt(int index) = 0;
  // The first geometry of the kinds: its name, work surface, depth, span
  // count and the document's default feed-change plane; 0 and nothing
  // touched when there is none.
  virtual int GetDefaultGeometry(int kindMask, CString& name, double& workSurface, double& depth, double& plane,
                                 int& spanCount);
  // The first name of a comma-separated list: the work surface and depth
  // of that geometry and the default feed-change plane; 0 and nothing
  // touched when there is none.
  virtual int GetGeometryLevels(const char* names, int kindMask, double& workSurface, double& depth,
                                double& plane);
  // Point index (0 first) of the named pattern; false and the point
  // untouched when there is none.
  virtual bool GetPatternPoint(const char* name, int index, C3dPoint* out);
  // Appends a geometry that the document then owns; marks it modified.
  virtual void AddGeometry(CGeometry* geometry) = 0;
  // Removes and destroys the geometry of that name and kinds, if any.
  virtual void RemoveGeometryByName(const char* name, int kinds) = 0;
  // Removes and destroys that very geometry (not another of its name).
  virtual void RemoveGeometry(CGeometry* geometry);

  // ---- Pick state of an edit -----------------------------------------------
  virtual DWORD GetPickWord() const = 0;
  virtual void SetPickWord(DWORD word) = 0;
  virtual DWORD GetSecondPickWord() const = 0;
  virtual void SetSecondPickWord(DWORD word) = 0;
  // 16 while contours or profiles are picked, 0 for a point.
  virtual int GetPickFilter() const = 0;
  virtual void SetPickFilter(int filter) = 0;
  virtual CString GetPickedText() const = 0;
  virtual C3dPoint GetPickedPoint() const = 0;
  virtual void SetPickGeometry(const char* name, int kind) = 0;

  // ---- Operations ----------------------------------------------------------
  virtual CNC_Data* GetPendingOperation() const = 0;
  virtual void SetPendingOperation(CNC_Data* operation) = 0;
  // Zero-based position in the program list; the last position when the
  // operation is not there; −1 for an empty list.
  virtual int GetOperationIndex(const CNC_Data* operation) const = 0;
  // The program list in order (none unless the document lists it), and the
  // operation in it that the pending copy will replace (null for a new one).
  virtual int GetOperationCount() const { return 0; }
  virtual CNC_Data* GetOperationAt(int /*index*/) { return nullptr; }
  virtual CNC_Data* GetPendingTarget() const { return nullptr; }

  // ---- Document values -----------------------------------------------------
  virtual double GetDefaultFeedPlane() const = 0;
  virtual CMachineTool* GetMachineTool() = 0;
  virtual void SetModifiedFlag(bool modified = true) = 0;
  // The status-bar prompt of a run.
  virtual void SetStatusText(const char* /*text*/) {}
  // Set when a profile of the document crosses the lathe's centre line.
  virtual bool HasCentreLineProfile() const { return false; }
  // Posts a command to the main window (32905 mends the profiles that
  // cross the centre line).
  virtual void PostCommand(UINT /*command*/) {}
  // The lathe's tailstock the document draws (state, position, drawing and
  // outline); null for a document without one.
  virtual CTailstock* GetTailstock() { return nullptr; }

  // ---- The engraving text's glyph geometry --------------------------------
  // Each has a body, so a document that does not answer them still builds.
  // Whether the document holds unsaved changes; the default answers true,
  // so that a document that cannot tell is never taken for saved.
  virtual bool IsModified() const { return true; }
  // Draws the geometry in the document's views now, while a run goes on.
  virtual void DrawGeometryNow(CGeometry* /*geometry*/) {}

  // ---- Work groups, set-up list and views (the work-group and tool
  // dialogs) ----
  // Each has a body, so a document without work groups still builds.
  // Drops the null entries of the work-group list.
  virtual void PurgeWorkGroupList() {}
  // The group at that place of the list (in order of creation); null
  // outside the list. GetWorkGroupCount counts the places.
  virtual CWorkGroup* GetWorkGroupAt(int /*index*/) { return nullptr; }
  // The first group of that name, letter case ignored; null when none.
  virtual CWorkGroup* FindWorkGroupNamed(const char* /*name*/) { return nullptr; }
  // Appends a group that the document then owns and marks it modified; a
  // document without work groups deletes it.
  virtual void AppendWorkGroup(CWorkGroup* group);
  // Releases the group's member geometries (each moved back by its datum,
  // datum and group cleared), removes and destroys the group and marks the
  // document modified.
  virtual void RemoveWorkGroup(CWorkGroup* /*group*/) {}
  // The set-up list (the tool definitions) in order.
  virtual int GetSetupCount() const { return 0; }
  virtual CNC_Data* GetSetupAt(int /*index*/) { return nullptr; }
  // Tells every view of the document of a change.
  virtual void UpdateViews(int /*hint*/) {}
  // Hands the geometry to the outside geometry editor; true when the editor
  // ran (its result then came back as a geometry of its own). A document
  // without the editor answers false.
  virtual bool EditGeometryExternally(CGeometry* /*geometry*/) { return false; }

 protected:
  ~CNcOperationDocument() = default;
};

// The document's operation services, or null when it has none.
CNcOperationDocument* GetNcOperationDocument(CNcDocument* pDoc);

// Number of names in a comma-separated list (an empty text holds none).
int CountNames(const CString& names);
// Name i (0 first), trimmed of surrounding blanks.
CString GetNameAt(const CString& names, int index);

// The contours of a contour-following operation's edit with their levels
// and the partial-machining range, as the record keeps them.
struct CContourChoice {
  CString& contours;
  double& workSurface;
  double& depth;
  double& feedPlane;
  int32_t& startSpan;
  double& startPos;
  double& startDist;
  int32_t& endSpan;
  double& endPos;
  double& endDist;
};
// A new operation: the document's first contour (when there is one) and
// the whole of it, up to span 999 where the document has no contour.
void TakeDefaultContour(CNcOperationDocument* doc, const CContourChoice& choice);
// The picked contours with the levels of the first, and the whole of
// them: the range ends at the last span of a single contour, else at 999.
void TakePickedContour(CNcOperationDocument& doc, const CContourChoice& choice);

// One answer to a pick asked from a sheet: the pick kind (the request's
// high word), its prompt and the pick filter it sets (-1 leaves it).
struct CPickPrompt {
  int kind;
  UINT promptId;
  int filter;
};
// Clears the document's pick words, then gives the prompt (and filter) of
// the row whose kind the request asks; promptId stays when no row does.
void RequestPick(CNcOperationDocument* doc, int pickRequest, int& promptId, std::span<const CPickPrompt> prompts);

// ---------------------------------------------------------------------------
// Settings the operations read

class IOperationSettings {
 public:
  virtual ~IOperationSettings() = default;
  // "Settings" "RetractToClearplane" (1).
  virtual int GetRetractToClearplane() const { return 1; }
  // "Defaults" "Approach": the default lead type (2, arc).
  virtual int GetApproach() const { return 2; }
  // "Dialogs" "Stacked Tabs" (1).
  virtual int GetStackedTabs() const { return 1; }
  // "Defaults" "PSP Warning" (0).
  virtual int GetPspWarning() const { return 0; }
  virtual void SetPspWarning(int /*value*/) {}
  // "EngraveFont": "%d,%s,%f,%f,%d,%d".
  virtual CString GetEngraveFont() const { return "0,Arial,0.0,10.0,10,0"; }
  virtual void SetEngraveFont(const char* /*text*/) {}
  // The character set of that setting alone (the engraving dialog's
  // "Charset" button).
  virtual void SetEngraveFontCharset(int /*charset*/) {}
  // "Common" "Unicode" "Enable" (0).
  virtual int GetUnicodeEnable() const { return 0; }
  virtual void SetUnicodeEnable(int /*value*/) {}
  // The program's option word (bit 0 extended turning forms, bit 1 no
  // centre-line question).
  virtual DWORD GetOptionWord() const { return 0; }
  // The program's arc tolerance (0.001 at start).
  virtual double GetArcTolerance() const { return 0.001; }
};

// The settings in force (the defaults until others are installed); the
// setter returns the replaced ones, nullptr restores the defaults.
IOperationSettings& GetOperationSettings();
IOperationSettings* SetOperationSettings(IOperationSettings* settings);

// ---------------------------------------------------------------------------
// The refusals every milling operation shares

enum : UINT {
  IDS_OPS_CONTOUR_MISSING = 33505,    // "Contour "%1" cannot be found"
  IDS_OPS_GROUP_NAMES = 33529,        // "%1 %2\n\nWhen Machining all Contours ..."
  IDS_OPS_WRONG_TOOL = 33611,         // "%1 : aktualne narzędzie nie jest odpowiednie ..."
  IDS_OPS_TOOL_DIAMETER = 33613,      // "%1 : Bieżąca średnica narzędzia wynosi zero"
  IDS_OPS_FEED_PLANE = 33631,         // "%1 %2\nThe Feed change plane must be greater than zero."
  IDS_OPS_WORK_SURFACE = 33656,       // "%1 %2\nThe work surface plane is above the Clearance plane."
  IDS_OPS_FEED_ZERO = 33658,          // "%1 : The programmed feedrate is zero. ..."
  IDS_OPS_ZFEED_ZERO = 33659,         // "%1 : The programmed Z axis feedrate is zero. ..."
  IDS_OPS_TAPER_ANGLE = 33662,        // "The Z axis taper angle is outside of acceptable limits."
  IDS_OPS_WORK_GROUPS = 33664,        // "The Contours cannot be combined\n..."
  IDS_OPS_CHAMFER_TOOL = 33709,       // "%1 : The chamfering tool dimensions are inconsistent."
  IDS_OPS_MILL_TOOLS = 33373,         // "End mill, Slot Drill or Ball nosed End mill."
  IDS_OPS_CHAMFER_TOOLS = 33366,      // "Fazowanie"
  IDS_OPS_GOROUND = 34193,            // "Goround"
  IDS_OPS_CHAMFER = 34128,            // "Fazowanie"
  IDS_OPS_FORWARD = 33414,            // "Do przodu"
  IDS_OPS_LEFT = 33417,               // "Lewy"
  IDS_OPS_ON = 33418,                 // "On"
  IDS_OPS_BACKWARD = 33424,           // "Do tyłu"
  IDS_OPS_RIGHT = 33425,              // "Prawy"
  IDS_OPS_PICK_CONTOUR = 33875,
  IDS_OPS_PICK_PROFILE = 33874,
  IDS_OPS_PICK_POINT = 33882,
};

// Adds the operations' texts to the string table (once).
void RegisterOperationMessages();

// What an operation's standard checks look at.
struct COperationCheckValues {
  std::span<const int> toolTypes;  // the tool types it accepts
  UINT toolTypesText = 0;          // %2 of 33611
  double feedPlane = 0.0;          // its feed-change height
  double workSurface = 0.0;
  int taperMode = 0;               // non-zero: the taper angle is checked
  double taperAngle = 0.0;
  bool checkFeeds = true;          // false: the two feed checks are skipped
};

// Runs the checks in their order (tool type, tool diameter, feed-change
// plane, work surface below the clear plane, feed, Z feed, taper angle);
// the first that fails shows its message with the operation's name as %1
// (and its parameters where the message has a %2), sets the abort flag and
// the result is its message id; 0 when all pass.
UINT CheckStandardRefusals(CNC_Data& op, const CMachineTool& mt, const COperationCheckValues& values);

// The texts of the contour operations: "direction, side, contours
// [, RETRACT]" and "name "contours", direction, side At Z.., .. deep".
CString ContourOpParameters(int direction, int side, const CString& contours, bool retract);
CString ContourOpDescription(const CString& name, int direction, int side, const CString& contours, double surface,
                             double depth);
// The side and direction texts of the listings.
CString SideText(int side);
CString DirectionText(int direction);
