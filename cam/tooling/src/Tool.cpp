/*
 * Holds a tool's values with its tip and holder drawings, and moves them through archives,
 * attribute text and legacy codes. Loading reads into a temporary tool, which TakeLoaded then
 * empties into this one, so a read that throws leaves this tool as it was. The archive's file
 * version picks between two record layouts, and each reader must mirror its writer field by field.
 * Kinds, hands and approaches are rows of constant tables that serve both code and name lookups.
 * RegisterToolingClasses supplies the texts behind those rows' ids.
 */
#include "tooling/Tool.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <utility>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/StringTable.h"
#include "display/ScreenStyle.h"
#include "model/MachineTool.h"
#include "model/NcData.h"
#include "model/UnitFormat.h"
#include "tooling/DefinedTool.h"

IMPLEMENT_SERIAL(CTool, CObject, 1)

namespace {

// Documents up to this program-file version hold tools in the older form.
constexpr int kLastOlderFormVersion = 10;
// Older documents below this version wrote kind 7 for a reamer.
constexpr int kFirstBoringBarVersion = 8;
// Colour word: bit 28 marks a colour that was stored, bit 29 rides along.
constexpr uint32_t kColourStored = 0x10000000u;
constexpr uint32_t kColourMarks = 0x30000000u;
// Strips both marks from a stored word, so 0x300000FF gives the colour 0x0000FF.
constexpr uint32_t kColourMask = 0x00FFFFFFu;

struct KindRow {
  int code;
  UINT nameId;
  UINT typeId;
  int clType;
};

constexpr KindRow kKindRows[] = {
#define TOOL_KIND(code, ident, nameId, name, typeId, type, turning, clType) {code, nameId, typeId, clType},
#include "model/ToolKinds.def"
#undef TOOL_KIND
};

struct NameRow {
  int code;
  UINT nameId;
};

constexpr NameRow kHandRows[] = {{TOOL_HAND_LEFT, IDS_TOOL_HAND_LEFT}, {TOOL_HAND_RIGHT, IDS_TOOL_HAND_RIGHT}};

struct ApproachRow {
  int code;
  UINT nameId;
  int xSign;
  int zSign;
};

constexpr ApproachRow kApproachRows[] = {
#define TOOL_APPROACH(code, ident, nameId, name, xSign, zSign, text, setDir, setPos) {code, nameId, xSign, zSign},
#include "model/ToolApproaches.def"
#undef TOOL_APPROACH
};

// Gives null for a code without a row; each caller picks its own fallback, such as class type 0 or
// an empty name.
const KindRow* FindKind(int code) {
  for (const KindRow& row : kKindRows)
    if (row.code == code) return &row;
  return nullptr;
}

// The code of the first row whose text matches the name, ignoring case.
template <class Row, size_t N>
int CodeFromName(const Row (&rows)[N], const char* name, int none) {
  if (!name) return none;
  for (const Row& row : rows)
    if (LoadResString(row.nameId).CompareNoCase(name) == 0) return row.code;
  return none;
}

COLORREF DefaultColour() { return CScreenStyle::GetColor(SCREEN_FEED_MOVES); }

// Moves a loaded drawing over: its values are copied, its spans change
// hands without being copied.
void MoveDrawing(CGeometry& into, CGeometry& from) {
  // The spans are taken out before the assignment, so that it finds none to copy, and handed over
  // after it.
  CSpanObList spans(std::move(from.m_Spans));
  into = from;
  into.m_nFlags = from.m_nFlags;
  into.m_Spans = std::move(spans);
}

// ---- Attribute text -------------------------------------------------------------------

enum class AttrKind { Length, Angle, Kind, Hand, Description };

// The field is set for lengths and angles only. The other kinds hold null there and must be
// handled without touching it.
struct AttrRow {
  const char* name;
  AttrKind kind;
  double CTool::*field;
};

// Several names may lead to one field. BALLRAD, MINDIAMETER and THREADANGLE all fill m_dRadius,
// whose meaning depends on the tool kind; only THREADANGLE is an angle and so stays unscaled.
constexpr AttrRow kAttrRows[] = {
    {"TYPE", AttrKind::Kind, nullptr},
    {"TOOL_TYPE", AttrKind::Kind, nullptr},
    {"HAND", AttrKind::Hand, nullptr},
    {"TOOL_HAND", AttrKind::Hand, nullptr},
    {"DESCRIPTION", AttrKind::Description, nullptr},
    {"TOOL_DESCRIBE", AttrKind::Description, nullptr},
    {"TIPRADIUS", AttrKind::Length, &CTool::m_dTipRadius},
    {"TOOL_TIPRAD", AttrKind::Length, &CTool::m_dTipRadius},
    {"ZOFFSET", AttrKind::Length, &CTool::m_dZOffset},
    {"TOOL_ZOFFSET", AttrKind::Length, &CTool::m_dZOffset},
    {"XOFFSET", AttrKind::Length, &CTool::m_dXOffset},
    {"TOOL_XOFFSET", AttrKind::Length, &CTool::m_dXOffset},
    {"PRIMARYANGLE", AttrKind::Angle, &CTool::m_dPrimaryAngle},
    {"TOOL_PRIANG", AttrKind::Angle, &CTool::m_dPrimaryAngle},
    {"INCLUDEDANGLE", AttrKind::Angle, &CTool::m_dIncludedAngle},
    {"TOOL_INCANG", AttrKind::Angle, &CTool::m_dIncludedAngle},
    {"WIDTH", AttrKind::Length, &CTool::m_dWidth},
    {"TOOL_WIDTH", AttrKind::Length, &CTool::m_dWidth},
    {"CUTDEPTH", AttrKind::Length, &CTool::m_dCutDepth},
    {"TOOL_CUTDEPTH", AttrKind::Length, &CTool::m_dCutDepth},
    {"LENGTH", AttrKind::Length, &CTool::m_dLength},
    {"LEAD", AttrKind::Length, &CTool::m_dLead},
    {"DIAMETER", AttrKind::Length, &CTool::m_dDiameter},
    {"BALLRAD", AttrKind::Length, &CTool::m_dRadius},
    {"MINDIAMETER", AttrKind::Length, &CTool::m_dRadius},
    {"THREADANGLE", AttrKind::Angle, &CTool::m_dRadius},
};

}  // namespace

