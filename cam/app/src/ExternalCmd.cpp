/*
 * The automation object an external command talks to while it works for a macro operation. Most
 * calls are passed on to the CNC_Macro behind m_pMacro, which stores parameters, builds geometry
 * and collects operations; with no macro attached they return a neutral value or an error code
 * instead. Geometry names and spans are read from the document by enumeration: a starting call
 * sets up a walk, and repeated calls step through it until an empty name or FALSE comes back. The
 * two walks are globals shared by all objects of this class, so starting one abandons the previous
 * walk of its kind.
 */
#include <cstring>

#include "camapp/NcMacro.h"
#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/Folders.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Geometry.h"

IMPLEMENT_DYNAMIC(CExternalCmd, CCmdTarget)

namespace {

// One enumeration of each kind at a time, shared by every caller.
struct CGeometryWalk {
  // The walk keeps a bare pointer and a list position between calls, so the document and its
  // geometry list must stay unchanged until the enumeration is over.
  COmbrixDoc* doc = nullptr;
  POSITION pos = nullptr;
  int mask = 0;
} g_NameWalk;

struct CSpanWalk {
  CGeometry* geometry = nullptr;
  POSITION pos = nullptr;
  // Points into the geometry being walked, which must therefore live until the second half has
  // been fetched.
  const C3dBezier* pending = nullptr;  // a Bézier span whose second half comes next
} g_SpanWalk;

}  // namespace

DispatchMap CExternalCmd::GetDispatchMap() const {
  using S = CExternalCmd;
  // The trailing numbers follow the position of the rows, so a row put in the middle would
  // renumber those behind it; add new methods at the end. The argument types listed must match the
  // method's signature.
  static const CDispatchEntry kMap[] = {
      DispMethod<&S::SetDescription>("SetDescription", VT_EMPTY, VTS_BSTR),                               // 1
      DispMethod<&S::SetVersion>("SetVersion", VT_EMPTY, VTS_I2),                                         // 2
      DispMethod<&S::GetInt>("GetInt", VT_I4, VTS_I2),                                                    // 3
      DispMethod<&S::GetReal>("GetReal", VT_R8, VTS_I2),                                                  // 4
      DispMethod<&S::GetString>("GetString", VT_BSTR, VTS_I2),                                            // 5
      DispMethod<&S::SetInt>("SetInt", VT_BOOL, VTS_I2 VTS_I4),                                           // 6
      DispMethod<&S::SetReal>("SetReal", VT_BOOL, VTS_I2 VTS_R8),                                         // 7
      DispMethod<&S::SetString>("SetString", VT_BOOL, VTS_I2 VTS_BSTR),                                   // 8
      DispMethod<&S::CreateContour>("CreateContour", VT_I2,
                                    VTS_DISPATCH VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),                    // 9
      DispMethod<&S::CreateProfile>("CreateProfile", VT_I2, VTS_DISPATCH VTS_DISPATCH VTS_BSTR),          // 10
      DispMethod<&S::CreatePattern>("CreatePattern", VT_I2,
                                    VTS_DISPATCH VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),                    // 11
      DispMethod<&S::DeleteGeometry>("DeleteGeometry", VT_EMPTY, VTS_NONE),                               // 12
      DispMethod<&S::GetUniqueName>("GetUniqueName", VT_BSTR, VTS_I2),                                    // 13
      DispMethod<&S::DefineTool>("DefineTool", VT_I2, VTS_I2 VTS_DISPATCH),                               // 14
      DispMethod<&S::DeleteTools>("DeleteTools", VT_EMPTY, VTS_NONE),                                     // 15
      DispMethod<&S::SelectTool>("SelectTool", VT_I2, VTS_I2 VTS_I2 VTS_I2 VTS_DISPATCH),                 // 16
      DispMethod<&S::DeleteCommands>("DeleteCommands", VT_EMPTY, VTS_NONE),                               // 17
      DispMethod<&S::RouteCommand>("RouteCommand", VT_I2, VTS_DISPATCH),                                  // 18
      DispMethod<&S::SetExecute>("SetExecute", VT_EMPTY, VTS_I2),                                         // 19
      DispMethod<&S::GetEmptyToolSlot>("GetEmptyToolSlot", VT_I2, VTS_NONE),                              // 20
      DispMethod<&S::GetFirstGeometryName>("GetFirstGeometryName", VT_BSTR, VTS_I2),                      // 21
      DispMethod<&S::GetNextGeometryName>("GetNextGeometryName", VT_BSTR, VTS_NONE),                      // 22
      DispMethod<&S::EnumSpans>("EnumSpans", VT_I2, VTS_BSTR VTS_I2),                                     // 23
      DispMethod<&S::GetSpan>("GetSpan", VT_BOOL,
                              VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PI2),           // 24
      DispMethod<&S::GetInterfaceVersion>("GetInterfaceVersion", VT_I2, VTS_NONE),                        // 25
      DispMethod<&S::SetPrivateGeometry>("SetPrivateGeometry", VT_EMPTY, VTS_I2),                         // 26
      DispMethod<&S::ResetDisplayParams>("ResetDisplayParams", VT_EMPTY, VTS_I2),                         // 27
      DispMethod<&S::GetTessalyFolder>("GetTessalyFolder", VT_BSTR, VTS_I2 VTS_I2),                       // 28
  };
  return kMap;
}

