/*
 * Reads a legacy binary part program record by record and rebuilds it in a COmbrixDoc as geometry,
 * operations and document settings. ReadProgram alternates ReadRecord, which fills the one shared
 * m_record, with ProcessRecord, which acts on its code. Many records only set state for later
 * ones: a line or arc centre waits for the next point, units set the scale, and the machine record
 * changes what some codes mean, so the file order must be kept. Operations are built from a view
 * of the record buffer and filed in the document's setup or program list.
 */
#include "camapp/Ombrix4x.h"

#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <string_view>

#include "ImportGuard.h"
#include "camapp/OmbrixDoc.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "model/MachineCodes.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"
#include "norvat/Folder.h"
#include "operations/AreaClear.h"
#include "operations/Barfeed.h"
#include "operations/Digitise.h"
#include "operations/DrillCycle.h"
#include "operations/Engrave.h"
#include "operations/Goround.h"
#include "operations/Partoff.h"
#include "operations/Pattern.h"
#include "operations/PocketCycle.h"
#include "operations/Proturn.h"
#include "operations/ScrewCycle.h"
#include "operations/TurnCycle.h"
#include "operations/Zprofile.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace {

// Record codes.
enum : int {
  // These values are stored in the files, so they must not be renumbered.
  kAreaClear = 81,
  kArcCentre = 94,
  kCldist = 96,
  kClearPlane = 97,
  kContourHeader = 98,
  kDepth = 105,
  kDrillCycle = 112,
  kEndOfGeometry = 114,
  kMove = 129,
  kProfileMilling = 130,
  kPocket = 131,
  kText = 139,
  kLine = 143,
  kEngraving = 152,
  kOrigin = 158,
  kPartNumber = 159,
  kPattern = 160,
  kPoint = 163,
  kRemark = 166,
  kProfileHeader = 169,
  kProgramNumber = 170,
  kTurningProfile = 171,
  kRepeat = 180,
  kRotaryAxis = 186,
  kHomePosition = 189,
  kScrewCutting = 192,
  kToolSelection = 193,
  kMachineFunctions = 198,
  kSubroutine = 199,
  kToolChangePosition = 210,
  kRuledSurface = 213,
  kTurningCycle = 218,
  kUnits = 220,
  kMachine = 222,
  kWorkSurface = 229,
  kToolDefinition = 238,
  kDigitise = 244,
  kMerge = 261,
  // ReadRecord takes a code outside these two bounds, other than kSkippedCode, as a damaged file
  // and stops.
  kFirstCode = 80,
  kLastCode = 314,
  kSkippedCode = 32000,
};

// Words of the old vocabulary.
enum : int {
  // A word is a slot whose kind is positive: the kind itself is the value, and no data follows it
  // in the file.
  kWordGivenByAngle = 5,
  kWordClockwise = 2,
  kWordGroup = 21,
  kWordInch = 25,
  kWordMilling = 38,
  kWordSecondTurret = 151,
};

constexpr double kDegreesToRadians = 0.017453292519943;
constexpr double kInch = 25.4;

// A number truncated to an integer; out of range (and NaN) gives 0.
int Truncated(float value) {
  // Converting an out-of-range float to int is undefined, hence the test. The limit as a float
  // rounds up to 2147483648, so >= is needed to keep that value out. 3.9 gives 3 and -3.9 gives
  // -3.
  if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0f) return 0;
  return static_cast<int>(value);
}

}  // namespace

// ---------------------------------------------------------------------------
// The record buffer

float COmbrix4x::CRecord::Number(int index) const {
  if (index < 0 || index >= kSlots) return 0.0f;
  // The low word comes first, as ReadRecord stores it: 1.0 has the bits 0x3F800000 and is held as
  // 0x0000, 0x3F80.
  const uint32_t bits = static_cast<uint32_t>(words[2 * index]) | (static_cast<uint32_t>(words[2 * index + 1]) << 16);
  return std::bit_cast<float>(bits);
}

CString COmbrix4x::CRecord::Name(int slot) const {
  if (slot < 0 || slot >= kSlots) return CString();
  return CString(LegacyNameToString(texts + slot * kTextLength));
}

