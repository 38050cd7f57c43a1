/*
 * Clears the inside of contours, around islands, in depth levels, by driving a path engine whose
 * moves go out through the current machine tool. Execute optionally changes to a drill, makes
 * entry holes and calls the cutter back; then MachineAll walks the contours and MachineContour
 * stacks ground, clearing and finishing passes on each. Each pass builds its own engine and
 * prepares it through SetUpEngine. The passes share m_dToolDiameter, which Execute must set first,
 * and m_dFinishXY, which MachineContour changes from level to level and restores. Errors travel
 * through g_AbortFlag, tested between steps. The remaining code reads and writes records,
 * including older layouts, and runs the property sheet.
 */
#include "operations/AreaClear.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MergeSpans.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Geometry.h"
#include "toolpath/LinkList.h"

IMPLEMENT_SERIAL(CNC_AreaClear, CNC_Data, 1)

namespace {

using A = CNC_AreaClear;

// Pi divided by 180, so 45 degrees become about 0.7854 radians.
constexpr double kDegree = 0.017453292519943;

// The static initialiser runs on the first call and not again, so callers may call this freely
// before they load or show a text.
void RegisterAreaClearMessages() {
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33368 \"Twist Drill / Center Drill\"\n"
        "33528 \"%1 %2\\n\\nWhen machining all contours in a specified group, Islands are not permitted.\"\n"
        "33601 \"Pre Drilling is incompatible with Area clear option.\\nArea clear must use \\\"Contour\\\" "
        "machining.\"\n"
        "33602 \"Pre drilling is incompatible with Area Clear options.\"\n"
        "33630 \"Area Clear, Pre Drill : Tool no. %1 has not been defined.\"\n"
        "34096 \"Area Clear\"\n"
        "34148 \"Wiercenie\"\n");
    return true;
  }();
  (void)done;
}

// Registers the texts first, so a caller needs no preparation. Setting the flag is what stops the
// run: callers return or leave their loops when they see it.
void Fail(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr) {
  RegisterAreaClearMessages();
  ShowErrorMessage(id, insert1, insert2);
  g_AbortFlag = true;
}

// The contours' fields up to the cut depth (which older records hold only
// from version 5 on), and the block between the cut depth and the flags.
std::span<const NcField> HeadFields() {
  // The row order is the order in the archive. Both the current and the older layout read these
  // rows, so a row added here would also be expected in old records that do not hold it.
  static const NcField rows[] = {
      FieldOf<&A::m_strContour>(),   FieldOf<&A::m_strIslands>(),   FieldOf<&A::m_dFeedPlane>(),
      FieldOf<&A::m_dWorkSurface>(), FieldOf<&A::m_dDepth>(),       FieldOf<&A::m_dFinishXY>(),
      FieldOf<&A::m_dFinishZ>(),     FieldOf<&A::m_dRampAngle>(),   FieldOf<&A::m_dHelixRadius>(),
      FieldOf<&A::m_dHelixPitch>(),  FieldOf<&A::m_dClearAngle>(),
  };
  return rows;
}

// Shared with the older layout like the head rows; a new field needs another place, read by the
// current layout alone.
std::span<const NcField> MiddleFields() {
  static const NcField rows[] = {
      FieldOf<&A::m_bRetract>(),    FieldOf<&A::m_bCentreOut>(),  FieldOf<&A::m_bInitialGoround>(),
      FieldOf<&A::m_bRollCorners>(), FieldOf<&A::m_bSameGroup>(), FieldOf<&A::m_bIgnoreFlute>(),
      FieldOf<&A::m_nSwathe>(),     FieldOf<&A::m_nStyle>(),      FieldOf<&A::m_nRampMode>(),
      FieldOf<&A::m_dTaperAngle>(), FieldOf<&A::m_dVectorTol>(),  FieldOf<&A::m_nProfileMode>(),
  };
  return rows;
}

// A current record holds this block in every case, an older one only when its pre-drill flag is
// set.
std::span<const NcField> PreDrillFields() {
  static const NcField rows[] = {FieldOf<&A::m_nPreDrillCycle>(), FieldOf<&A::m_nPreDrillOptions>(),
                                 FieldOf<&A::m_dPreDrillDwell>(), FieldOf<&A::m_nPecks>()};
  return rows;
}

// Bits 0 to 2 are the 3-axis finish, finish only and pre-drill; a stored 0x1F is thus read as
// 0x07.
constexpr uint32_t kOldFlagMask = 0x7;  // the flags an older record holds

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CNC_AreaClear::CNC_AreaClear() { SetDefaults(); }

// The defaults go in first, so the given tolerance replaces the one from the settings and the
// fields without a parameter still have defined values.
CNC_AreaClear::CNC_AreaClear(const CString& contour, double feedPlane, double workSurface, double depth,
                             double vectorTol) {
  SetDefaults();
  m_strContour = contour;
  m_dFeedPlane = feedPlane;
  m_dWorkSurface = workSurface;
  m_dDepth = depth;
  m_dVectorTol = vectorTol;
}

// Every constructor that builds from values or an old record starts here. The defaults depend on
// the operation settings at the moment of the call, so two new operations can differ when the
// settings changed in between.
void CNC_AreaClear::SetDefaults() {
  const IOperationSettings& settings = GetOperationSettings();
  m_strContour.Empty();
  m_strIslands.Empty();
  m_dFeedPlane = m_dWorkSurface = m_dDepth = m_dFinishXY = m_dFinishZ = 0.0;
  m_dRampAngle = 90.0;
  m_dHelixRadius = m_dHelixPitch = m_dClearAngle = m_dTaperAngle = m_dCutDepth = 0.0;
  m_dVectorTol = settings.GetArcTolerance();
  m_b3AxisFinish = m_bFinishOnly = 0;
  m_bRetract = 1;
  m_bCentreOut = m_bInitialGoround = 0;
  m_bRollCorners = 1;
  m_bSameGroup = m_bIgnoreFlute = m_bPreDrill = 0;
  // Inverted on purpose of meaning: the setting asks for the clear plane, the member for the feed
  // plane, so a setting of 0 gives 1 here.
  m_bTraverseAtFeedPlane = settings.GetRetractToClearplane() == 0 ? 1 : 0;
  m_bMergeSpans = 1;
  m_bFinishPasses = m_bFinishReverse = m_bFinishFullDepth = m_bUseFromPoint = 0;
  m_bAvoidRetracts = 1;
  m_nCutDirection = 1;
  m_bGoroundOnly = 0;
  // A percentage; SetUpEngine multiplies it by 0.01, so 70 reaches the engine as a stepover of
  // 0.7.
  m_nSwathe = 70;
  m_nProfileMode = 1;
  m_nStyle = 3;
  m_nRampMode = 0;
  m_nPreDrillCycle = m_nPreDrillOptions = 0;
  m_dPreDrillDwell = 0.0;
  m_nPecks = 1;
  m_ptFrom = C3dPoint(0.0, 0.0, 0.0);
  m_PreDrillTool.Reset();
}