LONG CExternalCmd::GetInt(short index) {
  long value = kNoInt;
  // kNoInt stands both for a missing macro and for an index never set, so a parameter that really
  // holds this value cannot be told from a missing one. GetReal works the same way with kNoReal.
  return m_pMacro && m_pMacro->GetInt(index, value) ? static_cast<LONG>(value) : kNoInt;
}

double CExternalCmd::GetReal(short index) {
  double value = kNoReal;
  return m_pMacro && m_pMacro->GetReal(index, value) ? value : kNoReal;
}

CString CExternalCmd::GetString(short index) {
  CString value;
  return m_pMacro && m_pMacro->GetString(index, value) ? value : CString();
}

BOOL CExternalCmd::SetInt(short index, LONG value) { return m_pMacro ? m_pMacro->SetInt(index, value) : FALSE; }
BOOL CExternalCmd::SetReal(short index, double value) { return m_pMacro ? m_pMacro->SetReal(index, value) : FALSE; }
BOOL CExternalCmd::SetString(short index, const char* value) {
  return m_pMacro ? m_pMacro->SetString(index, value) : FALSE;
}

// The three Create calls share CNC_Macro::CreateGeometry and differ in the kind. The result is 0
// on success, 1 without a macro or document, else the document's automation error.
short CExternalCmd::CreateContour(IDispatch* point, IDispatch* spans, const char* name, double workSurface,
                                  double depth) {
  return m_pMacro ? m_pMacro->CreateGeometry(point, spans, name, workSurface, depth, CGeometry::kContour) : 1;
}

short CExternalCmd::CreateProfile(IDispatch* point, IDispatch* spans, const char* name) {
  // Profiles carry no levels, so work surface and depth are passed as 0.
  return m_pMacro ? m_pMacro->CreateGeometry(point, spans, name, 0.0, 0.0, CGeometry::kProfile) : 1;
}

// The last two numbers are accepted to fit the dispatch entry but not used; a pattern is built
// with both levels 0.
short CExternalCmd::CreatePattern(IDispatch* point, IDispatch* spans, const char* name, double, double) {
  return m_pMacro ? m_pMacro->CreateGeometry(point, spans, name, 0.0, 0.0, CGeometry::kPattern) : 1;
}

void CExternalCmd::DeleteGeometry() {
  if (m_pMacro) m_pMacro->DeleteGeometry();
}

CString CExternalCmd::GetUniqueName(short kind) {
  // Kind 0 means a contour. Exactly one kind is accepted here, not a combination as in
  // GetFirstGeometryName; with anything else the caller receives the text of message 33856 in
  // place of a name.
  const int k = kind == 0 ? static_cast<int>(CGeometry::kContour) : kind;
  if (k != CGeometry::kPattern && k != CGeometry::kContour && k != CGeometry::kProfile && k != CGeometry::kGrid)
    return LoadResString(33856);
  CString name;
  // If the document cannot find a free name, a fresh GUID in text form serves as one. Without a
  // document the name stays empty.
  if (m_pDoc && !m_pDoc->MakeUniqueGeometryName(name, k)) name = StringFromCLSID(CreateGuid());
  return name;
}

short CExternalCmd::DefineTool(short number, IDispatch* tool) {
  return m_pMacro ? m_pMacro->DefineTool(number, tool) : 1;
}

void CExternalCmd::DeleteTools() {
  if (m_pMacro) m_pMacro->DeleteTools();
}

short CExternalCmd::SelectTool(short number, short second, short third, IDispatch* selection) {
  return m_pMacro ? m_pMacro->SelectTool(number, second, third, selection) : 1;
}

void CExternalCmd::DeleteCommands() {
  if (m_pMacro) m_pMacro->DeleteCommands();
}

short CExternalCmd::RouteCommand(IDispatch* command) { return m_pMacro ? m_pMacro->RouteCommand(command) : 1; }

short CExternalCmd::GetEmptyToolSlot() {
  if (!m_pDoc) return -1;
  return static_cast<short>(m_pDoc->m_MachineTool.GetFreeToolSlot());
}

CString CExternalCmd::GetFirstGeometryName(short kindMask) {
  // Restarts the shared walk at the head of the list and returns the first match at once, so the
  // caller goes on with GetNextGeometryName.
  g_NameWalk = {m_pDoc, m_pDoc ? m_pDoc->m_GeometryList.GetHeadPosition() : nullptr, kindMask};
  return GetNextGeometryName();
}