// ---- Construction ---------------------------------------------------------------------

CTool::CTool() : m_crColour(DefaultColour()) {}

// Copying goes through the assignment operator, so that the two cannot differ in what they take
// over.
CTool::CTool(const CTool& other) : CObject(other), m_crColour(other.m_crColour) { *this = other; }

CTool& CTool::operator=(const CTool& other) {
  if (this == &other) return *this;
  CopyValues(other);
  m_TipDrawing = other.m_TipDrawing;
  m_HolderDrawing = other.m_HolderDrawing;
  return *this;
}

CTool::~CTool() {
  m_TipDrawing.RemoveAllSpans();
  m_HolderDrawing.RemoveAllSpans();
}

// Copies the values but not the drawings, which assignment copies and TakeLoaded moves. Both rely
// on this list, so a new value has to be added here to survive either. The copy refers to the same
// machine tool.
void CTool::CopyValues(const CTool& other) {
  m_nKind = other.m_nKind;
  m_dDiameter = other.m_dDiameter;
  m_dRadius = other.m_dRadius;
  m_dLead = other.m_dLead;
  m_dLength = other.m_dLength;
  m_dTipRadius = other.m_dTipRadius;
  m_dZOffset = other.m_dZOffset;
  m_dXOffset = other.m_dXOffset;
  m_dPrimaryAngle = other.m_dPrimaryAngle;
  m_dIncludedAngle = other.m_dIncludedAngle;
  m_dWidth = other.m_dWidth;
  m_nHand = other.m_nHand;
  m_nDrawingPresent = other.m_nDrawingPresent;
  m_strSpare = other.m_strSpare;
  m_strDrawingName = other.m_strDrawingName;
  m_strName = other.m_strName;
  m_strDescription = other.m_strDescription;
  m_dCutDepth = other.m_dCutDepth;
  m_crColour = other.m_crColour;
  m_pMachineTool = other.m_pMachineTool;
}