// Reads two layouts, told apart by the first word: 302 packs its options into the bits of word 1,
// the other spends a word on each option. Lengths are multiplied by scale. The defaults cover
// whatever neither layout holds.
CNC_AreaClear::CNC_AreaClear(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double scale) {
  SetDefaults();
  auto word = [&](int i) { return record.Word(i); };
  auto real = [&](int i) { return static_cast<double>(record.Float(i)); };
  // A record without a text block gives empty names instead of reading through a null pointer.
  auto name = [&](int byte) { return CString(record.pText ? LegacyNameToString(record.pText + byte) : ""); };
  // Builds one list such as "A, B", the form in which the island names are later counted and
  // fetched one by one.
  auto addIsland = [&](int byte) {
    if (!m_strIslands.IsEmpty()) m_strIslands += ", ";
    m_strIslands += name(byte);
  };
  m_dCutDepth = 0.0;
  m_bPreDrill = 0;
  if (word(0) == 302) {
    const WORD bits = word(1);
    auto bit = [&](int n) { return (bits >> n) & 1 ? 1 : 0; };
    // Bit 1 wins over bit 2: with both set the style is 3, with bit 2 alone 1, with neither 2.
    m_nStyle = bit(1) ? 3 : bit(2) ? 1 : 2;
    m_bInitialGoround = bit(4);
    m_bRetract = bit(5);
    // Either of the two bits selects ramp mode 3; the record's difference between them is not
    // kept.
    m_nRampMode = bit(6) || bit(7) ? 3 : 0;
    m_bIgnoreFlute = bit(8);
    m_bCentreOut = bit(9);
    // The bit has the opposite sense of the member: a set bit 10 turns the rolling of corners off.
    m_bRollCorners = bit(10) ? 0 : 1;
    m_bSameGroup = bit(11);
    m_dRampAngle = real(1);
    m_dFeedPlane = real(2) * scale;
    m_dWorkSurface = real(3) * scale;
    m_dDepth = real(4) * scale;
    m_dFinishXY = real(5) * scale;
    m_dFinishZ = real(6) * scale;
    m_dClearAngle = real(7);
    // The record holds a fraction and the member a percentage: 0.5 becomes 50.
    m_nSwathe = static_cast<int32_t>(real(8) * 100.0);
    m_strContour = name(72);
    // A word of 0xFFFF marks a slot in use, and its name lies 8 bytes after the previous slot's.
    // Slot 2 is word 12 with its name at byte 96.
    for (int slot = 0; slot < 10; ++slot)
      if (word(10 + slot) == 0xFFFF) addIsland(80 + 8 * slot);
    return;
  }
  // The same choice as in the packed layout, with whole words in place of bits.
  m_nStyle = word(1) != 0 ? 3 : word(2) != 0 ? 1 : 2;
  m_bInitialGoround = word(4);
  m_bRetract = word(5);
  m_dRampAngle = 90.0;
  // This layout has no place for these options, so they get fixed values that do not depend on the
  // defaults.
  m_nRampMode = m_bIgnoreFlute = m_bCentreOut = m_bSameGroup = 0;
  m_bRollCorners = 1;
  m_dFeedPlane = real(3) * scale;
  m_dWorkSurface = real(4) * scale;
  m_dDepth = real(5) * scale;
  m_dFinishXY = real(6) * scale;
  m_dFinishZ = real(7) * scale;
  m_dClearAngle = real(8) * scale;  // this layout scales the angle too
  // The factor is 10 here, not 100 as in the packed layout: a stored 5.0 becomes 50.
  m_nSwathe = static_cast<int32_t>(real(9) * 10.0);
  m_strContour = name(80);
  // One slot fewer than the packed layout, and everything lies one word or 8 bytes further on: the
  // last slot is word 19 with its name at byte 152.
  for (int slot = 0; slot < 9; ++slot)
    if (word(11 + slot) == 0xFFFF) addIsland(88 + 8 * slot);
}

// ---------------------------------------------------------------------------
// Archive

std::span<const OptionBit<CNC_AreaClear>> CNC_AreaClear::FlagBits() {
  // The bit numbers are part of the file format and must keep their meaning; bit 12 is the next
  // free one in this table. The cut direction shares the word, so it has room for two values only.
  static const OptionBit<A> bits[] = {
      {0, &A::m_b3AxisFinish, false},   {1, &A::m_bFinishOnly, false},      {2, &A::m_bPreDrill, false},
      {3, &A::m_bTraverseAtFeedPlane, false}, {4, &A::m_bFinishPasses, false}, {5, &A::m_bFinishReverse, false},
      {6, &A::m_bFinishFullDepth, false}, {7, &A::m_bUseFromPoint, false},  {8, &A::m_bAvoidRetracts, true},
      {9, &A::m_bMergeSpans, true},     {10, &A::m_nCutDirection, true},    {11, &A::m_bGoroundOnly, false},
  };
  return bits;
}

std::span<const NcField> CNC_AreaClear::FieldsBeforeFlags() {
  // Joined once, on first use. The cut depth stands apart from its neighbours' tables because
  // SerializeOld must be able to leave it out.
  static const auto rows = [] {
    std::vector<NcField> all(HeadFields().begin(), HeadFields().end());
    all.push_back(FieldOf<&A::m_dCutDepth>());
    all.insert(all.end(), MiddleFields().begin(), MiddleFields().end());
    return all;
  }();
  return rows;
}

std::span<const NcField> CNC_AreaClear::FieldsAfterFlags() { return PreDrillFields(); }