CString CExternalCmd::GetNextGeometryName() {
  if (!g_NameWalk.doc) return CString();
  while (g_NameWalk.pos) {
    CGeometry* g = g_NameWalk.doc->m_GeometryList.GetNext(g_NameWalk.pos);
    // The mask may combine several kinds, since any common bit is a match. GetNext has already
    // moved the position on, so the next call resumes behind this geometry.
    if (g && (g->m_nType & g_NameWalk.mask)) return g->m_strName;
  }
  return CString();
}

short CExternalCmd::EnumSpans(const char* name, short kindMask) {
  // Cleared before the search, so that after a name that is not found GetSpan returns FALSE
  // instead of continuing an older walk.
  g_SpanWalk = {};
  CGeometry* g = m_pDoc ? m_pDoc->FindGeometry(name, kindMask) : nullptr;
  if (!g) return 0;
  g_SpanWalk.geometry = g;
  g_SpanWalk.pos = g->GetHeadPosition();
  // This counts the entries of the geometry, not the GetSpan calls needed: a Bézier span takes
  // two. A line and a Bézier give 2 here but three successful GetSpan calls, so callers should
  // loop until FALSE.
  return static_cast<short>(g->GetCount());
}

void CExternalCmd::SetPrivateGeometry(short value) {
  // Decides whether CNC_Macro::DeleteGeometry removes anything. Recording a geometry switches the
  // flag on again, so a value of 0 has to be set after the last Create call.
  if (m_pMacro) m_pMacro->m_bPrivateGeometry = value != 0;
}

void CExternalCmd::ResetDisplayParams(short units) {
  if (m_pMacro) m_pMacro->CallSetDisplayParams(units);
}

CString CExternalCmd::GetTessalyFolder(short group, short folder) {
  // Group 1001 ignores the folder number; in group 1000 the number selects the folder, and unknown
  // values give an empty text.
  if (group == 1001) return folders::PersonalFolder();
  if (group != 1000) return CString();
  switch (folder) {
    case 1010: return folders::AppDataFolder("Postprocessors");
    case 1011: return folders::AppDataFolder("Drawings");
    case 1012: return folders::AppDataFolder("Setup");
    case 1013: return folders::AppDataFolder("Fonts");
    case 1014: return folders::AppDataRoot();
    default: return CString();
  }
}

// Returns one span per call as a type, three points and a direction. Type 0 is a point repeated
// three times; 1 a line with its end in the third point and zeros in the second; 2 an arc as
// start, centre, end. Type 4 is half a Bézier, whose four points do not fit into one call.
BOOL CExternalCmd::GetSpan(short* type, double* x1, double* y1, double* x2, double* y2, double* x3, double* y3,
                           short* direction) {
  CSpanWalk& w = g_SpanWalk;
  // The end is reached only when no position and no second half are left: after a Bézier at the
  // tail the position is already null while its end point is still owed.
  if (!w.geometry || (!w.pos && !w.pending)) {
    w = {};
    return FALSE;
  }
  auto put = [&](short t, const C3dPoint& a, const C3dPoint& b, const C3dPoint& c, short dir) {
    *type = t;
    *x1 = a.x;
    *y1 = a.y;
    *x2 = b.x;
    *y2 = b.y;
    *x3 = c.x;
    *y3 = c.y;
    *direction = dir;
  };
  if (w.pending) {
    // The second half repeats ctrl2 in the second point and puts the end in the third; the first
    // point is only a filler of zeros.
    put(4, C3dPoint(0, 0, 0), w.pending->ctrl2, w.pending->end, 0);
    w.pending = nullptr;
    return TRUE;
  }
  const C3dBase* span = w.geometry->GetNext(w.pos);
  switch (span->Identify()) {
    case quadrel::kSpanPoint: {
      const auto* p = static_cast<const C3dPoint*>(span);
      put(0, *p, *p, *p, 0);
      break;
    }
    case quadrel::kSpanLine: {
      const auto* line = static_cast<const C3dLine*>(span);
      put(1, line->GetStartPoint(), C3dPoint(0, 0, 0), line->GetEndPoint(), 0);
      break;
    }
    case quadrel::kSpanArc: {
      const auto* arc = static_cast<const C3dArc*>(span);
      put(2, arc->start, arc->centre, arc->end, static_cast<short>(arc->dir));
      break;
    }
    case quadrel::kSpanBezier: {
      const auto* bezier = static_cast<const C3dBezier*>(span);
      // The first half gives the start and both control points. Remembering the span makes the
      // next call deliver the rest before the walk moves on.
      put(4, bezier->start, bezier->ctrl1, bezier->ctrl2, 0);
      w.pending = bezier;
      break;
    }
    default:
      break;
  }
  return TRUE;
}
