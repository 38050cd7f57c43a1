/*
 * Supplies what contour operations share: splitting of comma-separated name lists, default and
 * picked contours, pick prompts, geometry look-ups on the document, settings and the standard
 * checks before a run. The look-ups report success by their return value and leave the output
 * arguments alone on failure, so callers can preset defaults. Name lists are handled by position,
 * and the levels for a whole list come from its first name. The checks stop at the first failure,
 * show its message and raise g_AbortFlag.
 */
#include "operations/OperationDocument.h"

#include <algorithm>
#include <string>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/NcData.h"
#include "model/UnitFormat.h"
#include "model/WorkGroup.h"
#include "toolpath/Geometry.h"

// The result is null both for a null document and for one of another class, so callers test it
// before use.
CNcOperationDocument* GetNcOperationDocument(CNcDocument* pDoc) { return dynamic_cast<CNcOperationDocument*>(pDoc); }

// Counts commas, not filled names: "A,B" gives 2, and "A,,B" gives 3 with an empty name in the
// middle.
int CountNames(const CString& names) {
  if (names.IsEmpty()) return 0;
  const std::string text = names.str();
  return static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
}

// The index counts from 0. For "A, B" index 1 starts after the comma and trims the blank, giving
// "B"; an index past the last name gives an empty string.
CString GetNameAt(const CString& names, int index) {
  const std::string text = names.str();
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) return CString();
    start = comma + 1;
  }
  const size_t end = text.find(',', start);
  CString name(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
  name.Trim();
  return name;
}

namespace {

// Leaves endSpan alone, because the two callers set it in different ways.
void ResetPartialRange(const CContourChoice& c) {
  c.startPos = c.startDist = c.endDist = 0.0;
  c.endPos = 1.0;
  c.startSpan = 1;
}

}  // namespace

void TakeDefaultContour(CNcOperationDocument* doc, const CContourChoice& c) {
  // This value stays when there is no document or no contour. The names and levels then keep what
  // the caller had.
  c.endSpan = 999;
  int spans = c.endSpan;
  if (doc && doc->GetDefaultGeometry(CGeometry::kContour, c.contours, c.workSurface, c.depth, c.feedPlane, spans))
    c.endSpan = spans;
  ResetPartialRange(c);
}

void TakePickedContour(CNcOperationDocument& doc, const CContourChoice& c) {
  c.contours = doc.GetPickedText();
  doc.GetGeometryLevels(c.contours.GetString(), CGeometry::kContour, c.workSurface, c.depth, c.feedPlane);
  ResetPartialRange(c);
  c.endSpan = 999;
  // A span count is only meaningful for a single contour, so with several names, or one that is
  // not found, endSpan stays at 999.
  if (CountNames(c.contours) == 1)
    if (const CGeometry* contour = doc.FindGeometry(GetNameAt(c.contours, 0).GetString(), CGeometry::kContour))
      c.endSpan = contour->GetCount();
}

void RequestPick(CNcOperationDocument* doc, int pickRequest, int& promptId, std::span<const CPickPrompt> prompts) {
  if (doc) {
    // Clearing both words drops an earlier pick; a non-zero pick word would otherwise be read as a
    // finished pick when the dialog opens again.
    doc->SetPickWord(0);
    doc->SetSecondPickWord(0);
  }
  for (const CPickPrompt& row : prompts) {
    // The pick kind sits in the upper 16 bits of the request: 0x20000 selects the row of kind 2.
    // The first matching row wins, and without one promptId is unchanged.
    if (row.kind != pickRequest >> 16) continue;
    promptId = static_cast<int>(row.promptId);
    // A negative filter means that the row leaves the document's current filter in place.
    if (doc && row.filter >= 0) doc->SetPickFilter(row.filter);
    return;
  }
}

int CNcOperationDocument::GetDefaultGeometry(int kindMask, CString& name, double& workSurface, double& depth,
                                             double& plane, int& spanCount) {
  for (int i = 0; i < GetGeometryCount(); ++i) {
    CGeometry* geometry = GetGeometryAt(i);
    // The mask may combine several kinds; sharing one bit is enough, and the first match in
    // document order is taken.
    if (!geometry || !(geometry->m_nType & kindMask)) continue;
    name = geometry->m_strName;
    workSurface = geometry->m_dWorkSurface;
    depth = geometry->m_dDepth;
    spanCount = geometry->GetCount();
    plane = GetDefaultFeedPlane();
    return 1;
  }
  return 0;
}