uint32_t CNC_AreaClear::MakeFlagWord() const { return PackOptionBits(*this, FlagBits()); }

// Writing and reading must keep the same order: fields, flag word, pre-drill fields, tool, then
// the optional point. File versions below 7 take the older reader; writing has one form.
void CNC_AreaClear::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializeFieldTable<CNC_Data>(ar, *this, FieldsBeforeFlags());
    ar << MakeFlagWord();
    SerializeFieldTable<CNC_Data>(ar, *this, FieldsAfterFlags());
    m_PreDrillTool.Serialize(ar);
    // The point is present only when its flag is set. The flag word has to precede it, since a
    // reader learns from that word whether a point follows.
    if (m_bUseFromPoint) SerializeFieldValue(ar, FieldKind::Point, &m_ptFrom, nullptr);
    return;
  }
  if (NcArchiveFileVersion(ar) < 7) {
    SerializeOld(ar);
    return;
  }
  // Read whole into a copy, then taken: a short record changes nothing.
  CNC_AreaClear loaded(*this);
  SerializeFieldTable<CNC_Data>(ar, loaded, FieldsBeforeFlags());
  uint32_t word = 0;
  ar >> word;
  UnpackOptionBits(loaded, FlagBits(), word);
  SerializeFieldTable<CNC_Data>(ar, loaded, FieldsAfterFlags());
  loaded.m_PreDrillTool.Serialize(ar);
  // The test uses the flag just read, in the copy; this object still holds its former state until
  // the assignment below.
  if (loaded.m_bUseFromPoint) SerializeFieldValue(ar, FieldKind::Point, &loaded.m_ptFrom, nullptr);
  *this = loaded;
}

// Reads the layouts before version 7, also into a copy that is taken at the end.
void CNC_AreaClear::SerializeOld(CArchive& ar) {
  if (ar.IsStoring()) return;  // records are always stored in the current form
  CNC_AreaClear loaded(*this);
  SerializeFieldTable<CNC_Data>(ar, loaded, HeadFields());
  const int version = NcArchiveFileVersion(ar);
  loaded.m_dCutDepth = 0.0;
  // Only versions 5 and 6 store a cut depth. The 0 set for earlier ones makes MachineAll leave the
  // machine's own cut depth in force.
  if (version == 5 || version == 6) ar >> loaded.m_dCutDepth;
  SerializeFieldTable<CNC_Data>(ar, loaded, MiddleFields());
  uint32_t word = 0;
  ar >> word;
  // The mask keeps the higher bits of an old word from switching on options that the record does
  // not define.
  UnpackOptionBits(loaded, FlagBits(), word & kOldFlagMask);
  // Set after the unpacking, so these values replace whatever it put into the members for the
  // masked bits.
  loaded.m_bTraverseAtFeedPlane = loaded.m_bFinishPasses = loaded.m_bFinishReverse = 0;
  loaded.m_bFinishFullDepth = loaded.m_bUseFromPoint = loaded.m_bGoroundOnly = 0;
  loaded.m_bAvoidRetracts = loaded.m_bMergeSpans = loaded.m_nCutDirection = 1;
  if (loaded.m_bPreDrill) {
    SerializeFieldTable<CNC_Data>(ar, loaded, PreDrillFields());
  } else {
    // Without the flag the record has no such block, and reading one would consume bytes that
    // belong to what follows.
    loaded.m_nPreDrillCycle = loaded.m_nPreDrillOptions = 0;
    loaded.m_dPreDrillDwell = 0.0;
    loaded.m_nPecks = 1;
  }
  // These layouts store no pre-drill tool, and Execute refuses to pre-drill when the tool number
  // is not found in the machine's table.
  loaded.m_PreDrillTool.SetToolNumber(0);
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_AreaClear::GetOpName(CString& name) {
  RegisterAreaClearMessages();
  name = LoadResString(IDS_ACLEAR_NAME);
}

void CNC_AreaClear::GetOpParameters(CString& text) {
  text = CString::Formatted("%s %s", m_strContour.GetString(), m_bRetract ? ", RETRACT" : " ");
}

void CNC_AreaClear::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\", At Z%s %s deep", name.GetString(), m_strContour.GetString(),
                            FormatLength(m_dWorkSurface).GetString(), FormatLength(m_dDepth).GetString());
}

// The drill's tool and its line come before the standard listing, matching the order in which
// Execute runs them.
void CNC_AreaClear::WriteListing(CStdioFile& file, int indent, BOOL bLayout) {
  if (m_bPreDrill) {
    RegisterAreaClearMessages();
    m_PreDrillTool.WriteListing(file, indent, bLayout);
    const CString blanks(' ', indent > 0 ? indent : 0);
    file.WriteString(CString::Formatted("%s%s - %s\n", blanks.GetString(),
                                        LoadResString(IDS_ACLEAR_DRILL_NAME).GetString(),
                                        CString::Formatted("Pre-drill %s", m_strContour.GetString()).GetString())
                         .GetString());
  }
  WriteStandardListing(file, indent);
}

CNC_Data* CNC_AreaClear::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_AreaClear::Clone() {
  return CloneOperation(*this);
}

// ---------------------------------------------------------------------------
// Execution

double CNC_AreaClear::TaperAngleRadians() const { return m_dTaperAngle * kDegree; }

