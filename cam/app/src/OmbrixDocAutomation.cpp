// The document as an automation object: the 45 members scripts, plug-ins
// and other programs call by position (file members, the program-wide
// contour and span walk, geometry from span data, machine and tools, the
// set-up texts, previews, redraw, degree-based math and the units).
#include <algorithm>
#include <cmath>
#include <new>

#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "camapp/OmbrixShell.h"
#include "core/Automation.h"
#include "core/Clipboard.h"
#include "core/Folders.h"
#include "ncops/NcToolOps.h"
#include "norvat/Folder.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"

namespace {

constexpr SHORT kErrNoMachine = 999;       // no machine type, or a turning tool on a mill
constexpr SHORT kErrNoPathName = 1105;     // SaveFile of a document that has no file yet
constexpr UINT kWmCommand = 0x0111;
constexpr double kRadiansPerDegree = 0.017453292519943;
constexpr double kDegreesPerRadian = 57.295779513082;

// The one contour and span walk of the program, whichever document began it.
struct CAutomationWalk {
  const COmbrixDoc* owner = nullptr;  // the document whose list the positions are in
  // Points at the list inside the owner, so it is valid only as long as that document is.
  CGeometryList* list = nullptr;
  CGeometry* current = nullptr;
  // The span the next GetNextSpan call returns; null once the last one has been handed out.
  POSITION nextSpan = nullptr;
  POSITION nextGeometry = nullptr;
  // Set when the first half of a Bezier span has been returned and the second half is still due.
  bool bezierPending = false;
  // The second control point and the end are copied, so the second half does not need the span
  // again.
  C3dPoint pendingControl;
  C3dPoint pendingEnd;

  // Assigning a fresh object returns each field to its default, including fields added later.
  void Clear() { *this = CAutomationWalk(); }
  // Leaves the walk without a current contour or positions; the caller sets those that it needs.
  void Start(COmbrixDoc& doc) {
    Clear();
    owner = &doc;
    list = &doc.m_GeometryList;
  }
};

// One walk serves all documents, so starting one in a document ends whatever walk was under way in
// another.
CAutomationWalk& Walk() {
  static CAutomationWalk walk;
  return walk;
}

CString CncPath(const char* path) {
  CString cnc = path;
  // Opening and saving under a name both pass through here, so they agree on the extension
  // whatever the caller gave.
  CFolder::SetExtension(cnc, ".cnc");
  return cnc;
}

}  // namespace

void COmbrixDoc::ForgetAutomationWalk(const COmbrixDoc* doc) {
  // Compares the owner first, so that emptying or destroying one document does not end a walk in
  // another. The destructor and DeleteContents call this before the list's positions become
  // invalid.
  if (Walk().owner == doc) Walk().Clear();
}

// ---------------------------------------------------------------------------
// Files

BOOL COmbrixDoc::OpenFile(const char* path) {
  const CString cnc = CncPath(path);
  if (folders::PathKind(cnc.GetString()) != 3) return FALSE;
  return OnOpenDocument(cnc.GetString());
}

// Takes the same route as closing the document otherwise, so the pending operation is discarded
// and the machine type is handed to the application.
void COmbrixDoc::CloseFile() { OnCloseDocument(); }

BOOL COmbrixDoc::SaveFile() {
  // A document that was never saved has no path to write to. The script gets FALSE and finds the
  // reason in the automation error.
  if (GetPathName().IsEmpty()) {
    m_nAutomationError = kErrNoPathName;
    return FALSE;
  }
  // A copy, so that the pointer passed on stays valid even if saving changes the document's path
  // name.
  const CString path = GetPathName();
  return OnSaveDocument(path.GetString());
}

BOOL COmbrixDoc::SaveFileAs(const char* path) {
  // An empty name is refused here, before an extension is added that would make it look like a
  // file name.
  if (!path || !*path) return FALSE;
  return OnSaveDocument(CncPath(path).GetString());
}

BOOL COmbrixDoc::GetNCprogramName(CString* name) {
  *name = m_strNcFile;
  return TRUE;
}