// Uses up the loaded tool, whose spans end up here. The drawing name is cut to its base name
// first, so a folder path from a file does not reach this tool.
void CTool::TakeLoaded(CTool& loaded) {
  loaded.m_strDrawingName = DrawingBaseName(loaded.m_strDrawingName);
  CopyValues(loaded);
  MoveDrawing(m_TipDrawing, loaded.m_TipDrawing);
  MoveDrawing(m_HolderDrawing, loaded.m_HolderDrawing);
}

// Name, description, machine tool and both drawings are left alone; a caller who wants new
// outlines has to call RebuildDrawing afterwards.
void CTool::Reset() {
  m_nKind = TOOL_NONE;
  m_dDiameter = m_dRadius = m_dLead = m_dLength = 0.0;
  m_dTipRadius = m_dZOffset = m_dXOffset = 0.0;
  m_dPrimaryAngle = m_dIncludedAngle = m_dWidth = m_dCutDepth = 0.0;
  m_nHand = TOOL_HAND_RIGHT;
  m_nDrawingPresent = 0;
  m_strSpare.Empty();
  m_strDrawingName.Empty();
  m_crColour = DefaultColour();
}

// With MACHINE_NONE a milling tool is not drawn, as DrawMillingTool handles only mills and lathes.
int CTool::GetMachineKind() const { return m_pMachineTool ? m_pMachineTool->GetMachineType() : MACHINE_NONE; }

// ---- Archive --------------------------------------------------------------------------

void CTool::Serialize(CArchive& ar) {
  // Storing uses the current form whatever the file version; the older form is written only
  // through SerializeEx. On loading, version 10 still goes to the older reader and version 11 to
  // the current one.
  if (ar.IsStoring()) {
    WriteCurrent(ar);
    return;
  }
  if (NcArchiveFileVersion(ar) <= kLastOlderFormVersion) {
    SerializeEx(ar);
    return;
  }
  CTool loaded;
  // The machine tool is not part of the record. It is handed to the temporary because TakeLoaded
  // copies it back and would otherwise replace this tool's own.
  loaded.m_pMachineTool = m_pMachineTool;
  loaded.ReadCurrent(ar);
  TakeLoaded(loaded);
}

void CTool::SerializeEx(CArchive& ar) {
  // The version matters in both directions, as the older record of a turning tool has trailing
  // fields only from version 8 on.
  const int version = NcArchiveFileVersion(ar);
  if (ar.IsStoring()) {
    WriteOlder(ar, version);
    return;
  }
  // The older form leaves colour and holder (and, for milling tools, the
  // turning fields) as they were.
  CTool loaded(*this);
  loaded.ReadOlder(ar, version);
  TakeLoaded(loaded);
}

// Both record forms share this block. Its order is part of the file format and must stay the same
// as in ReadDimensions.
void CTool::WriteDimensions(CArchive& ar) const {
  ar << m_dDiameter << m_dRadius << m_dLead << m_dLength << m_dTipRadius << m_dZOffset << m_dXOffset
     << m_dPrimaryAngle << m_dIncludedAngle << m_dWidth << m_dCutDepth;
}

void CTool::ReadDimensions(CArchive& ar) {
  ar >> m_dDiameter >> m_dRadius >> m_dLead >> m_dLength >> m_dTipRadius >> m_dZOffset >> m_dXOffset >>
      m_dPrimaryAngle >> m_dIncludedAngle >> m_dWidth >> m_dCutDepth;
}