// Refusals come first, then the optional drilling with its tool change, then the clearance itself.
// A disabled operation or a missing machine ends here without a message from this method.
void CNC_AreaClear::Execute(CNcDocument* pDoc) {
  if (!bEnabled || !CheckMachineType(this) || !pMcn) return;
  RegisterAreaClearMessages();
  if (pDoc) pDoc->AddEstimateData(this);
  CString name;
  GetOpName(name);
  // Written as a negated comparison so that a value that is not a number is refused along with
  // zero and negative ones.
  if (!(pMcn->dblFeed > 0.0)) {
    Fail(IDS_OPS_FEED_ZERO, name.GetString());
    return;
  }
  if (!(pMcn->dblPlungeFeed > 0.0)) {
    Fail(IDS_OPS_ZFEED_ZERO, name.GetString());
    return;
  }
  // Must be read before the tool change below. Pre-drilling uses this diameter too, so the holes
  // are laid out for the cutter's path and not for the drill's.
  m_dToolDiameter = pMcn->GetToolDiameter();
  if (m_bPreDrill) {
    // The holes are found along a ContourRoughing path, while ClearLevel cuts styles 1 and 2 with
    // ClearAreaOffsets, a different path.
    if (m_nStyle == 1 || m_nStyle == 2) {
      Fail(IDS_ACLEAR_PREDRILL_STYLE);
      return;
    }
    if (m_bFinishOnly) {
      Fail(IDS_ACLEAR_PREDRILL_FINISH);
      return;
    }
    // Checked before anything moves, so an undefined drill is reported while the cutter is still
    // the current tool.
    if (!pMcn->FindTool(m_PreDrillTool.GetToolNumber())) {
      Fail(IDS_ACLEAR_PREDRILL_TOOL, CString::Formatted("%d", m_PreDrillTool.GetToolNumber()).GetString());
      return;
    }
    // Records the cutter's numbers, speeds, feeds and coolant while they are still current;
    // executing the pre-drill tool replaces them. Executing m_SavedTool afterwards brings the
    // cutter back.
    m_SavedTool.SetToolNumbers(pMcn->nLastTool, pMcn->nLastRadiusOffset, pMcn->nLastLengthOffset);
    m_SavedTool.SetSpeedsAndFeeds(pMcn->dblSpindleSpeed, pMcn->nSpindleDir, pMcn->dblFeed, pMcn->dblPlungeFeed,
                                  g_CoolantState);
    m_SavedTool.SetMachineTool(pMcn);
    m_PreDrillTool.SetMachineTool(pMcn);
    m_PreDrillTool.Execute(pDoc);
    if (g_AbortFlag) return;
    PreDrillAll(pDoc);
    if (g_AbortFlag) return;
    m_SavedTool.Execute(pDoc);
    if (g_AbortFlag) return;
  }
  // The flag is global, so its former value returns when Execute ends and later operations do not
  // inherit this one's choice.
  CRestoreOnExit<int> keepMerge(g_bMergeSpans);
  g_bMergeSpans = m_bMergeSpans;
  MachineAll(pDoc);
}

// Calls machine for each named contour or, with m_bSameGroup, for every contour in the group of
// the one named. False means a refusal or a missing contour. An abort raised inside machine ends
// the loop but still returns true.
template <class F>
bool CNC_AreaClear::ForEachContour(CNcDocument* pDoc, F&& machine) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // Each contour can belong to another fixture, so the origin is set before its passes. When no
  // work group matches, no origin is set and the current one stays.
  auto place = [&](const CGeometry& contour) {
    if (pDoc && pDoc->GetWorkGroupCount() > 0)
      if (const CNcWorkGroup* group = pDoc->FindWorkGroup(contour.m_nFixtureOffset))
        pMcn->SetOrigin(group->ptOrigin, group->nNumber);
  };
  if (m_bSameGroup) {
    CString name, parameters;
    GetOpName(name);
    GetOpParameters(parameters);
    // SetUpEngine loads the complete island list for whichever contour it gets, so one list cannot
    // serve a whole group.
    if (!m_strIslands.IsEmpty()) {
      Fail(IDS_ACLEAR_GROUP_ISLANDS, name.GetString(), parameters.GetString());
      return false;
    }
    // The name serves only to find a group number; several names could point to different groups.
    if (CountNames(m_strContour) > 1) {
      Fail(IDS_OPS_GROUP_NAMES, name.GetString(), parameters.GetString());
      return false;
    }
    const CString first = GetNameAt(m_strContour, 0);
    const CGeometry* named = doc ? doc->FindGeometry(first.GetString(), CGeometry::kContour) : nullptr;
    if (!named) {
      Fail(IDS_OPS_CONTOUR_MISSING, first.GetString());
      return false;
    }
    // The group is cut in the document's order, so the named contour need not come first. The
    // document is known to exist here, because without one the lookup above gives null.
    const int group = named->m_nGroup;
    for (int i = 0; i < doc->GetGeometryCount(); ++i) {
      CGeometry* contour = doc->GetGeometryAt(i);
      if (!contour || contour->m_nType != CGeometry::kContour || contour->m_nGroup != group) continue;
      if (g_AbortFlag) break;
      place(*contour);
      machine(contour);
      if (!g_Running) break;
    }
    return true;
  }
  const int count = CountNames(m_strContour);
  // The list order is the cutting order, and a name listed twice is cut twice.
  for (int i = 0; i < count && !g_AbortFlag; ++i) {
    const CString entry = GetNameAt(m_strContour, i);
    CGeometry* contour = doc ? doc->FindGeometry(entry.GetString(), CGeometry::kContour) : nullptr;
    if (!contour) {
      // The run must stop here: nothing of this operation follows (no
      // retract, the cut depth still the operation's), so no later
      // operation may start from this state.
      Fail(IDS_OPS_CONTOUR_MISSING, entry.GetString());
      return false;
    }
    place(*contour);
    machine(contour);
  }
  return true;
}

// Checks the tool and levels, then lends the operation's cut depth to the machine for the duration
// of the contours.
void CNC_AreaClear::MachineAll(CNcDocument* pDoc) {
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill};
  COperationCheckValues values;
  values.toolTypes = kTools;
  values.toolTypesText = IDS_OPS_MILL_TOOLS;
  values.feedPlane = m_dFeedPlane;
  values.workSurface = m_dWorkSurface;
  if (CheckStandardRefusals(*this, *pMcn, values) != 0) return;
  // The tangent of this angle widens the allowance and grows without bound towards 90 degrees; at
  // 89.999 it is already about 57296. The negated form also refuses a value that is not a number.
  if (m_nProfileMode == 2 && !(m_dTaperAngle >= 0.0 && m_dTaperAngle <= 89.999)) {
    Fail(IDS_OPS_TAPER_ANGLE);
    return;
  }
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  if (doc) doc->SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());
  const double savedCutDepth = pMcn->dblCutDepth;
  // GetLevels reads the step from the machine, so this must precede the contours. A cut depth of 0
  // leaves the machine's value in use.
  if (m_dCutDepth > 0.0) pMcn->SetCutdepth(m_dCutDepth);
  if (!ForEachContour(pDoc, [&](CGeometry* contour) { MachineContour(pDoc, contour); })) return;
  // Without the clear plane option the retract height is relative to the surface: a surface at -2
  // and a feed plane of 5 give Z 3.
  if (m_bRetract)
    pMcn->GotoZ(GetOperationSettings().GetRetractToClearplane() ? pMcn->dblClearPlane : m_dWorkSurface + m_dFeedPlane,
                FALSE);
  if (m_dCutDepth > 0.0) pMcn->SetCutdepth(savedCutDepth);
}