// ---------------------------------------------------------------------------
// The walk

SHORT COmbrixDoc::EnumContours() {
  // Counts the whole geometry list, so profiles and patterns are included. It also resets the walk
  // without giving it a position; GetFirstContour must follow before GetNextContour can return
  // anything.
  Walk().Start(*this);
  return static_cast<SHORT>(m_GeometryList.GetCount());
}

BOOL COmbrixDoc::GetFirstContour() {
  CAutomationWalk& walk = Walk();
  walk.Start(*this);
  // Only sets the position. There is no current contour until GetNextContour is called, so a
  // script calls this once and then GetNextContour for each contour, the first one included.
  walk.nextGeometry = m_GeometryList.GetHeadPosition();
  return walk.nextGeometry != nullptr;
}

BOOL COmbrixDoc::GetNextContour() {
  CAutomationWalk& walk = Walk();
  // Reached after the last contour or when no walk was positioned. The current contour is cleared
  // so that IsProfile and GetFirstSpan no longer refer to the previous one.
  if (!walk.nextGeometry || !walk.list) {
    walk.current = nullptr;
    return FALSE;
  }
  // GetNext returns the element at the position and moves the position on, so nextGeometry is
  // already null when the last contour becomes current.
  walk.current = walk.list->GetNext(walk.nextGeometry);
  // The spans are ready to read at once. GetFirstSpan is needed only to go back to the start of
  // the same contour.
  walk.nextSpan = walk.current ? walk.current->GetHeadPosition() : nullptr;
  walk.bezierPending = false;
  return walk.current != nullptr;
}

BOOL COmbrixDoc::IsProfile() {
  const CGeometry* current = Walk().current;
  // Without a current contour the answer is FALSE, the same as for a contour that is not a
  // profile.
  return current && current->m_nType == CGeometry::kProfile;
}

// Makes the named geometry the current one without walking the contours; kindMask limits the kinds
// searched. The result is the number of stored spans, or 0 if nothing was found.
SHORT COmbrixDoc::EnumSpans(const char* name, SHORT kindMask) {
  CAutomationWalk& walk = Walk();
  walk.Start(*this);
  walk.current = FindGeometry(name, kindMask);
  if (!walk.current) return 0;
  // GetNextSpan can be called straight away. The contour position stays empty, as Start cleared
  // it.
  walk.nextSpan = walk.current->GetHeadPosition();
  return static_cast<SHORT>(walk.current->GetCount());
}

BOOL COmbrixDoc::GetFirstSpan() {
  CAutomationWalk& walk = Walk();
  // Otherwise the first call after rewinding would return the second half of a Bezier span left
  // from the earlier pass.
  walk.bezierPending = false;
  walk.nextSpan = walk.current ? walk.current->GetHeadPosition() : nullptr;
  return walk.nextSpan != nullptr;
}

