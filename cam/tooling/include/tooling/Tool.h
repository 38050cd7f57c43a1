// CTool: one cutting tool of the CAM program -- a milling tool (end mill,
// ball-nosed end mill, slot drill, drill, reamer, tap, thread mills, chamfer
// tool, centre drill) or a turning tool (turning tool, boring bar, threading,
// grooving and face-grooving tools, button tool) -- with its dimensions and
// angles (millimetres and degrees), its texts, path colour and the two
// drawings of its outline: the cutting tip and the holder.
//
// Archive record, current form (documents of version 11 and later, and
// every archive without a document): colour word (colour | 0x30000000),
// name, description, kind, the eleven doubles diameter, radius value,
// lead, length, tip radius, Z offset, X offset, primary angle, included
// angle, width and cut depth, hand, drawing-present flag, spare text,
// drawing name, then the tip and the holder drawing in their own form.
// Older form (documents of version 10 and earlier): name, description,
// kind, the eleven doubles, the tip drawing; then, for a turning tool of a
// document above version 7, hand, drawing-present flag, spare text and
// drawing name. A version-7 document's kind 7 reads as kind 4.
//
// A record that cannot be read throws the archive exception and leaves the
// tool as it was.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "core/Types.h"
#include "model/MachineCodes.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Geometry.h"

class C3dView;
class CAffine;
class CArchive;
class CMachineTool;
class CStdioFile;

// Flags of the tool drawing (CTool::Draw): the display options, with these
// bits.
enum : int {
  TOOLDRAW_SYMBOLIC_A = 0x20,  // either bit: the symbolic form of a milling tool
  TOOLDRAW_SYMBOLIC_B = 0x40,
  TOOLDRAW_MIRROR = 0x10000,   // a turning tool mirrored about the axis
};

// Hands of a turning tool.
enum : int { TOOL_HAND_LEFT = 1, TOOL_HAND_RIGHT = 2 };

// Message ids of the tool texts (the rest are in the rows of the .def files).
enum : UINT {
  IDS_TOOL_HAND_LEFT = 34609,       // "Lewy"
  IDS_TOOL_HAND_RIGHT = 34612,      // "Prawy"
  IDS_TOOL_UNKNOWN_TYPE = 33388,    // "Unknown tool type"
};

class CTool : public CObject {
  DECLARE_SERIAL(CTool)

 public:
  int m_nKind = TOOL_NONE;        // 0..15, -1 no tool
  double m_dDiameter = 10.0;      // milling tools
  // Corner radius (end mill), ball radius (ball-nosed end mill), point
  // diameter (centre drill, chamfer tool), thread angle in degrees (thread
  // mill).
  double m_dRadius = 0.0;
  // Thread lead of taps and thread mills; the height at which the straight
  // flank of an end mill begins (set by the outline builder).
  double m_dLead = 0.0;
  double m_dLength = 100.0;
  double m_dTipRadius = 0.8;      // turning tools
  double m_dZOffset = 0.8;
  double m_dXOffset = -0.8;
  double m_dPrimaryAngle = 275.0;
  double m_dIncludedAngle = 80.0;
  // Insert width of grooving and face-grooving tools; twice the tip radius
  // of a button tool.
  double m_dWidth = 0.0;
  int m_nHand = TOOL_HAND_RIGHT;
  // 1 once the drawings came from a drawing file; the turning-tool dialog
  // then keeps the kind and dimensions and does not rebuild the outline.
  int m_nDrawingPresent = 0;
  CString m_strSpare;             // always empty; carried in the archive
  CString m_strDrawingName;       // drawing file in the user's "Drawings" folder
  CString m_strName;
  CString m_strDescription;
  double m_dCutDepth = 5.0;       // flute length, or cut depth of a turning tool
  CGeometry m_TipDrawing;
  CGeometry m_HolderDrawing;
  COLORREF m_crColour;            // paths and outline; feed-move colour by default
  // The machine of the document that defines the tool; not owned, not
  // stored, copied with the tool.
  CMachineTool* m_pMachineTool = nullptr;

  CTool();
  CTool(const CTool& other);
  CTool& operator=(const CTool& other);
  ~CTool() override;

  void Serialize(CArchive& ar) override;

  // Kind -1, every dimension and angle 0, hand 2, no drawing file, colour
  // the feed-move colour; name, description, drawings and machine stay.
  virtual void Reset();
  // The older archive form (see the file comment).
  virtual void SerializeEx(CArchive& ar);
  virtual bool IsTurning() const { return IsTurningType(m_nKind); }
  // Appends the STL outline text of each drawing that has spans (tip
  // first) as one element.
  virtual void GetDrawingText(CStringArray& lines, double arcTolerance, int units, int resolution) const;
  // The tool's lines of the program listing.
  virtual void Describe(CStdioFile& file, int indent, BOOL brief) const;
  // Box of both drawings; invalid when both are empty.
  virtual C3dRect GetExtent() const;