// Divides the depth, less the floor allowance, into equal levels. Depth 10 and allowance 0.5 leave
// 9.5; split into 4 levels the step is 2.375.
void CNC_AreaClear::GetLevels(int& count, double& step) const {
  const double total = m_dDepth - m_dFinishZ;
  count = 0;
  step = 0.0;
  // An allowance larger than the depth leaves a count of 0, and MachineContour's level loop then
  // does nothing.
  if (total < 0.0) return;
  // One level at full depth. A tapered wall is excluded because its allowance has to change from
  // level to level.
  if (m_bIgnoreFlute && m_nProfileMode != 2) {
    count = 1;
    step = total;
    return;
  }
  const double machineStep = pMcn ? pMcn->dblCutDepth : 0.0;
  // The fallbacks run from the operation's own depth (taper only) to the machine's and finally to
  // the whole depth in one level, so a zero step does not reach the level count.
  double stepDown = m_nProfileMode == 2 ? m_dCutDepth : machineStep;
  if (!(stepDown > 0.0)) stepDown = machineStep;
  if (!(stepDown > 0.0)) stepDown = total;
  count = CountDepthLevels(total, stepDown);
  // The step is recomputed from the count, so no thin last level remains and the last one ends at
  // the full total.
  step = total / count;
}

// Cuts one contour: the levels from the top down, each with its optional ground and finish passes,
// then a final finish or the taper finish. The order matters, as the later passes remove what the
// levels left.
void CNC_AreaClear::MachineContour(CNcDocument* pDoc, CGeometry* contour) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  CString name;
  GetOpName(name);
  if (doc && contour)
    doc->SetStatusText(CString::Formatted("%s %s", name.GetString(), contour->m_strName.GetString()).GetString());
  const bool taper = m_nProfileMode == 2;
  // With finish only on a tapered wall the roughing levels are skipped altogether.
  if (taper && m_b3AxisFinish && m_bFinishOnly) {
    TaperFinish(pDoc, contour);
    return;
  }
  int n = 0;
  double step = 0.0;
  GetLevels(n, step);
  // The level methods read the allowance from this member, so it is altered in place; the guard
  // puts it back on every way out.
  CRestoreOnExit<double> keepFinish(m_dFinishXY);
  const double stored = m_dFinishXY;
  const double angle = TaperAngleRadians();
  if (taper) m_dFinishXY += TaperCornerOffset(pMcn->GetMillToolRadius(), angle);
  int first = 1;
  for (int i = 0; i < n && g_Running && !g_AbortFlag; ++i) {
    const double top = m_dWorkSurface - i * step;
    // Added before the cut, so each level is offset for the wall at its own bottom. With a step of
    // 2 and 10 degrees it grows by about 0.353 per level, reaching 1.058 at the third.
    if (taper) m_dFinishXY += std::fabs(step * std::tan(angle));
    int moved = 0;
    // Only zero or non-zero matters in moved. Until a pass has produced moves, first stays 1 and
    // the next pass still sets the clearance plane.
    if (m_bInitialGoround) moved |= GoroundLevel(pDoc, contour, top, step, first);
    if (!g_AbortFlag) moved |= ClearLevel(pDoc, contour, top, step, first);
    if (moved) first = 0;
    if (m_bFinishPasses && !m_bFinishFullDepth && !g_AbortFlag) {
      // These guards live inside the loop body, so the next level starts again from the roughing
      // values.
      CRestoreOnExit<int32_t> keepFrom(m_bUseFromPoint), keepCentre(m_bCentreOut);
      CRestoreOnExit<double> keepLevel(m_dFinishXY);
      m_bUseFromPoint = 0;
      if (m_bFinishReverse) m_bCentreOut = m_bCentreOut ? 0 : 1;
      // Takes off the stored allowance and keeps the part due to the slope: with 0.3 stored and
      // 0.65 reached, 0.35 remains. Without taper the result is 0, on the contour itself.
      m_dFinishXY -= stored;
      if (GoroundLevel(pDoc, contour, top, step, first)) first = 0;
    }
  }
  // The growth from the levels must be gone before TaperFinish, which adds the slope over the
  // depth itself.
  m_dFinishXY = stored;
  if (!taper) {
    // Also runs after finish passes at each level when a floor allowance is left, since those
    // passes do not remove it.
    if (m_bFinishPasses && (m_bFinishFullDepth || m_dFinishZ != 0.0) && !g_AbortFlag) {
      CRestoreOnExit<int32_t> keepFrom(m_bUseFromPoint), keepCentre(m_bCentreOut);
      CRestoreOnExit<double> keepZ(m_dFinishZ);
      m_bUseFromPoint = 0;
      if (m_bFinishReverse) m_bCentreOut = m_bCentreOut ? 0 : 1;
      // Both allowances are zeroed because SetUpEngine hands them to the engine; the calls below
      // then cut from the surface to the full depth in one step.
      m_dFinishXY = m_dFinishZ = 0.0;
      if (m_bInitialGoround) GoroundLevel(pDoc, contour, m_dWorkSurface, m_dDepth, first);
      if (!g_AbortFlag) ClearLevel(pDoc, contour, m_dWorkSurface, m_dDepth, first);
    }
  } else if (m_b3AxisFinish && !g_AbortFlag && !g_UserCancel) {
    TaperFinish(pDoc, contour);
  }
}