int CNcOperationDocument::GetGeometryLevels(const char* names, int kindMask, double& workSurface, double& depth,
                                            double& plane) {
  const CGeometry* geometry = FindGeometry(GetNameAt(CString(names), 0).GetString(), kindMask);
  if (!geometry) return 0;
  workSurface = geometry->m_dWorkSurface;
  depth = geometry->m_dDepth;
  // The plane comes from the document's default, unlike the other two levels, which belong to the
  // geometry.
  plane = GetDefaultFeedPlane();
  return 1;
}

bool CNcOperationDocument::GetPatternPoint(const char* name, int index, C3dPoint* out) {
  const CGeometry* geometry = FindGeometry(name, CGeometry::kPattern);
  // The range check also protects the walk below, which steps through the list index times and
  // then reads the element it has reached.
  if (!geometry || index < 0 || index >= geometry->GetCount() || !out) return false;
  POSITION pos = geometry->GetHeadPosition();
  for (int i = 0; i < index; ++i) geometry->GetNext(pos);
  *out = geometry->GetAt(pos)->GetStartPoint();
  return true;
}

// Takes ownership: the group is deleted at once, so the caller must not use the pointer
// afterwards.
void CNcOperationDocument::AppendWorkGroup(CWorkGroup* group) { delete group; }

void CNcOperationDocument::RemoveGeometry(CGeometry* geometry) {
  for (int i = 0; geometry && i < GetGeometryCount(); ++i) {
    if (GetGeometryAt(i) != geometry) continue;
    // A name no other geometry bears picks this one out.
    const CString name = CString::Formatted("\x01removed %p", static_cast<void*>(geometry));
    geometry->m_strName = name;
    // The name is passed from the local copy because the geometry's own string may disappear with
    // it during the removal. The return matters too, as the list has changed under the loop.
    RemoveGeometryByName(name.GetString(), geometry->m_nType);
    return;
  }
}

// ---------------------------------------------------------------------------

namespace {
IOperationSettings g_defaultSettings;
IOperationSettings* g_settings = &g_defaultSettings;
}  // namespace

IOperationSettings& GetOperationSettings() { return *g_settings; }

// Returns null when the built-in settings were active, so the result can be passed straight back
// later to restore the earlier state. The object is not owned here and must live as long as it is
// installed.
IOperationSettings* SetOperationSettings(IOperationSettings* settings) {
  IOperationSettings* previous = g_settings == &g_defaultSettings ? nullptr : g_settings;
  g_settings = settings ? settings : &g_defaultSettings;
  return previous;
}

// ---------------------------------------------------------------------------

void RegisterOperationMessages() {
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33366 \"Fazowanie\"\n"
        "33373 \"End mill, Slot Drill or Ball nosed End mill.\"\n"
        "33414 \"Do przodu\"\n"
        "33417 \"Lewy\"\n"
        "33418 \"On\"\n"
        "33424 \"Do tyłu\"\n"
        "33425 \"Prawy\"\n"
        "33505 \"Contour \\\"%1\\\" cannot be found\"\n"
        "33529 \"%1 %2\\n\\nWhen Machining all Contours in a specified group, multiple Contour names are not "
        "permitted.\"\n"
        "33611 \"%1 : aktualne narzędzie nie jest odpowiednie dla tej operacji, \\nwymagane jest narzędzie typu %2 .\"\n"
        "33613 \"%1 : Bieżąca średnica narzędzia wynosi zero\"\n"
        "33631 \"%1 %2\\nThe Feed change plane must be greater than zero.\"\n"
        "33656 \"%1 %2\\nThe work surface plane is above the Clearance plane.\"\n"
        "33658 \"%1 : The programmed feedrate is zero. Machining will take forever.\"\n"
        "33659 \"%1 : The programmed Z axis feedrate is zero. Machining will take forever.\"\n"
        "33662 \"The Z axis taper angle is outside of acceptable limits.\"\n"
        "33664 \"The Contours cannot be combined\\nThey are assigned to different work groups.\"\n"
        "33709 \"%1 : The chamfering tool dimensions are inconsistent.\"\n"
        "33874 \"Kliknij profil.\"\n"
        "33875 \"Kliknij Kontur lub kliknij i przeciągnij, aby wybrać grupę Konturów.\"\n"
        "33882 \"Kliknij, aby wskazać punkt (kliknij prawym przyciskiem myszy, aby wybrać opcje \\\"przyciągania\\\")\"\n"
        "34128 \"Fazowanie\"\n"
        "34193 \"Goround\"\n");
    return true;
  }();
  (void)done;
}