  // ---- Outlines ------------------------------------------------------------------
  // Empties both drawings, clears the drawing-present flag and builds the
  // standard outline of the kind (approach: the defined tool's code).
  virtual void RebuildDrawing(int approach);
  // Milling outline into the tip drawing; nothing for a tool without a
  // machine. Turned a quarter turn clockwise on a lathe.
  virtual void BuildMillingDrawing();
  virtual void BuildTurningDrawing(int approach);
  // The drawing named by the tool into both drawings: "<name>.dra" and
  // "<name>.xml" in the user's "Drawings" folder through LoadDrawingFile;
  // false when it cannot be had, and the builders then build the standard
  // outline.
  virtual bool LoadNamedDrawing();
  // Asks the CAD program (through the drawing-export runner,
  // tooling/ToolXml.h) to export the drawing to the XML file when the
  // drawing exists and the XML is missing or older, then reads the XML
  // with ReadDrawingXml; false when there is no XML.
  virtual bool LoadDrawingFile(const CString& drawingPath, const CString& xmlPath);
  // Both drawings emptied and read from the tool drawing XML file (the
  // contour "TIP" the tip, every other one the holder), the tool's data
  // from its "ToolData" element, then the attribute texts (lengths times
  // 25.4 in an inch file). True when the tip drawing holds a span; a file
  // that cannot be read or brings no tip leaves the drawings empty.
  virtual bool ReadDrawingXml(const CString& xmlPath);
  // A drawing name as the "Drawings" folder takes it: its base name only
  // (folder parts of either separator dropped); a name of dots only ("."
  // or "..") is no name.
  static CString DrawingBaseName(const CString& name);
  // Every line and arc of both drawings, in place; other spans stay.
  virtual void Transform(const CAffine& transform);

  // ---- Drawing (ToolDraw.cpp) ---------------------------------------------------
  // The outline at a position of the view, with the view's current pen and
  // brush: a turning tool by DrawTurningTool, any other by DrawMillingTool.
  // Flag 0x10000 mirrors a turning tool about the axis; 0x20 or 0x40 ask
  // for the symbolic form of a milling tool. The drawings stay unchanged.
  void Draw(C3dView& view, const C3dPoint& position, int flags) const;
  void DrawMillingTool(C3dView& view, const C3dPoint& position, int flags) const;
  void DrawTurningTool(C3dView& view, const C3dPoint& position, int flags) const;

  // Turning tools: Z and X offsets (milling tools 0 and 0).
  virtual void GetOffsets(double& z, double& x) const;
  // Turning tools: primary and included angle (milling tools 90 and -90).
  virtual void GetAngles(double& primary, double& included) const;
  // One "<NAME = value>" attribute line of a tool drawing; lengths times
  // scale, angles as they stand. Unknown names and malformed lines are
  // ignored.
  virtual void ParseAttributeText(const CString& line, double scale);
  // The type text of a kind ("Unknown tool type" for codes without one).
  static CString GetTypeName(int kind);
  CString& GetDescriptionPtr() { return m_strDescription; }
  // The kind of a version-4 tool record's kind word (machine kind 1
  // milling, 2 lathe); -1 when there is none.
  static int KindFromLegacyCode(int machineKind, int legacyKind);
  // The approach code of a version-4 tool record's side data (mode 5 a
  // left-hand tool); may negate the X offset, mirrors a left-hand tool and
  // sets the hand.
  virtual int ConvertLegacySide(int side, int mode);
  // Primary angle := 180 - primary (normalised); included angle and Z
  // offset negated.
  virtual void MirrorZ();
  // One step into [0, 360): +360 when below 0, then -360 when 360 or more.
  static void NormaliseAngle(double& angle);
  // The CL tool type of the kind; 0 for codes without one.
  virtual int GetClToolType() const;
  virtual CString GetDrawingName() const { return m_strDrawingName; }

  static bool IsTurningType(int kind) { return kind >= TOOL_Turning && kind <= TOOL_Button; }
  // Same kind, the dimensions of that kind, drawing lengths, cut depth,
  // name and description; numbers compared exactly.
  bool IsSame(const CTool& other) const;

  // ---- Name tables -------------------------------------------------------------------
  // Texts from the string table, compared without regard to case.
  static CString GetKindName(int kind);  // empty for codes without a name
  static int KindFromName(const char* name);      // -1 when none
  static int HandFromName(const char* name);      // 2 when none
  static int ApproachFromName(const char* name);  // 0 when none
  // X and Z signs of an approach code for a turning tool; (0, 0) for codes
  // without signs.
  static void GetApproachSigns(int approach, int& xSign, int& zSign);

  void SetMachineTool(CMachineTool* machine) { m_pMachineTool = machine; }
  CMachineTool* GetMachineTool() const { return m_pMachineTool; }
  // 1 milling, 2 lathe, 0 without a machine.
  int GetMachineKind() const;

  // Names the machine tool and the define-tool operation use.
  BOOL IsTurningTool() const { return IsTurning(); }
  int GetPostToolType() const { return GetClToolType(); }
  const CString& GetDescription() const { return m_strDescription; }
  BOOL IsSameData(const CTool& other) const { return IsSame(other); }

 private:
  void ReadCurrent(CArchive& ar);
  void ReadOlder(CArchive& ar, int version);
  void WriteCurrent(CArchive& ar);
  void WriteOlder(CArchive& ar, int version);
  void ReadDimensions(CArchive& ar);
  void WriteDimensions(CArchive& ar) const;
  // Takes every field of a tool read from an archive; its drawings' spans
  // move over.
  void TakeLoaded(CTool& loaded);
  // Every field but the two drawings.
  void CopyValues(const CTool& other);
  void BuildEndMillFamily();
  void BuildThreadMill();
  void BuildCentreDrill();
  void BuildSinglePointThreadMill();
  void BuildButton();
  void BuildTurningTool(int xSign, int zSign);
  void BuildThreadingTool(int xSign, int zSign);
  void BuildGroovingTool(int xSign, int zSign);
};

// Registers CTool and CDefinedTool and the tool texts; the program calls it
// once at start-up.
void RegisterToolingClasses();