bool CNC_AreaClear::SetUpEngine(CNcDocument* pDoc, CPathEngine& engine, CGeometry* contour, Pass pass,
                                double allowance, double& offset) {
  // Common preparation of every pass: options, contour, islands, transformation, check, then the
  // offset. The offset is written only on success, so a caller must not use it after false.
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const bool preDrill = pass == Pass::kPreDrill;
  if (!preDrill) engine.SetArctol(m_dVectorTol);
  engine.m_dStepover = m_nSwathe * 0.01;
  engine.SetFincut(allowance, m_dFinishZ);
  if (!preDrill) {
    engine.SetEntryMode(m_nRampMode, m_dRampAngle);
    engine.m_bRollCorners = m_bRollCorners;
  }
  engine.m_bConventional = m_nCutDirection;
  engine.m_nAreaFlag = 1;
  // A caller may pass no contour; the first name of the list then stands in for it.
  if (!contour) {
    const CString first = GetNameAt(m_strContour, 0);
    contour = doc ? doc->FindGeometry(first.GetString(), CGeometry::kContour) : nullptr;
    if (!contour) {
      RegisterAreaClearMessages();
      ShowErrorMessage(IDS_OPS_CONTOUR_MISSING, first.GetString());
      // A missing contour stops the run from here only in the clearing pass; the other passes just
      // return without cutting.
      if (pass == Pass::kClear) g_AbortFlag = true;
      return false;
    }
  }
  // The contour is loaded under number 1 and the islands from 2 upwards, so the contour has to
  // come first.
  if (engine.LoadGeometry(*contour, 1, false, false) != 0) {
    engine.ClearWorkLists();
    return false;
  }
  const int islands = CountNames(m_strIslands);
  for (int i = 0; i < islands; ++i) {
    const CString entry = GetNameAt(m_strIslands, i);
    const CGeometry* island = doc ? doc->FindGeometry(entry.GetString(), CGeometry::kContour) : nullptr;
    if (!island) {
      RegisterAreaClearMessages();
      ShowErrorMessage(IDS_OPS_CONTOUR_MISSING, entry.GetString());
      continue;
    }
    if (engine.LoadGeometry(*island, 2 + i, false, false) != 0) {
      engine.ClearWorkLists();
      return false;
    }
  }
  engine.m_dToolDiameter = m_dToolDiameter;
  engine.m_nClearStyle = m_nStyle;
  engine.m_dFactor = 1.0;
  engine.m_bMultiContour = 1;
  // Pre-drilling takes its angle and helix values here; the cutting passes set or clear theirs
  // after this method returns.
  if (preDrill) {
    engine.m_dClearAngle = m_dClearAngle;
    engine.m_dHelixRadius = m_dHelixRadius;
    engine.m_dHelixPitch = m_dHelixPitch;
    pMcn->SetZsurf(m_dWorkSurface);
  }
  engine.SetArctol(m_dVectorTol);
  engine.m_bTraverseAtCldist = m_bTraverseAtFeedPlane;
  if (preDrill) engine.m_bAvoidRetract = 1;
  engine.m_bCentreOut = m_bCentreOut;
  if (preDrill) engine.m_bPreDrill = 1;
  engine.TransformContour();
  // Checked after the transformation, in the form the passes will use. Unlike a failed load, a
  // failed check raises the abort flag.
  if (engine.CheckContour() != 0) {
    engine.ClearWorkLists();
    g_AbortFlag = true;
    return false;
  }
  // Tool radius plus allowance, signed by the engine's side: a 10 mm tool with 0.5 allowance gives
  // 5.5 times m_nSide.
  offset = (m_dToolDiameter / 2.0 + allowance) * engine.m_nSide;
  return true;
}

// Runs once along the walls at one level. Returns the number of moves, 0 when the engine could not
// be prepared, which MachineContour uses to tell whether a later pass is still the first.
int CNC_AreaClear::GoroundLevel(CNcDocument* pDoc, CGeometry* contour, double top, double step, int first) {
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  double offset = 0.0;
  if (!SetUpEngine(pDoc, engine, contour, Pass::kGoround, m_dFinishXY, offset)) return 0;
  engine.SetCutterComp(1);
  // This pass uses no helix, whatever the operation's values; ClearLevel passes them on.
  engine.m_dHelixPitch = engine.m_dHelixRadius = 0.0;
  engine.m_bAvoidRetract = 0;
  engine.m_bLeadFromPoint = m_bUseFromPoint;
  engine.m_ptLead = m_ptFrom;
  CString label = m_strContour;
  if (!m_strIslands.IsEmpty()) label += "+" + m_strIslands;
  pMcn->Goround(label.GetString(), "");
  // Only the first pass that moves needs the plane; it lies above the top of its own level.
  if (first) pMcn->SetCldist(m_dFeedPlane + top);
  pMcn->SetZsurf(top);
  pMcn->SetDepth(step);
  engine.SetContourZ(top - step);
  if (engine.ProfilePass(offset, false, false) != 0) g_AbortFlag = true;
  return engine.m_nMovesOut;
}

namespace {

// Half the smaller side of the contour's extent: how far the concentric
// passes may go in.
double HalfExtent(const CGeometry& contour) {
  // An extent of 80 by 50 gives 25: beyond that the passes from opposite sides would meet.
  const C3dRect extent = contour.GetExtent();
  return std::min(extent.Width(), extent.Height()) / 2.0;
}

}  // namespace

// Clears the area of one level and returns the moves made, like GoroundLevel.
int CNC_AreaClear::ClearLevel(CNcDocument* pDoc, CGeometry* contour, double top, double step, int first) {
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  double offset = 0.0;
  if (!SetUpEngine(pDoc, engine, contour, Pass::kClear, m_dFinishXY, offset)) return 0;
  engine.m_dClearAngle = m_dClearAngle;
  engine.m_dHelixRadius = m_dHelixRadius;
  engine.m_dHelixPitch = m_dHelixPitch;
  engine.m_bAvoidRetract = 1;
  // The two similar names differ: the engine's m_bAvoidRetract is fixed to 1 above, and the
  // operation's m_bAvoidRetracts selects the straight links.
  engine.m_bStraightLinks = m_bAvoidRetracts;
  // With an initial ground pass the From point has already served as its lead, so it is not used a
  // second time in the level.
  if (!m_bInitialGoround) {
    engine.m_bLeadFromPoint = m_bUseFromPoint;
    engine.m_ptLead = m_ptFrom;
  }
  const double half = contour ? HalfExtent(*contour) : 0.0;
  pMcn->AreaClear(m_strContour.GetString(), m_strIslands.GetString());
  if (first) pMcn->SetCldist(m_dFeedPlane + top);
  // Reset just before cutting, so the result counts this pass alone.
  engine.m_nMovesOut = engine.m_nProfileFlag = 0;
  pMcn->SetZsurf(top);
  pMcn->SetDepth(step);
  engine.SetContourZ(top - step);
  // Styles 1 and 2 go to the offset clearing; any other value, 3 being the default, gets
  // concentric roughing limited by half.
  const int error = m_nStyle == 1 || m_nStyle == 2 ? engine.ClearAreaOffsets(offset, m_bGoroundOnly != 0)
                                                   : engine.ContourRoughing(offset, half, m_bCentreOut != 0);
  if (error != 0) g_AbortFlag = true;
  return engine.m_nMovesOut;
}