void CTool::WriteCurrent(CArchive& ar) {
  // Both marks are set on every write, though ReadCurrent tests only bit 28. The casts fix the
  // width of each number in the file, whatever the size of the member.
  ar << static_cast<uint32_t>(m_crColour | kColourMarks) << m_strName << m_strDescription
     << static_cast<int32_t>(m_nKind);
  WriteDimensions(ar);
  ar << static_cast<int32_t>(m_nHand) << static_cast<int32_t>(m_nDrawingPresent) << m_strSpare
     << m_strDrawingName;
  m_TipDrawing.Serialize(ar);
  m_HolderDrawing.Serialize(ar);
}

void CTool::ReadCurrent(CArchive& ar) {
  // These locals have the widths that WriteCurrent puts into the file; the members are set once
  // the whole record has been read.
  uint32_t colourWord = 0;
  int32_t kind = 0;
  int32_t hand = 0;
  int32_t present = 0;
  ar >> colourWord >> m_strName >> m_strDescription >> kind;
  ReadDimensions(ar);
  ar >> hand >> present >> m_strSpare >> m_strDrawingName;
  m_TipDrawing.Serialize(ar);
  m_HolderDrawing.Serialize(ar);
  m_nKind = kind;
  m_nHand = hand;
  m_nDrawingPresent = present;
  // Without the stored mark the low bits are ignored and the tool takes the default colour.
  m_crColour = (colourWord & kColourStored) ? (colourWord & kColourMask) : DefaultColour();
  // A button tool's width follows from its tip radius and overrides the stored one: radius 4 gives
  // width 8.
  if (m_nKind == TOOL_Button) m_dWidth = 2.0 * m_dTipRadius;
}

// Colour and holder have no place in this form. The condition for the trailing fields must match
// the one in ReadOlder, or the next record would be read from the wrong position.
void CTool::WriteOlder(CArchive& ar, int version) {
  ar << m_strName << m_strDescription << static_cast<int32_t>(m_nKind);
  WriteDimensions(ar);
  m_TipDrawing.Serialize(ar);
  if (IsTurning() && version >= kFirstBoringBarVersion)
    ar << static_cast<int32_t>(m_nHand) << static_cast<int32_t>(m_nDrawingPresent) << m_strSpare
       << m_strDrawingName;
}

void CTool::ReadOlder(CArchive& ar, int version) {
  int32_t kind = 0;
  ar >> m_strName >> m_strDescription >> kind;
  ReadDimensions(ar);
  m_TipDrawing.Serialize(ar);
  m_nKind = kind;
  // Below version 8 the code now used for a boring bar meant a reamer, so it is translated on
  // reading.
  if (version < kFirstBoringBarVersion && m_nKind == TOOL_BoringBar) m_nKind = TOOL_Reamer;
  // IsTurning answers for the tool as it now stands, so the kind has to be stored before this
  // test. Returning here keeps the hand, drawing flag, spare text and drawing name that
  // SerializeEx copied in.
  if (!IsTurning() || version < kFirstBoringBarVersion) return;
  int32_t hand = 0;
  int32_t present = 0;
  ar >> hand >> present >> m_strSpare >> m_strDrawingName;
  m_nHand = hand;
  m_nDrawingPresent = present;
}

// ---- Queries --------------------------------------------------------------------------

void CTool::GetDrawingText(CStringArray& lines, double arcTolerance, int units, int resolution) const {
  // Adds one text per drawing that has content, tip before holder, so a caller gets none, one or
  // two and cannot tell from the count which drawing a single text came from. Lines already in the
  // array stay.
  for (const CGeometry* drawing : {&m_TipDrawing, &m_HolderDrawing}) {
    if (drawing->IsEmpty()) continue;
    CString text;
    drawing->ExportSTL(text, arcTolerance, units, resolution);
    lines.Add(text);
  }
}

