// CGearsDoc: the document of the gear designer -- one gear or rack design,
// the tooth profile built from it, a copy of the profile as last loaded,
// saved or defined (drawn beside the current one for comparison), the
// working units, the display options and a free-text note.
//
// The .gear file is one archive, little-endian, with no header of its own:
//   u32 note flag (1 when the note is not empty), i32 units, i32 has-design,
//   i32 single tooth, i32 display flags, the note (only when flagged) in the
//   archive's string form, the designer's 344-byte record, then the profile
//   as an object list of spans ("C3dLine", "C3dArc").
// Loading reads everything into a new state and takes it over only when
// the whole file has been read: a short or damaged file, or an object in
// the profile that is not a span, leaves the open document as it was.
#pragma once

#include <functional>
#include <initializer_list>

#include "core/Automation.h"
#include "core/Document.h"
#include "core/EngineStatus.h"
#include "gears/GearDesigner.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Geometry.h"

class C3dView;
class CLineType;
class XML;
struct XMLElement;

namespace zovor {

// Commands of the document.
enum : UINT {
  ID_GEAR_NEW_PROFILE = 32790,
  ID_GEAR_PROPERTIES = 32801,
  ID_GEAR_EXPORT = 32800,
  ID_GEAR_ADDENDUM = 32784,
  ID_GEAR_FIRST_ANGLE = 32785,
  ID_GEAR_DEDENDUM = 32786,
  ID_GEAR_OVER_PINS = 32787,
  ID_GEAR_OVER_TEETH = 32788,
  ID_GEAR_ARC_SEGMENTS = 32789,
  ID_GEAR_ROOT_FILLET = 32791,
  ID_GEAR_TIP_FILLET = 32792,
  ID_GEAR_TIP_RELIEF = 32793,
  ID_GEAR_TOOTH_THICKNESS = 32794,
  ID_GEAR_UNITS = 32795,
  ID_GEAR_RESET = 32962,
  ID_GEAR_NOMINAL = 32963,
  ID_GEAR_USE_RADIUS = 32965,
  ID_GEAR_USE_VELDER_LINE_TYPES = 32976,
  ID_GEAR_FILE_SAVE = 57603,
  ID_GEAR_FILE_SAVE_AS = 57604,
  ID_VIEW_BASE_CIRCLE = 32816,
  ID_VIEW_PITCH_CIRCLE = 32820,
  ID_VIEW_ROOT_CIRCLE = 32822,
  ID_VIEW_TIP_CIRCLE = 32825,
  ID_VIEW_TIP_AXIS = 32967,
  ID_VIEW_PITCH_AXIS = 32969,
  ID_VIEW_BASE_AXIS = 32971,
  ID_VIEW_ROOT_AXIS = 32973,
};

// Bits of the display flags.
enum : int {
  kShowTipCircle = 1,
  kShowPitchCircle = 2,
  kShowBaseCircle = 4,
  kShowRootCircle = 8,
  kShowTipAxis = 0x100,
  kShowPitchAxis = 0x200,
  kShowBaseAxis = 0x400,
  kShowRootAxis = 0x800,
  kShowCentreCross = 0x20,  // exports only
};

// Hints sent to the views.
enum : int { kHintDrawing = 1, kHintDataList = 2, kHintDataValues = 3, kHintRadiusMode = 4 };

// The document strings of the .gear template.
inline constexpr const char* kGearDocStrings =
    "\nUntitled\nZovor Document\nZovor Files (*.gear)\n.gear\nZovor.Document\nZovor Document";

class CGearsDoc : public CDocument {
  DECLARE_DYNCREATE(CGearsDoc)

 public:
  CGearsDoc();
  ~CGearsDoc() override;

  int32_t m_HasDesign = 0;
  int32_t m_Reserved = 0;
  CSpanObList m_ProfileList;     // owned
  CSpanObList m_PreviousProfile; // owned
  CGearDesigner m_Designer;
  int32_t m_Units = 1;
  int32_t m_SingleTooth = 1;
  int32_t m_DisplayFlags = 0x806;
  int32_t m_ExportChoice = 0;
  int32_t m_CanReset = 0;
  // What the last wizard run defined, for the reset command.
  int32_t m_WizardGear = 0;
  int32_t m_WizardExternal = 0;
  int32_t m_WizardPitchCode = 0;
  int32_t m_WizardTeeth = 0;
  int32_t m_WizardUnits = 0;
  double m_WizardModule = 0.0;
  double m_WizardDiametralPitch = 0.0;
  double m_WizardCircularPitch = 0.0;
  double m_WizardPitchDiameter = 0.0;
  double m_WizardPressureAngle = 0.0;
  CString m_NoteText;
  // The two line types of a drawing or an export, "DASHDOTDOT" then
  // "SOLID"; owned, made by CreateLineTypes and freed after the output.
  CTypedPtrList<CObList, CLineType*> m_LineTypes;

  BOOL OnNewDocument() override;
  // Reads the whole file before taking it over; a failure is reported
  // through the shell and leaves the document as it was.
  BOOL OnOpenDocument(const char* path) override;
  // Writes a temporary file renamed over the target; a failure is reported
  // through the shell and leaves the old file.
  BOOL OnSaveDocument(const char* path) override;
  // Without a path the save dialog proposes the title (or "VazeduviZado")
  // in the drawing folder with the .gear extension.
  BOOL DoSave(const char* path, BOOL bReplace = TRUE) override;
  void DeleteContents() override;
  // Save and Save As: a document without a path is first given one in the
  // drawings folder (named after the title, "Involute" without one).
  void OnFileSave();
  void OnFileSaveAs();
  // The properties dialog: file name, folder, dates, units and the note;
  // OK with a changed note takes it and marks the document modified.
  void OnProperties();
  // Automation: 1 "DesignGear" (false, nothing done), 2 "ShowWindow",
  // 3 "CloseWindow" (nothing).
  DispatchMap GetDispatchMap() const override;
  BOOL DesignGear(IDispatch* design);
  void ShowWindow();
  void CloseWindow();
  void Serialize(CArchive& ar) override;