// Finishes a sloping wall by producing two contours as lists, one at the surface and one at the
// bottom, and letting the engine cut between them.
void CNC_AreaClear::TaperFinish(CNcDocument* pDoc, CGeometry* contour) {
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  double offset = 0.0;
  if (!SetUpEngine(pDoc, engine, contour, Pass::kTaper, m_dFinishXY, offset)) return;
  engine.m_dHelixPitch = engine.m_dHelixRadius = 0.0;
  engine.m_bAvoidRetract = 0;
  CLinkList topList, bottomList;
  topList.Init("~Topcon.tmp");
  bottomList.Init("~Botcon.tmp");
  const double angle = TaperAngleRadians();
  // The edge-radius correction of the cutter along the wall (none with
  // vertical walls).
  const double e = m_nProfileMode == 2 ? -TaperCornerOffset(pMcn->GetMillToolRadius(), angle) : 0.0;
  const double radial = m_dToolDiameter / 2.0 + m_dFinishXY;
  const int side = engine.m_nSide;
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetCldist(m_dFeedPlane + m_dWorkSurface);
  pMcn->SetDepth(0.0);
  engine.SetContourZ(m_dWorkSurface);
  engine.ClearArea((radial - e) * side, &topList, false, false);
  pMcn->SetDepth(m_dDepth);
  engine.SetContourZ(m_dWorkSurface - (m_dDepth - m_dFinishZ));
  // The bottom contour is moved in by the slope over the depth: radius 5, depth 10 and 10 degrees
  // give about 6.763 before the allowance and the correction.
  if (engine.ClearArea((radial + std::fabs(std::tan(angle) * m_dDepth) - e) * side, &bottomList, true, false) != 0) {
    g_AbortFlag = true;
  } else if (!ReportEngineStatus(engine.TaperBetweenContours(topList, bottomList))) {
    g_AbortFlag = true;
  }
  topList.RemoveAll();
  bottomList.RemoveAll();
}

// Runs with the drill as the current tool, after Execute has changed to it; hence the tool checks
// here concern the drill and not the cutter.
void CNC_AreaClear::PreDrillAll(CNcDocument* pDoc) {
  RegisterAreaClearMessages();
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  if (pMcn->GetToolType() != TOOL_Drill) {
    Fail(IDS_OPS_WRONG_TOOL, name.GetString(), LoadResString(IDS_ACLEAR_DRILL_TOOLS).GetString());
    return;
  }
  if (!(pMcn->GetToolDiameter() > 0.0)) {
    Fail(IDS_OPS_TOOL_DIAMETER, name.GetString());
    return;
  }
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (doc) doc->SetStatusText(CString::Formatted("Pre Drill %s", parameters.GetString()).GetString());
  const CString first = GetNameAt(m_strContour, 0);
  // Tested ahead of the loop, so a missing document or first contour is reported before any hole
  // is drilled.
  if (!doc || !doc->FindGeometry(first.GetString(), CGeometry::kContour)) {
    Fail(IDS_OPS_CONTOUR_MISSING, first.GetString());
    return;
  }
  ForEachContour(pDoc, [&](CGeometry* contour) { PreDrillContour(pDoc, contour); });
}

// Lets the engine work out the cutter's roughing path in its pre-drill mode and then drills from
// the engine's list; the cutter's own moves follow later in MachineAll.
void CNC_AreaClear::PreDrillContour(CNcDocument* pDoc, CGeometry* contour) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  CString name;
  GetOpName(name);
  if (doc && contour)
    doc->SetStatusText(CString::Formatted("%s %s", name.GetString(), contour->m_strName.GetString()).GetString());
  const double depthToCut = m_dDepth - m_dFinishZ;
  // The tool's lead is taken off the depth: depth 10, floor allowance 0.5 and lead 1.5 give 8.
  const double drillDepth = depthToCut - pMcn->GetToolLead();
  // The wall allowance of the cutter at the bottom of a tapered wall; the
  // stored allowance stays as it is.
  const double allowance =
      m_dFinishXY + (m_nProfileMode == 2 ? std::fabs(std::tan(TaperAngleRadians()) * depthToCut) : 0.0);
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  double offset = 0.0;
  if (!SetUpEngine(pDoc, engine, contour, Pass::kPreDrill, allowance, offset)) return;
  const double half = contour ? HalfExtent(*contour) : 0.0;
  pMcn->SetCldist(m_dWorkSurface + m_dFeedPlane);
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetDepth(drillDepth);
  engine.SetContourZ(m_dWorkSurface - drillDepth);
  if (engine.ContourRoughing(offset, half, m_bCentreOut != 0) != 0) {
    g_AbortFlag = true;
    return;
  }
  // Has to stand between the roughing and the drilling: the drilling calls receive heights and
  // options but no positions, so those come from the engine.
  engine.TakePassList();
  // The drilling routines take the hole bottom as a Z.
  const double rPlane = m_dWorkSurface + m_dFeedPlane, bottom = m_dWorkSurface - drillDepth;
  // Any cycle other than 0, 1 or 2 drills nothing, and the work lists are still cleared below.
  switch (m_nPreDrillCycle) {
    case 0: engine.Drill(rPlane, bottom, m_dFeedPlane, m_dPreDrillDwell, m_nPreDrillOptions, m_nPecks); break;
    case 1: engine.DeepDrill(rPlane, bottom, m_dFeedPlane, m_dPreDrillDwell, m_nPreDrillOptions, m_nPecks); break;
    case 2: engine.PeckDrill(rPlane, bottom, m_dFeedPlane, m_dPreDrillDwell, m_nPreDrillOptions, m_nPecks); break;
    default: break;
  }
  engine.ClearWorkLists();
}