void CTool::Describe(CStdioFile& file, int indent, BOOL brief) const {
  const CString prefix(' ', indent);
  file.WriteString(CString::Formatted("%s%s:%s\n", prefix.GetString(), m_strName.GetString(),
                                      m_strDescription.GetString()));
  if (IsTurning()) {
    file.WriteString(CString::Formatted(
        "%sTipRad=%s, Zoff=%s, Xoff=%s, pa=%.4f, ia=%.4f, Wid=%s, Cut=%s\n", prefix.GetString(),
        FormatLength(m_dTipRadius).GetString(), FormatLength(m_dZOffset).GetString(),
        FormatLength(m_dXOffset).GetString(), m_dPrimaryAngle, m_dIncludedAngle,
        FormatLength(m_dWidth).GetString(), FormatLength(m_dCutDepth).GetString()));
  }
  // The brief form ends after the heading and, for a turning tool, its dimensions. The full form
  // adds the drawing name and both drawings, indented four further.
  if (brief) return;
  if (!m_strDrawingName.IsEmpty())
    file.WriteString(CString::Formatted("%sTool Dwg : %s\n", prefix.GetString(), m_strDrawingName.GetString()));
  m_TipDrawing.WriteDescription(file, indent + 4);
  m_HolderDrawing.WriteDescription(file, indent + 4);
}

// A milling tool reports zero offsets even if its offset fields hold values.
void CTool::GetOffsets(double& z, double& x) const {
  if (IsTurning()) {
    z = m_dZOffset;
    x = m_dXOffset;
  } else {
    z = x = 0.0;
  }
}

// A milling tool gets fixed angles: the first edge lies at 90 degrees and the second at 90 - 90 =
// 0.
void CTool::GetAngles(double& primary, double& included) const {
  if (IsTurning()) {
    primary = m_dPrimaryAngle;
    included = m_dIncludedAngle;
  } else {
    primary = 90.0;
    included = -90.0;
  }
}

int CTool::GetClToolType() const {
  const KindRow* row = FindKind(m_nKind);
  return row ? row->clType : 0;
}

// An unlisted kind still yields a text for unknown types, whereas GetKindName returns an empty
// string.
CString CTool::GetTypeName(int kind) {
  const KindRow* row = FindKind(kind);
  return LoadResString(row ? row->typeId : IDS_TOOL_UNKNOWN_TYPE);
}

// Compares the dimensions that count for the kind, by exact equality, so a rounding difference
// makes two tools differ. The drawings are compared only by what GetLength returns, not span by
// span, and colour and drawing name play no part.
bool CTool::IsSame(const CTool& other) const {
  if (m_nKind != other.m_nKind) return false;
  if (IsTurning()) {
    if (m_dTipRadius != other.m_dTipRadius || m_dZOffset != other.m_dZOffset || m_dXOffset != other.m_dXOffset ||
        m_dPrimaryAngle != other.m_dPrimaryAngle || m_dIncludedAngle != other.m_dIncludedAngle ||
        m_dWidth != other.m_dWidth || m_nHand != other.m_nHand)
      return false;
  } else if (m_dDiameter != other.m_dDiameter || m_dRadius != other.m_dRadius || m_dLead != other.m_dLead ||
             m_dLength != other.m_dLength) {
    return false;
  }
  return m_TipDrawing.GetLength() == other.m_TipDrawing.GetLength() &&
         m_HolderDrawing.GetLength() == other.m_HolderDrawing.GetLength() && m_dCutDepth == other.m_dCutDepth &&
         m_strName == other.m_strName && m_strDescription == other.m_strDescription;
}

// ---- Name tables ----------------------------------------------------------------------

CString CTool::GetKindName(int kind) {
  const KindRow* row = FindKind(kind);
  return row ? LoadResString(row->nameId) : CString();
}

int CTool::KindFromName(const char* name) { return CodeFromName(kKindRows, name, TOOL_NONE); }

// A null or unknown name counts as right-handed, so the caller cannot tell it from a real match.
int CTool::HandFromName(const char* name) { return CodeFromName(kHandRows, name, TOOL_HAND_RIGHT); }