// Returns one span per call as a type and three points. A Bezier span has four points and so takes
// two calls, which means that a script must loop until FALSE and not rely on the count from
// EnumSpans.
BOOL COmbrixDoc::GetNextSpan(SHORT* type, SHORT* direction, double* x1, double* y1, double* x2, double* y2,
                             double* x3, double* y3) {
  CAutomationWalk& walk = Walk();
  auto put = [&](SHORT t, SHORT dir, const C3dPoint& a, const C3dPoint& b, const C3dPoint& c) {
    *type = t;
    *direction = dir;
    *x1 = a.x, *y1 = a.y, *x2 = b.x, *y2 = b.y, *x3 = c.x, *y3 = c.y;
  };
  // Tested before the end of the list, because a Bezier span can be the last one, and then
  // nextSpan is already null while its second half is still due.
  if (walk.bezierPending) {
    walk.bezierPending = false;
    // The first point is zero here and carries nothing, since the start was already returned. For
    // a curve from (0,0) by (1,2) and (3,2) to (4,0), the first call gives (0,0), (1,2), (3,2) and
    // the second (0,0), (3,2), (4,0).
    put(4, 0, C3dPoint(0, 0, 0), walk.pendingControl, walk.pendingEnd);
    return TRUE;
  }
  if (!walk.current || !walk.nextSpan) {
    walk.Clear();
    return FALSE;
  }
  const C3dBase* span = walk.current->GetNext(walk.nextSpan);
  if (const auto* bezier = dynamic_cast<const C3dBezier*>(span)) {
    put(4, 0, bezier->start, bezier->ctrl1, bezier->ctrl2);
    walk.bezierPending = true;
    walk.pendingControl = bezier->ctrl2;
    walk.pendingEnd = bezier->end;
  } else if (const auto* arc = dynamic_cast<const C3dArc*>(span)) {
    // Start, centre and end, with the arc's direction, which the three points alone do not settle.
    put(2, static_cast<SHORT>(arc->dir), arc->start, arc->centre, arc->end);
  } else if (const auto* line = dynamic_cast<const C3dLine*>(span)) {
    // A line has no middle point, so the second one is zero. Start and end stay in the first and
    // third places, as they are for an arc.
    put(1, 0, line->start, C3dPoint(0, 0, 0), line->end);
  } else if (const auto* point = dynamic_cast<const C3dPoint*>(span)) {
    // A single point fills all three places, so whichever the script reads holds its position.
    put(0, 0, *point, *point, *point);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Geometry from span data

namespace {

// The creation members: the datum from a point object or from x and y,
// levels converted as lengths.
BOOL BuildAtPoint(COmbrixDoc& doc, IDispatch* point, IDispatch* spanData, const char* name, double workSurface,
                  double depth, int kind) {
  C3dPoint datum;
  // Fails before any geometry is built if the object does not yield a point.
  if (!doc.GetAutomationPoint(point, datum)) return FALSE;
  return doc.BuildGeometry(datum, spanData, name, doc.AutomationLength(workSurface), doc.AutomationLength(depth),
                           kind);
}

BOOL BuildAtXy(COmbrixDoc& doc, double x, double y, IDispatch* spanData, const char* name, double workSurface,
               double depth, int kind) {
  // The coordinates pass through AutomationPoint and the levels through AutomationLength, so
  // scripts give both in their own units. The datum always lies at z = 0.
  return doc.BuildGeometry(doc.AutomationPoint(C3dPoint(x, y, 0)), spanData, name, doc.AutomationLength(workSurface),
                           doc.AutomationLength(depth), kind);
}

}  // namespace

// The Create members differ only in the kind of geometry and in how the datum arrives: this form
// takes a point object, the Ex form plain x and y. Both end in BuildGeometry.
BOOL COmbrixDoc::CreateContour(IDispatch* point, IDispatch* spanData, const char* name, double workSurface,
                               double depth) {
  return BuildAtPoint(*this, point, spanData, name, workSurface, depth, CGeometry::kContour);
}

BOOL COmbrixDoc::CreateContourEx(double x, double y, IDispatch* spanData, const char* name, double workSurface,
                                 double depth) {
  return BuildAtXy(*this, x, y, spanData, name, workSurface, depth, CGeometry::kContour);
}

BOOL COmbrixDoc::CreateProfile(IDispatch* point, IDispatch* spanData, const char* name) {
  // The members for profiles take no work surface or depth, so both levels are passed as zero.
  return BuildAtPoint(*this, point, spanData, name, 0.0, 0.0, CGeometry::kProfile);
}

BOOL COmbrixDoc::CreateProfileEx(double x, double y, IDispatch* spanData, const char* name) {
  return BuildAtXy(*this, x, y, spanData, name, 0.0, 0.0, CGeometry::kProfile);
}

BOOL COmbrixDoc::CreatePattern(IDispatch* point, IDispatch* spanData, const char* name, double workSurface,
                               double depth) {
  return BuildAtPoint(*this, point, spanData, name, workSurface, depth, CGeometry::kPattern);
}

BOOL COmbrixDoc::CreatePatternEx(double x, double y, IDispatch* spanData, const char* name, double workSurface,
                                 double depth) {
  return BuildAtXy(*this, x, y, spanData, name, workSurface, depth, CGeometry::kPattern);
}

// ---------------------------------------------------------------------------
// Machine, tools, units

BOOL COmbrixDoc::DefineTool(SHORT toolNumber, IDispatch* tool) {
  // Removed first, so the number never has two definitions. This also happens when one of the
  // checks below then ends the call.
  RemoveToolDefinition(toolNumber);
  const auto* t = dynamic_cast<const COmbrixOleTool*>(CCmdTarget::FromIDispatch(tool));
  // Null if the script passed nothing or an object that is not one of this program's tools.
  if (!t) {
    m_nAutomationError = SPANDATA_ERR_NOT_OBJECT;
    // This member returns 1 for failure and 0 for success; the cause is in the automation error.
    return 1;
  }
  const int machineType = m_MachineTool.GetMachineType();
  // A tool needs a machine to be defined for, and a mill, type 1, does not accept a turning tool.
  // On types 2 and 3 both sorts pass this test.
  if (machineType == 0 || (machineType == 1 && t->m_Tool.IsTurning())) {
    m_nAutomationError = kErrNoMachine;
    return 1;
  }
  CNC_DefineTool* def = nullptr;
  try {
    def = t->MakeDefinition(toolNumber, machineType, true);
  } catch (const std::bad_alloc&) {
    m_nAutomationError = SPANDATA_ERR_NO_MEMORY;
    return 1;
  }
  if (!AddSetupOperation(def)) {
    // The set-up list did not take the definition, so it still belongs to this function and has to
    // be freed here.
    delete def;
    m_nAutomationError = SPANDATA_ERR_NO_MEMORY;
    return 1;
  }
  // Executed once, so that the tool takes effect at once.
  def->SetMachineTool(&m_MachineTool);
  // Needs the machine tool set on the line before. Once it has been added, the definition belongs
  // to the set-up list, so it is not deleted here.
  def->Execute(this);
  return 0;
}

void COmbrixDoc::Units(const char* units) {
  // Only the first letter counts, in either case: "inch" and "Imperial" select 1, "mm" and
  // "Metric" select 0. Null, an empty text or another letter leaves the units as they are.
  const char c = units ? units[0] : '\0';
  if (c == 'I' || c == 'i')
    m_nUnits = 1;
  else if (c == 'M' || c == 'm')
    m_nUnits = 0;
}

// ---------------------------------------------------------------------------
// Windows, previews

void COmbrixDoc::Redraw() { GetOmbrixShell().SendToDescendants(kWmCommand, ID_VIEW_FIT, 0); }

void COmbrixDoc::ShowWindow() {
  // Only the frame of the first view is shown; without views the call does nothing.
  if (HasViews()) GetOmbrixShell().ShowViewFrame(GetViews().front());
}

BOOL COmbrixDoc::GetPreviewString(CString* text) {
  GetSummaryText(*text);
  return TRUE;
}

BOOL COmbrixDoc::GetPreviewBitmap(SHORT width, SHORT height) {
  const std::vector<BYTE> png = CreatePreviewBitmap(width, height);
  // The result tells whether a picture could be made; the clipboard steps below do not change it.
  if (png.empty()) return FALSE;
  CClipboard clipboard;
  if (clipboard.Open() && clipboard.Empty()) {
    // Only a view of the PNG bytes, without a copy, so the vector has to stay alive until SetData
    // returns.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    clipboard.SetData(CClipboard::RegisterFormat("PNG"), bytes);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Degree-based math, no document state

namespace {
double Hyp(double a, double b) { return std::sqrt(a * a + b * b); }
// The absolute value makes the order of the arguments irrelevant and avoids the root of a negative
// number: 5 and 3 give 4, and so do 3 and 5.
double Pyt(double a, double b) { return std::sqrt(std::fabs(a * a - b * b)); }
// The angle is in degrees, so 30 gives 0.5 within rounding.
double Dsin(double d) { return std::sin(d * kRadiansPerDegree); }
double Dcos(double d) { return std::cos(d * kRadiansPerDegree); }
double Dtan(double d) { return std::tan(d * kRadiansPerDegree); }
// Clamped because rounding can push a computed ratio just past 1, where asin would return NaN.
// 1.0000001 gives 90 degrees.
double Dasin(double v) { return std::asin(std::clamp(v, -1.0, 1.0)) * kDegreesPerRadian; }
double Dacos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)) * kDegreesPerRadian; }
double Datan(double v) { return std::atan(v) * kDegreesPerRadian; }
// std::pow is overloaded and cannot be named directly as a template argument. This wrapper gives
// MathRow a single function to take.
double Power(double b, double e) { return std::pow(b, e); }

// A table row for a math helper: the arguments are doubles already.
template <auto F, size_t N>
constexpr CDispatchEntry MathRow(const char* name) {
  // N is the number of arguments and selects both the parameter string and the call below. F is a
  // template argument, so the lambda captures nothing and can be stored as a plain function
  // pointer.
  return {name, CDispatchEntry::method, VT_R8, N == 1 ? VTS_R8 : VTS_R8 VTS_R8, static_cast<uint8_t>(N),
          [](CCmdTarget&, std::span<COleVariant> args, COleVariant& result) {
            if constexpr (N == 1)
              result = COleVariant(F(args[0].GetDouble()));
            else
              result = COleVariant(F(args[0].GetDouble(), args[1].GetDouble()));
          },
          nullptr, nullptr};
}

// The set-up folder member has no document state either.
struct CDocFolderRow {
  // The folder function is static, so the target object is not used and the row needs no document.
  static void Call(CCmdTarget&, std::span<COleVariant>, COleVariant& result) {
    result = COleVariant(COmbrixDoc::GetApplicationDataFolder());
  }
};
}  // namespace

DispatchMap COmbrixDoc::GetDispatchMap() const {
  using D = COmbrixDoc;
  // Built once and shared by all documents. Callers use the members by position, so the order of
  // the rows is part of the interface: a row inserted or moved would make existing scripts call
  // the wrong member. Each row's parameter string has to match the signature of its method, and
  // GetNextSpan, for example, lists its eight output pointers.
  static const CDispatchEntry kMap[] = {
      DispMethod<&D::OpenFile>("OpenFile", VT_BOOL, VTS_BSTR),                                        // 1
      DispMethod<&D::CloseFile>("CloseFile", VT_EMPTY, VTS_NONE),                                     // 2
      DispMethod<&D::EnumContours>("EnumContours", VT_I2, VTS_NONE),                                  // 3
      DispMethod<&D::GetNextContour>("GetNextContour", VT_BOOL, VTS_NONE),                            // 4
      DispMethod<&D::GetFirstContour>("GetFirstContour", VT_BOOL, VTS_NONE),                          // 5
      DispMethod<&D::GetFirstSpan>("GetFirstSpan", VT_BOOL, VTS_NONE),                                // 6
      DispMethod<&D::GetNextSpan>("GetNextSpan", VT_BOOL,                                             // 7
                                  VTS_PI2 VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8),
      DispMethod<&D::IsProfile>("IsProfile", VT_BOOL, VTS_NONE),                                      // 8
      DispMethod<&D::GetNCprogramName>("GetNCprogramName", VT_BOOL, VTS_PBSTR),                       // 9
      DispMethod<&D::CreateContour>("CreateContour", VT_BOOL,                                         // 10
                                    VTS_DISPATCH VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),
      DispMethod<&D::CreateContourEx>("CreateContourEx", VT_BOOL,                                     // 11
                                      VTS_R8 VTS_R8 VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),
      DispMethod<&D::CreateProfile>("CreateProfile", VT_BOOL, VTS_DISPATCH VTS_DISPATCH VTS_BSTR),    // 12
      DispMethod<&D::CreateProfileEx>("CreateProfileEx", VT_BOOL, VTS_R8 VTS_R8 VTS_DISPATCH VTS_BSTR),  // 13
      DispMethod<&D::CreatePattern>("CreatePattern", VT_BOOL,                                         // 14
                                    VTS_DISPATCH VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),
      DispMethod<&D::CreatePatternEx>("CreatePatternEx", VT_BOOL,                                     // 15
                                      VTS_R8 VTS_R8 VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),
      DispMethod<&D::SelectMill>("SelectMill", VT_EMPTY, VTS_NONE),                                   // 16
      DispMethod<&D::SelectTurn>("SelectTurn", VT_EMPTY, VTS_NONE),                                   // 17
      DispMethod<&D::DefineTool>("DefineTool", VT_BOOL, VTS_I2 VTS_DISPATCH),                         // 18
      DispMethod<&D::EnumSpans>("EnumSpans", VT_I2, VTS_BSTR VTS_I2),                                 // 19
      DispMethod<&D::EditGeometryDefinition>("EditGeometryDefinition", VT_EMPTY, VTS_BSTR VTS_I2),    // 20
      DispMethod<&D::GetSetupData>("GetSetupData", VT_I2, VTS_I4),                                    // 21
      DispMethod<&D::SetSetupData>("SetSetupData", VT_EMPTY, VTS_I4),                                 // 22
      DispMethod<&D::GetSetupExtra>("GetSetupExtra", VT_BSTR, VTS_NONE),                              // 23
      DispMethod<&D::SetSetupExtra>("SetSetupExtra", VT_EMPTY, VTS_BSTR),                             // 24
      DispMethod<&D::GetSetupPartno>("GetSetupPartno", VT_BSTR, VTS_NONE),                            // 25
      DispMethod<&D::SetSetupPartno>("SetSetupPartno", VT_EMPTY, VTS_BSTR),                           // 26
      DispMethod<&D::GetSetupTailstockDwg>("GetSetupTailstockDwg", VT_BSTR, VTS_NONE),                // 27
      DispMethod<&D::SetSetupTailstockDwg>("SetSetupTailstockDwg", VT_EMPTY, VTS_BSTR),               // 28
      {"GetApplicationDataFolder", CDispatchEntry::method, VT_BSTR, VTS_NONE, 0, &CDocFolderRow::Call,  // 29
       nullptr, nullptr},
      DispMethod<&D::Redraw>("Redraw", VT_EMPTY, VTS_NONE),                                           // 30
      DispMethod<&D::GetPreviewString>("GetPreviewString", VT_BOOL, VTS_PBSTR),                       // 31
      DispMethod<&D::GetPreviewBitmap>("GetPreviewBitmap", VT_BOOL, VTS_I2 VTS_I2),                   // 32
      DispMethod<&D::ShowWindow>("ShowWindow", VT_EMPTY, VTS_NONE),                                   // 33
      DispMethod<&D::SaveFile>("SaveFile", VT_BOOL, VTS_NONE),                                        // 34
      DispMethod<&D::SaveFileAs>("SaveFileAs", VT_BOOL, VTS_BSTR),                                    // 35
      MathRow<&Hyp, 2>("hyp"),                                                                        // 36
      MathRow<&Pyt, 2>("pyt"),                                                                        // 37
      MathRow<&Dsin, 1>("dsin"),                                                                      // 38
      MathRow<&Dcos, 1>("dcos"),                                                                      // 39
      MathRow<&Dtan, 1>("dtan"),                                                                      // 40
      MathRow<&Dasin, 1>("dasin"),                                                                    // 41
      MathRow<&Dacos, 1>("dacos"),                                                                    // 42
      MathRow<&Datan, 1>("datan"),                                                                    // 43
      MathRow<&Power, 2>("power"),                                                                    // 44
      DispMethod<&D::Units>("Units", VT_EMPTY, VTS_BSTR),                                             // 45
  };
  // The table is static, so it remains valid after the return.
  return kMap;
}