// Joins the text of all slots into one string. Slots without text were blanked by ClearRecord, so
// gaps between texts stay as spaces and only the blanks at the end are cut.
CString COmbrix4x::CRecord::Text() const {
  std::string_view text(texts, kSlots * kTextLength);
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return CString(std::string(text));
}

// The result points into this record and copies nothing, so it must not be used after the next
// ReadRecord. nKind carries the slot count, not the record code, while nWords and nFlags give the
// full buffer sizes; slots beyond the count hold cleared values.
CNcLegacyRecord COmbrix4x::CRecord::Legacy() const {
  CNcLegacyRecord legacy;
  legacy.nKind = nCount;
  legacy.pWords = words;
  legacy.nWords = 2 * kSlots;
  legacy.pText = texts;
  legacy.pFlags = kinds;
  legacy.nFlags = kSlots;
  return legacy;
}

// ---------------------------------------------------------------------------
// Files and records

int COmbrix4x::Open(int mode, COmbrixDoc* doc, const char* path) {
  m_nMode = mode;
  m_pDoc = doc;
  m_strPath = path ? path : "";
  return 1;
}

CString COmbrix4x::GetFileTitle() const { return CFolder::GetName(m_strPath.GetString()); }

void COmbrix4x::SetError(UINT id, const char* fileName) {
  // The error is kept in the document for later display. A second error replaces the first, and
  // without a document it is dropped.
  if (!m_pDoc) return;
  m_pDoc->m_nDeferredErrorId = id;
  m_pDoc->m_strDeferredError = fileName ? fileName : "";
}

void COmbrix4x::ClearRecord() {
  m_record.strLabel.Empty();
  m_record.nCode = 0;
  m_record.nCount = 0;
  std::fill(std::begin(m_record.kinds), std::end(m_record.kinds), int16_t{0});
  std::fill(std::begin(m_record.words), std::end(m_record.words), WORD{0});
  // The fill stops before the last character, which is kept for the terminator set below.
  std::fill(std::begin(m_record.texts), std::end(m_record.texts) - 1, ' ');
  m_record.texts[kSlots * kTextLength] = '\0';
}

// A short read counts as a failure, so callers never work on a partly filled buffer.
bool COmbrix4x::ReadBytes(void* buffer, UINT count) { return m_file.Read(buffer, count) == count; }

namespace {

// Low byte first, and signed: FF FF gives -1. The sign matters because a negative kind marks a
// text slot.
int16_t Int16(const BYTE* bytes) { return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8))); }

}  // namespace

// A record is a label, a code, a slot count and then the slots. Returns 0 at the end of the file,
// on a bad header or on a failed read, and ReadProgram stops there.
int COmbrix4x::ReadRecord() {
  ClearRecord();
  try {
    BYTE first = 0;
    if (!ReadBytes(&first, 1)) return 0;
    // A blank or zero first byte stands alone and means no label; any other byte begins a label of
    // eight.
    if (first != ' ' && first != '\0') {
      char label[9] = {static_cast<char>(first)};
      if (!ReadBytes(label + 1, 7)) return 0;
      std::string_view text(label, 8);
      // The label ends at its first blank or zero. find gives the largest value when there is
      // none, so min still picks the other, and a full label keeps all eight characters.
      text = text.substr(0, std::min(text.find(' '), text.find('\0')));
      m_record.strLabel = CString(std::string(text));
    }
    BYTE head[4];
    if (!ReadBytes(head, 4)) return 0;
    const int code = Int16(head);
    const int count = Int16(head + 2);
    // The count has to be checked before the loop below, which uses it to index the fixed slot
    // arrays.
    if (!((code >= kFirstCode && code <= kLastCode) || code == kSkippedCode) || count < 0 || count > kSlots) {
      SetError(FileExceptionMessageId(CFileException::genericException), m_strPath.GetString());
      return 0;
    }
    m_record.nCode = code;
    m_record.nCount = count;
    for (int i = 0; i < count; ++i) {
      BYTE kind[2];
      if (!ReadBytes(kind, 2)) return 0;
      m_record.kinds[i] = Int16(kind);
      // Kind 0 is followed by a four-byte number, a negative kind by a text of kTextLength; a
      // positive kind has nothing after it.
      if (m_record.kinds[i] == 0) {
        BYTE number[4];
        if (!ReadBytes(number, 4)) return 0;
        m_record.words[2 * i] = static_cast<WORD>(number[0] | (number[1] << 8));
        m_record.words[2 * i + 1] = static_cast<WORD>(number[2] | (number[3] << 8));
      } else if (m_record.kinds[i] < 0) {
        if (!ReadBytes(m_record.texts + i * kTextLength, kTextLength)) return 0;
      }
    }
  } catch (const CFileException& e) {
    // Running out of data is how a program normally ends, so it is not recorded as an error.
    if (e.m_cause != CFileException::endOfFile)
      SetError(FileExceptionMessageId(e.m_cause), m_strPath.GetString());
    return 0;
  }
  return 1;
}