int CTool::ApproachFromName(const char* name) { return CodeFromName(kApproachRows, name, APPROACH_NONE); }

void CTool::GetApproachSigns(int approach, int& xSign, int& zSign) {
  // An approach without a row keeps 0, 0. The outline builders accept this: the product of the
  // signs is then 0, which MakeNoseFrame treats like a negative one.
  xSign = zSign = 0;
  for (const ApproachRow& row : kApproachRows) {
    if (row.code != approach) continue;
    xSign = row.xSign;
    zSign = row.zSign;
  }
}

// ---- Attribute text and older records -----------------------------------------------------

void CTool::ParseAttributeText(const CString& line, double scale) {
  // Reads the first tag of a line. In "<WIDTH = 3>" the marks stand at 0, 7 and 10, so the name is
  // "WIDTH" and the value "3" after trimming; a scale of 25.4 then stores 76.2. A line lacking one
  // of the marks changes nothing.
  const int open = line.Find('<');
  if (open < 0) return;
  const int equals = line.Find('=', open + 1);
  const int close = line.Find('>', open + 1);
  if (equals < 0 || close < 0) return;
  CString name = line.Mid(open + 1, equals - open - 1);
  // A '>' ahead of the '=' would give a negative length, so the value is left empty and the line
  // is dropped below.
  CString value = close > equals ? line.Mid(equals + 1, close - equals - 1) : CString();
  name.Trim();
  value.Trim();
  if (name.IsEmpty() || value.IsEmpty()) return;

  for (const AttrRow& row : kAttrRows) {
    if (name.CompareNoCase(row.name) != 0) continue;
    switch (row.kind) {
      case AttrKind::Kind:
        // An unknown kind name keeps the present kind, unlike an unknown hand name, which sets the
        // right hand.
        if (const int kind = KindFromName(value); kind != TOOL_NONE) m_nKind = kind;
        break;
      case AttrKind::Hand:
        m_nHand = HandFromName(value);
        break;
      case AttrKind::Description:
        m_strDescription = value;
        break;
      case AttrKind::Length:
        // Lengths are converted by the caller's scale; angles are stored as read.
        this->*row.field = textnum::ToDouble(value) * scale;
        break;
      case AttrKind::Angle:
        this->*row.field = textnum::ToDouble(value);
        break;
    }
    return;
  }
}

// A legacy code means something only together with its machine: 1 is a drill on a mill but a
// boring bar on a lathe, and 4 is a drill on a lathe but no tool on a mill.
int CTool::KindFromLegacyCode(int machineKind, int legacyKind) {
  static constexpr int kMilling[] = {TOOL_EndMill, TOOL_Drill, TOOL_Reamer, TOOL_Tap};
  static constexpr int kLathe[] = {TOOL_Turning, TOOL_BoringBar, TOOL_Threading, TOOL_Grooving,
                                   TOOL_Drill,   TOOL_Reamer,    TOOL_Tap};
  if (legacyKind < 0) return TOOL_NONE;
  const auto index = static_cast<size_t>(legacyKind);
  if (machineKind == MACHINE_MILL && index < std::size(kMilling)) return kMilling[index];
  if (machineKind == MACHINE_LATHE && index < std::size(kLathe)) return kLathe[index];
  return TOOL_NONE;
}