  // The design commands. Each asks through the shell and, on OK, marks the
  // document modified, clears the current profile (the previous one stays
  // for comparison), changes the design, builds the profile again and
  // tells the views; a cancelled question changes nothing.
  void OnReset();
  void OnAddendum();
  void OnDedendum();
  void OnNominalGear();
  void OnDimensionOverPins();
  void OnDimensionOverTeeth();
  void OnArcSegments();
  void OnRootFillet();
  void OnTipFillet();
  void OnTipRelief();
  void OnToothThickness();
  // Turns the profile to the new angle without building it again.
  void OnFirstToothAngle();
  // Only the display format follows the units: the design stays in mm.
  void OnUnits();
  void OnUseRadius();
  void OnUseVelderLineTypes();
  // The new-gear wizard, started from the defaults of the document's units.
  void OnNewProfile();

  // The wizard's new design: the values are kept for the reset command, the
  // design is solved as a nominal tooth and its profile built; both
  // profiles then show it. A refusal of the solver is returned (the
  // document then has no profile to show).
  CEngineStatus ApplyNewDesign(int code, double module, double diametralPitch, double circularPitch,
                               double pitchDiameter, int teeth, double pressureAngle, int gearFlag, int externalFlag,
                               int units);
  // After a change of the design: the current profile built again (the
  // previous one stays for comparison), the views told, the document
  // marked modified. False when the design gives no profile.
  bool RebuildProfile();

  // Deletes the current profile's spans, and the previous ones with both.
  void ClearProfiles(bool both);
  // The previous profile becomes a copy of the current one (unless equal).
  void SyncPreviousProfile();
  // Equal counts and, in order, spans of one kind with equal defining
  // points; a point span equals only itself.
  static bool ProfilesEqual(const CSpanObList& a, const CSpanObList& b);
  // The point in the document's units (inches divide by 25.4).
  C3dPoint ToDocumentUnits(const C3dPoint& point) const;

  // What the design covers: one tooth's spans, the tip-circle square of a
  // whole gear, the rack's spans over all its teeth; the square +-5 without
  // a design. GetExtents adds a margin of 5 % of the larger side.
  C3dRect GetDesignExtents(bool singleTooth) const;
  C3dRect GetExtents(bool singleTooth) const;
  // The distance between neighbouring rack teeth: one circular pitch, m pi,
  // so that the copies meet whatever thickness the tooth was given.
  double RackPitch() const;
  void CreateLineTypes();
  void ClearLineTypes();
  // Calls fn with every span of the list as the drawing and the exports
  // show it: once for a single tooth, else for each tooth a copy, a gear's
  // turned by 2 pi / z about the centre, a rack's moved along by the pitch.
  // With pathOrder each tooth's spans come in the order in which they join
  // (the profile lists its mirrored half from the far end), for outputs
  // that make one path of them.
  void ForEachToothSpan(const CSpanObList& list, const std::function<void(const C3dBase&)>& fn,
                        bool pathOrder = false) const;
  // Calls fn(bit, diameter) for each construction circle the display flags
  // show, in the order tip, pitch, base, root (a rack's height lines).
  void ForEachShownCircle(const std::function<void(int bit, double diameter)>& fn) const;

  // The drawing: a gear's axis lines, circles, previous profile (green)
  // and current profile (black); a rack's height lines and profile.
  void Draw(C3dView& view);
  // One axis line through a characteristic point of the flank (flag
  // 0x100 tip, 0x200 pitch, 0x400 base, 0x800 root); showTooth 0 mirrors
  // it to the gap.
  void DrawAxis(C3dView& view, int flag, int showTooth);
  void DrawGear(C3dView& view);
  void DrawRack(C3dView& view);

  // The XML geometry file: the header elements, the extents, the scales,
  // the local origin and, for a gear, its geometry. Written whole to a
  // temporary file that replaces the old one; on success the note records
  // the export. A failure is shown and returns false.
  bool WriteXML(const char* path);
  // The gear's circles, the centre cross and the teeth under the parent.
  bool WriteGeometryXML(XML* doc, XMLElement* parent);
  // Writes the document in the format the extension names (a leading dot
  // and the case do not matter): "DXF" (complete drawing when the export
  // choice is 3, else a BLOCK), "XML", "VBS" (element by element when the
  // choice is 1, else one contour) and "TXT" (the data list's rows). True
  // for a written DXF or text file; the other kinds report their own
  // errors and give false.
  bool ExportFile(const char* path, const char* extension);
  // Command 32800: the format asked (the last one preset), the file asked
  // in the folder the format belongs to (the CAD program's scripts folder
  // for the macros), an untitled document named after the file, then the
  // file written by its extension.
  void OnExport();
  // The file dialog's filter with the chosen format's kind first, and the
  // proposed file of the export.
  static CString ExportFilter(int choice);
  CString ExportStartFile(int choice) const;

 private:
  void ToggleDisplayFlag(int bit);
  void MapDesignCommands();
  // The steps every design command shares round its change.
  void ChangeDesign(const std::function<void(CGearDesigner&)>& change, std::initializer_list<int> hints);
};

}  // namespace zovor