// Returns 0 only when the file cannot be opened. A record that cannot be read ends the loop, and
// what was built so far stays in the document with the error noted there.
int COmbrix4x::ReadProgram() {
  CFileException error;
  if (!m_file.Open(m_strPath.GetString(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
    SetError(FileExceptionMessageId(error.m_cause), m_strPath.GetString());
    return 0;
  }
  // These members carry state from record to record, so a second run must not inherit them.
  m_bProgramSection = false;
  m_pGeometry = nullptr;
  m_bPatternOpen = m_bLinePending = m_bArcPending = m_bPolar = false;
  m_pDigitise = nullptr;
  m_ptPrevious = C3dPoint();
  m_bHomeSeen = m_bToolChangeSeen = false;
  m_missingPatterns.clear();
  while (ReadRecord()) ProcessRecord();
  m_file.Close();
  return 1;
}

// ---------------------------------------------------------------------------
// Geometry

int COmbrix4x::MachineType() const { return m_pDoc && m_pDoc->m_nMachineType == MACHINE_LATHE ? MACHINE_LATHE : MACHINE_MILL; }

// Makes the geometry that later span, depth and work surface records fill. One with the same label
// and kind is emptied and reused, so the document does not get a second geometry of that name.
CGeometry* COmbrix4x::BeginGeometry(int kind, double workSurface, double depth, int group) {
  const CString& name = m_record.strLabel;
  CGeometry* geometry = m_pDoc->FindGeometry(name.GetString(), kind);
  if (geometry) {
    geometry->RemoveAllSpans();
  } else {
    geometry = new CGeometry;
    geometry->m_nType = kind;
    geometry->m_strName = name;
    m_pDoc->AddGeometry(geometry);
  }
  geometry->m_ptDatum = C3dPoint();
  geometry->m_dWorkSurface = workSurface;
  geometry->m_dDepth = depth;
  geometry->m_nGroup = group;
  m_pGeometry = geometry;
  return geometry;
}

// Takes ownership of the span: with no geometry to receive it, the span is deleted here.
void COmbrix4x::AddSpan(C3dBase* span) {
  if (m_pGeometry)
    m_pGeometry->AddTail(span);
  else
    delete span;
}

// Ends whatever an earlier record began: a pending line first, then a pending arc, then an open
// pattern. A labelled point outside these becomes a pattern of its own; an unlabelled one only
// moves the previous point, from which the next line or arc starts.
void COmbrix4x::PointRecord() {
  const bool byAngle = m_record.Kind(0) == kWordGivenByAngle;
  C3dPoint point = m_ptPrevious;
  if (byAngle) {
    m_dPolarAngle = m_record.Number(1) * kDegreesToRadians;
  } else {
    point = C3dPoint(Length(0), Length(1), 0.0);
  }
  // Remembered for the arc centre record, which can work out a start given by angle only once it
  // has the centre and radius.
  m_bPolar = byAngle;
  if (m_bLinePending) {
    AddSpan(new C3dLine(m_ptPrevious, point));
    m_bLinePending = false;
  } else if (m_bArcPending) {
    // With centre (10, 0), radius 5 and an angle of 90 degrees the arc ends at (10, 5).
    if (byAngle)
      point = C3dPoint(m_ptArcCentre.x + m_dArcRadius * std::cos(m_dPolarAngle),
                       m_ptArcCentre.y + m_dArcRadius * std::sin(m_dPolarAngle), 0.0);
    AddSpan(new C3dArc(m_nArcDirection, m_ptPrevious, m_ptArcCentre, point));
    m_bArcPending = false;
  } else if (m_bPatternOpen) {
    AddSpan(new C3dPoint(point));
  } else if (!m_record.strLabel.IsEmpty()) {
    // m_bPatternOpen stays false, so the next point is not added to this one-point pattern.
    auto* pattern = new CGeometry;
    pattern->m_nType = CGeometry::kPattern;
    pattern->m_strName = m_record.strLabel;
    m_pDoc->AddGeometry(pattern);
    pattern->AddTail(new C3dPoint(point));
    m_pGeometry = pattern;
  }
  m_ptPrevious = point;
}

void COmbrix4x::TurretRecord(C3dPoint* positions, bool& seen) {
  const C3dPoint point(m_record.Number(1), m_record.Number(2), m_record.Number(3));
  // On a lathe the first record fills all three positions, so a turret without a record of its own
  // still has one. Later records replace only entry 1 or 2. On a mill each record fills all three.
  if (MachineType() != MACHINE_LATHE || !seen) {
    for (int i = 0; i < 3; ++i) positions[i] = point;
  } else {
    positions[m_record.Kind(0) == kWordSecondTurret ? 1 : 2] = point;
  }
  seen = true;
}

// ---------------------------------------------------------------------------
// Operations

void COmbrix4x::AppendOperation(CNC_Data* operation) {
  // Takes ownership of the operation. Tool definitions go to the setup list, all others to the
  // program list.
  operation->SetMachineTool(&m_pDoc->m_MachineTool);
  CNcDataList& list = operation->GetType() == NCT_DefineTool ? m_pDoc->m_SetupList : m_pDoc->m_ProgramList;
  // If the list cannot take the operation, nothing owns it, so it is deleted and the document is
  // not marked as modified.
  if (!ReportOutOfMemory([&] { list.AddTail(operation); })) {
    delete operation;
    return;
  }
  m_pDoc->SetModifiedFlag();
}

// The builder gets a view of the current record and returns a new operation. A failed guarded call
// gives null and leaves both lists alone.
template <class Build>
CNC_Data* COmbrix4x::AddOperation(Build&& build) {
  CNC_Data* operation = nullptr;
  if (!RunGuarded([&] { operation = build(m_record.Legacy()); })) return nullptr;
  if (operation) AppendOperation(operation);
  return operation;
}

void COmbrix4x::NoteMissingPattern(int flag, int slot) {
  // A kind of zero means the slot holds a number, so no pattern is named there.
  if (!m_record.Kind(flag)) return;
  const CString name = m_record.Name(slot);
  if (m_pDoc->FindGeometry(name.GetString(), CGeometry::kPattern)) return;
  // Each missing name is kept once, however many cycles refer to it.
  for (const CString& known : m_missingPatterns)
    if (known == name) return;
  m_missingPatterns.push_back(name);
}

// One record can give several operations, added in the order tested here. The slots depend on the
// machine: 6 and 7 are the part catcher on a lathe but the coolant on a mill.
void COmbrix4x::MachineFunctions() {
  const CRecord& r = m_record;
  // A second slot of -1 means there is none to test.
  auto holds = [&](int a, int b) { return r.Kind(a) != 0 || (b >= 0 && r.Kind(b) != 0); };
  const int machine = MachineType();
  if (holds(0, 1)) AddOperation([](const CNcLegacyRecord& l) { return new CNC_Stop(l); });
  if (holds(2, 3)) AddOperation([](const CNcLegacyRecord& l) { return new CNC_Spindle(l); });
  if (holds(4, 5)) AddOperation([](const CNcLegacyRecord& l) { return new CNC_Skip(l); });
  CNcDocument* doc = m_pDoc;
  const double scale = m_dScale;
  if (machine == MACHINE_LATHE) {
    if (holds(6, 7)) AddOperation([&](const CNcLegacyRecord& l) { return new CNC_PartCatcher(doc, l, scale); });
    if (holds(8, 9)) AddOperation([](const CNcLegacyRecord& l) { return new CNC_Coolant(l); });
    if (holds(10, 11)) AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Chuck(doc, l, scale); });
    if (holds(12, -1)) AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Barfeed(doc, l, scale); });
    // Slot 9 also serves the coolant test above. A word slot has no number and reads as 0, so the
    // slot counts either as a coolant word or as a function number, not both.
    if (Truncated(r.Number(9)) != 0) AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Ppfun(l, machine); });
  } else {
    if (holds(6, 7)) AddOperation([](const CNcLegacyRecord& l) { return new CNC_Coolant(l); });
    if (Truncated(r.Number(4)) != 0) AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Ppfun(l, machine); });
  }
}