// Changes the tool as well as returning its approach, so it must run once per legacy record: a
// second call would see the X offset already turned and choose the other side.
int CTool::ConvertLegacySide(int side, int mode) {
  // r: 1 front, 2 rear.
  const int sameAsSide = side == 2 ? 2 : 1;
  const int otherSide = side == 2 ? 1 : 2;
  // This start value stands for the kinds not listed below: side 1 gives rear, any other side
  // front.
  int r = side == 1 ? 2 : 1;
  switch (m_nKind) {
    case TOOL_Turning:
      // A turning tool leaves with an X offset of zero or less, a boring bar with zero or more.
      // For side 1, an offset of 0.8 becomes -0.8 and r is 1; an offset already at -0.8 gives r =
      // 2.
      if (m_dXOffset > 0.0) {
        m_dXOffset = -m_dXOffset;
        r = sameAsSide;
      } else {
        r = otherSide;
      }
      break;
    case TOOL_BoringBar:
      if (m_dXOffset < 0.0) {
        m_dXOffset = -m_dXOffset;
        r = sameAsSide;
      } else {
        r = otherSide;
      }
      break;
    case TOOL_Threading:
    case TOOL_Grooving:
    case TOOL_FaceGrooving:
      // Here the sign of the offset only selects the side; the offset itself is kept.
      r = m_dXOffset > 0.0 ? sameAsSide : otherSide;
      break;
    default:
      break;
  }
  // Mode 5 yields a left-hand tool, mirrored so that its angles and Z offset fit the left
  // approach.
  if (mode == 5) {
    MirrorZ();
    m_nHand = TOOL_HAND_LEFT;
    return r == 1 ? APPROACH_FRONT_LEFT : APPROACH_REAR_LEFT;
  }
  m_nHand = TOOL_HAND_RIGHT;
  return r == 1 ? APPROACH_FRONT_RIGHT : APPROACH_REAR_RIGHT;
}

// Reflects both edges: primary 95 with included -80 has edges at 95 and 15, and becomes 85 with
// +80, edges at 85 and 165. The X offset is not affected.
void CTool::MirrorZ() {
  m_dPrimaryAngle = 180.0 - m_dPrimaryAngle;
  NormaliseAngle(m_dPrimaryAngle);
  m_dIncludedAngle = -m_dIncludedAngle;
  m_dZOffset = -m_dZOffset;
}

// Shifts by one turn at most, enough for inputs from -360 up to but not including 720. The upper
// test comes second because a tiny negative angle can round to exactly 360 in the first step and
// must then become 0.
void CTool::NormaliseAngle(double& angle) {
  if (angle < 0.0) angle += 360.0;
  if (angle >= 360.0) angle -= 360.0;
}

// ---- Registration ---------------------------------------------------------------------

namespace {

struct TextRow {
  UINT id;
  const char* text;
};

constexpr TextRow kTexts[] = {
#define TOOL_KIND(code, ident, nameId, name, typeId, type, turning, clType) {nameId, name}, {typeId, type},
#include "model/ToolKinds.def"
#undef TOOL_KIND
#define TOOL_APPROACH(code, ident, nameId, name, xSign, zSign, text, setDir, setPos) {nameId, name},
#include "model/ToolApproaches.def"
#undef TOOL_APPROACH
    {IDS_TOOL_HAND_LEFT, "Lewy"},
    {IDS_TOOL_HAND_RIGHT, "Prawy"},
};

}  // namespace

void RegisterToolingClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CTool), RUNTIME_CLASS(CDefinedTool)});
  std::string resource;
  std::set<UINT> done;
  for (const TextRow& row : kTexts) {
    // An id that occurs again is skipped, so the text of its first row stands.
    if (!done.insert(row.id).second) continue;
    // Each entry is one line of the id and its quoted text, such as 12 "Prawy".
    resource += std::to_string(row.id) + " \"" + row.text + "\"\n";
  }
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(resource);
}

// A drawing name read from a file names a file in the "Drawings" folder and
// nothing else: folder parts (either separator) are dropped, and a name of
// dots only ("." or "..") is no name.
CString CTool::DrawingBaseName(const CString& name) {
  // A missing separator gives -1, so the larger result is the last separator of either sort, or -1
  // for a bare name. For "a/b\c.dwg" it is 3, which leaves "c.dwg".
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  CString base = slash >= 0 ? name.Mid(slash + 1) : name;
  // An empty name passes this test too, as both lengths are 0, and stays empty.
  if (base.SpanIncluding(".").GetLength() == base.GetLength()) base.Empty();
  return base;
}