CString SideText(int side) {
  // Only -1 and 1 name a side; any other value reads as on the contour.
  return LoadResString(side == -1 ? IDS_OPS_LEFT : side == 1 ? IDS_OPS_RIGHT : IDS_OPS_ON);
}

CString DirectionText(int direction) { return LoadResString(direction != 0 ? IDS_OPS_BACKWARD : IDS_OPS_FORWARD); }

namespace {

struct RefusalRow {
  UINT id;
  bool withParameters;  // %2 the operation's parameters
  // A plain function pointer, so the lambdas in the table cannot capture and must take what they
  // need from the two arguments.
  bool (*fails)(const CMachineTool& mt, const COperationCheckValues& v);
};

// Row order is the order of reporting: a wrong tool that also has zero diameter is reported as a
// wrong tool only. Tests written as !(x > 0.0) refuse NaN along with zero and negative values.
const RefusalRow kRefusals[] = {
    {IDS_OPS_WRONG_TOOL, false,
     [](const CMachineTool& mt, const COperationCheckValues& v) {
       // An empty list of tool types refuses every tool.
       return std::find(v.toolTypes.begin(), v.toolTypes.end(), mt.GetToolType()) == v.toolTypes.end();
     }},
    {IDS_OPS_TOOL_DIAMETER, false,
     [](const CMachineTool& mt, const COperationCheckValues&) { return !(mt.GetToolDiameter() > 0.0); }},
    {IDS_OPS_FEED_PLANE, true,
     [](const CMachineTool&, const COperationCheckValues& v) { return v.feedPlane < 0.0; }},
    {IDS_OPS_WORK_SURFACE, true,
     [](const CMachineTool& mt, const COperationCheckValues& v) { return !(mt.dblClearPlane > v.workSurface); }},
    {IDS_OPS_FEED_ZERO, false,
     [](const CMachineTool& mt, const COperationCheckValues& v) { return v.checkFeeds && !(mt.dblFeed > 0.0); }},
    {IDS_OPS_ZFEED_ZERO, false,
     [](const CMachineTool& mt, const COperationCheckValues& v) { return v.checkFeeds && !(mt.dblPlungeFeed > 0.0); }},
    {IDS_OPS_TAPER_ANGLE, false,
     [](const CMachineTool&, const COperationCheckValues& v) {
       // Mode 0 skips the angle altogether. Otherwise both limits are excluded: 45 passes, 0 and
       // 89.999 do not.
       return v.taperMode != 0 && !(v.taperAngle > 0.0 && v.taperAngle < 89.999);
     }},
};

}  // namespace

// Returns the message id of the failed check, or 0 when the operation may go on. The caller has to
// stop on a non-zero result.
UINT CheckStandardRefusals(CNC_Data& op, const CMachineTool& mt, const COperationCheckValues& values) {
  RegisterOperationMessages();
  for (const RefusalRow& row : kRefusals) {
    if (!row.fails(mt, values)) continue;
    CString name, second;
    op.GetOpName(name);
    // The second placeholder depends on the row: the suitable tools for a wrong tool, the
    // operation's parameters where the row asks for them, otherwise nothing.
    if (row.id == IDS_OPS_WRONG_TOOL) second = LoadResString(values.toolTypesText);
    else if (row.withParameters) op.GetOpParameters(second);
    ShowErrorMessage(row.id, name.GetString(), second.IsEmpty() ? nullptr : second.GetString());
    g_AbortFlag = true;
    return row.id;
  }
  return 0;
}

CString ContourOpParameters(int direction, int side, const CString& contours, bool retract) {
  RegisterOperationMessages();
  return CString::Formatted("%s, %s, %s %s", DirectionText(direction).GetString(), SideText(side).GetString(),
                            contours.GetString(), retract ? ", RETRACT" : " ");
}

CString ContourOpDescription(const CString& name, int direction, int side, const CString& contours, double surface,
                             double depth) {
  RegisterOperationMessages();
  return CString::Formatted("%s \"%s\", %s, %s At Z%s, %s deep", name.GetString(), contours.GetString(),
                            DirectionText(direction).GetString(), SideText(side).GetString(),
                            FormatLength(surface).GetString(), FormatLength(depth).GetString());
}