namespace {

// The area clearance's sheet fields kept under the same meaning both ways;
// the From point, the inverted clear-plane box and the pre-drill option
// boxes are the caller's.
template <class Sync>
void SyncAreaClearSheet(CNC_AreaClear& op, CAreaClearSheetFields& f, Sync sync) {
  // One list serves both directions, chosen by sync, so a new field needs a single line here and
  // cannot be copied one way only.
  sync(op.m_strContour, f.contour);
  sync(op.m_strIslands, f.islands);
  SyncLevels(op, f, sync);
  sync(op.m_dFinishXY, f.finishXY);
  sync(op.m_dFinishZ, f.finishZ);
  sync(op.m_dRampAngle, f.rampAngle);
  sync(op.m_dHelixRadius, f.helixRadius);
  sync(op.m_dHelixPitch, f.helixPitch);
  sync(op.m_dClearAngle, f.clearAngle);
  sync(op.m_dTaperAngle, f.taperAngle);
  sync(op.m_dVectorTol, f.vectorTol);
  sync(op.m_dCutDepth, f.cutDepth);
  sync(op.m_b3AxisFinish, f.threeAxisFinish);
  sync(op.m_bFinishOnly, f.finishOnly);
  sync(op.m_bRetract, f.retract);
  sync(op.m_bCentreOut, f.centreOut);
  sync(op.m_bInitialGoround, f.initialGoround);
  sync(op.m_bRollCorners, f.rollCorners);
  sync(op.m_bSameGroup, f.sameGroup);
  sync(op.m_bIgnoreFlute, f.ignoreFlute);
  sync(op.m_bPreDrill, f.preDrill);
  sync(op.m_bMergeSpans, f.mergeSpans);
  sync(op.m_bFinishPasses, f.finishPasses);
  sync(op.m_bFinishReverse, f.finishReverse);
  sync(op.m_bFinishFullDepth, f.finishFullDepth);
  sync(op.m_bUseFromPoint, f.useFromPoint);
  sync(op.m_bAvoidRetracts, f.avoidRetracts);
  sync(op.m_nCutDirection, f.cutDirection);
  sync(op.m_bGoroundOnly, f.goroundOnly);
  sync(op.m_nSwathe, f.swathe);
  sync(op.m_nProfileMode, f.profileMode);
  sync(op.m_nStyle, f.style);
  sync(op.m_nRampMode, f.rampMode);
  sync(op.m_nPreDrillCycle, f.preDrillCycle);
  sync(op.m_dPreDrillDwell, f.preDrillDwell);
  sync(op.m_nPecks, f.pecks);
  sync(op.m_PreDrillTool, f.preDrillTool);
}

}  // namespace

// ---------------------------------------------------------------------------
// Edit

int CNC_AreaClear::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterAreaClearMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // The high word of the pick word names the pick that has just ended, 0 when the sheet opens
  // without one; 0x10080 would give 1.
  const int finished = doc ? static_cast<int>(doc->GetPickWord() >> 16) : 0;
  if (doc) {
    // Defaults are fetched only for a new operation that is not returning from a pick; otherwise
    // they would overwrite values already entered.
    if (finished == 0 && bNew) {
      int spans = 0;
      doc->GetDefaultGeometry(CGeometry::kContour, m_strContour, m_dWorkSurface, m_dDepth, m_dFeedPlane, spans);
    } else if (finished == 1 && !doc->GetPickedText().IsEmpty()) {
      // A new contour also brings its own levels, replacing surface, depth and feed plane. An
      // empty pick changes nothing.
      m_strContour = doc->GetPickedText();
      doc->GetGeometryLevels(m_strContour.GetString(), CGeometry::kContour, m_dWorkSurface, m_dDepth, m_dFeedPlane);
    } else if (finished == 3 && !doc->GetPickedText().IsEmpty()) {
      m_strIslands = doc->GetPickedText();
    } else if (finished == 7) {
      m_ptFrom = doc->GetPickedPoint();
    }
  }

  CAreaClearSheetFields f;
  f.stackedTabs = GetOperationSettings().GetStackedTabs() != 0;
  f.preDrillPage = m_bPreDrill != 0;
  // Must follow the handling of the pick, so the sheet opens with the picked names and point.
  SyncAreaClearSheet(*this, f, kToSheet);
  FromPointToSheet(*this, f);
  f.preDrillOptions = m_nPreDrillOptions;
  f.drillAtClearPlane = (m_nPreDrillOptions >> 1) & 1;
  f.dwellBeforeRetract = (m_nPreDrillOptions >> 2) & 1;
  f.rapidDeepDrill = (m_nPreDrillOptions >> 6) & 1;

  const int result = RunNcDialog(pDoc, f);
  // On cancel nothing is taken from the sheet.
  if (result == NC_DIALOG_CANCEL) return result;
  // Also done when the sheet closes for a pick, so that the other entries are still there when it
  // opens again.
  SyncAreaClearSheet(*this, f, kFromSheet);
  FromPointFromSheet(*this, f);
  // The three boxes own bits 1, 2 and 6; the rest of the word passes through unchanged. With 0x45
  // stored, clearing the dwell box gives 0x41.
  constexpr int kBoxBits = (1 << 1) | (1 << 2) | (1 << 6);
  m_nPreDrillOptions = (f.preDrillOptions & ~kBoxBits) | (f.drillAtClearPlane ? 1 << 1 : 0) |
                       (f.dwellBeforeRetract ? 1 << 2 : 0) | (f.rapidDeepDrill ? 1 << 6 : 0);
  if (result == NC_DIALOG_PICK) {
    // Combining the codes relies on at most one being set when the sheet closes. The prompt
    // numbers 1, 3 and 7 match the finished picks handled at the top.
    pickRequest = f.contourPick | f.islandsPick | f.fromPick;
    // The point pick leaves the filter as it is.
    static constexpr CPickPrompt kPrompts[] = {
        {1, IDS_OPS_PICK_CONTOUR, 16}, {3, IDS_OPS_PICK_PROFILE, 16}, {7, IDS_OPS_PICK_POINT, -1}};
    RequestPick(doc, pickRequest, promptId, kPrompts);
  }
  return result;
}