// ---------------------------------------------------------------------------
// One record

void COmbrix4x::ProcessRecord() {
  const CRecord& r = m_record;
  CNcDocument* doc = m_pDoc;
  const double scale = m_dScale;
  const int machine = MachineType();
  // Gives group 0 unless the slot before the number holds the group word.
  auto group = [&](int word, int value) { return r.Kind(word) == kWordGroup ? Truncated(r.Number(value)) : 0; };
  switch (r.nCode) {
    case kAreaClear:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_AreaClear(doc, l, scale); });
      break;
    case kArcCentre:
      m_ptArcCentre = C3dPoint(Length(1), Length(2), 0.0);
      m_nArcDirection = r.Kind(0) == kWordClockwise ? 2 : 1;
      m_dArcRadius = Length(3);
      m_bArcPending = true;
      // The last point gave only an angle, so the arc's start can be placed only now that centre
      // and radius are known.
      if (m_bPolar)
        m_ptPrevious = C3dPoint(m_ptArcCentre.x + m_dArcRadius * std::cos(m_dPolarAngle),
                                m_ptArcCentre.y + m_dArcRadius * std::sin(m_dPolarAngle), m_ptArcCentre.z);
      break;
    case kCldist:
      m_pDoc->m_dFeedPlane = r.Number(0);
      break;
    case kClearPlane:
      m_pDoc->m_dClearPlane = r.Number(0);
      break;
    case kContourHeader:
      BeginGeometry(CGeometry::kContour, Length(1), Length(3), group(4, 5));
      m_bPatternOpen = false;
      break;
    case kDepth:
      if (m_pGeometry) m_pGeometry->m_dDepth = Length(0);
      break;
    case kDrillCycle:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_DrillCycle(doc, l, scale); });
      break;
    case kEndOfGeometry:
      // m_pGeometry is kept, so a depth or work surface record after the end still reaches the
      // geometry just finished.
      m_bPatternOpen = m_bLinePending = m_bArcPending = false;
      m_pDigitise = nullptr;
      break;
    case kMove:
      // While a digitise operation is open, moves become its points instead of operations of their
      // own. The end-of-geometry record closes it.
      if (m_pDigitise) {
        RunGuarded([&] { m_pDigitise->AddLegacyPoint(r.Legacy(), scale); });
      } else {
        AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Goto(l, scale); });
      }
      break;
    case kProfileMilling:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Goround(doc, l, scale); });
      break;
    case kPocket:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_PocketCycle(doc, l, scale); });
      break;
    case kText:
      // Before the machine record, texts are collected as header lines joined by line breaks;
      // after it each one becomes a remark.
      if (!m_bProgramSection) {
        if (!m_pDoc->m_strHeaderText.IsEmpty()) m_pDoc->m_strHeaderText += "\n";
        m_pDoc->m_strHeaderText += r.Text();
        break;
      }
      [[fallthrough]];
    case kRemark:
      AddOperation([&](const CNcLegacyRecord&) { return new CNC_Remark(r.Text()); });
      break;
    case kLine:
      // Only a flag: the span is made when the next point record supplies its end.
      m_bLinePending = true;
      break;
    case kEngraving:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_EngraveEx(l, scale); });
      break;
    case kOrigin:
      m_pDoc->m_ProgramOrigin = C3dPoint(r.Number(0), r.Number(1), r.Number(2));
      m_pDoc->m_nFixtureId = Truncated(r.Number(3));
      break;
    case kPartNumber:
      m_pDoc->m_strPartNumber = r.Text();
      break;
    case kPattern:
      // In the program section this code is a pattern operation; before it, it opens a pattern
      // that the following points fill.
      if (m_bProgramSection) {
        AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Pattern(doc, l, scale); });
      } else {
        BeginGeometry(CGeometry::kPattern, 0.0, 0.0, group(1, 2));
        m_bPatternOpen = true;
      }
      break;
    case kPoint:
      PointRecord();
      break;
    case kProfileHeader:
      if (!m_bProgramSection) {
        BeginGeometry(CGeometry::kProfile, 0.0, 0.0, 0);
        m_bPatternOpen = false;
      }
      break;
    case kProgramNumber:
      m_pDoc->m_nProgramNumber = Truncated(r.Number(0));
      break;
    case kTurningProfile:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Proturn(doc, l, scale); });
      break;
    case kRepeat:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_RepeatOp(l, scale); });
      break;
    case kRotaryAxis:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_RotaryAxis(l, scale); });
      break;
    case kHomePosition:
      TurretRecord(m_pDoc->m_SafePos, m_bHomeSeen);
      break;
    case kScrewCutting:
      NoteMissingPattern(6, 6);
      NoteMissingPattern(8, 8);
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_ScrewCycle(doc, l, scale); });
      break;
    case kToolSelection:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_SelectTool(l, scale, machine); });
      break;
    case kMachineFunctions:
      MachineFunctions();
      break;
    case kSubroutine:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Subroutine(l, scale); });
      break;
    case kToolChangePosition:
      TurretRecord(m_pDoc->m_ToolChangePos, m_bToolChangeSeen);
      break;
    case kRuledSurface:
      AddOperation([&](const CNcLegacyRecord& l) {
        return new CNC_ZprofileEx(static_cast<WORD>(r.Kind(0)), l, scale);
      });
      break;
    case kTurningCycle:
      NoteMissingPattern(4, 4);
      NoteMissingPattern(6, 6);
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_TurnCycle(doc, l, scale); });
      break;
    case kUnits: {
      // Only records after this one see the new scale; values already stored are not converted.
      const bool inch = r.Kind(0) == kWordInch;
      m_pDoc->m_nUnits = inch ? 1 : 0;
      m_dScale = inch ? kInch : 1.0;
      break;
    }
    case kMachine:
      // Ends the geometry section: from here on, text and pattern records give operations and
      // profile headers are ignored.
      m_bProgramSection = true;
      m_pDoc->SetMachineType(r.Kind(0) == kWordMilling ? MACHINE_MILL : MACHINE_LATHE);
      break;
    case kWorkSurface:
      if (m_pGeometry) m_pGeometry->m_dWorkSurface = Length(0);
      break;
    case kToolDefinition: {
      // The tool definition also gets the text of all slots as one block, which views m_record and
      // lasts only until the next record is read.
      const std::string_view block(r.texts, kSlots * kTextLength);
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_DefineTool(l, block, machine, scale, doc); });
      break;
    }
    case kDigitise:
      // The builder makes nothing but a CNC_Digitise, so the downcast holds. If the build fails
      // the pointer is null, and later moves are added as ordinary ones.
      m_pDigitise = static_cast<CNC_Digitise*>(
          AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Digitise(l, scale); }));
      break;
    case kMerge:
      AddOperation([&](const CNcLegacyRecord& l) { return new CNC_Merge(l, scale); });
      break;
    // Accepted codes without a case, kSkippedCode among them, are read past so that the following
    // records still load.
    default:
      break;
  }
}
