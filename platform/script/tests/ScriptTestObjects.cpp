/*
 * Turns calls from a script into text that the tests can compare. The drawing's methods format
 * their arguments into lines of m_log, while the span store gathers its moves, lines and arcs in
 * one string. The two meet in CreateContourEx, which takes the store a script passes in and prints
 * its string inside the log line. Scripts reach the methods by name through the dispatch maps,
 * whose type lists describe the arguments.
 */
#include "ScriptTestObjects.h"

IMPLEMENT_DYNCREATE(CRecordingDrawing, CCmdTarget)
IMPLEMENT_DYNCREATE(CTestSpanData, CCmdTarget)

std::string CRecordingDrawing::Num(double v) { return CString::Formatted("%g", v).str(); }

// The line is the method's name, a space and the arguments joined by ", ", as in "DrawLineEx 0, 0,
// 10, 2.5". The expected logs are compared exactly, so a change of spacing breaks them.
void CRecordingDrawing::DrawLineEx(double x1, double y1, double x2, double y2) {
  Log("DrawLineEx " + Num(x1) + ", " + Num(y1) + ", " + Num(x2) + ", " + Num(y2));
}
void CRecordingDrawing::DrawArcEx(double x1, double y1, double x2, double y2, double x3, double y3,
                                  const CString& dir) {
  Log("DrawArcEx " + Num(x1) + ", " + Num(y1) + ", " + Num(x2) + ", " + Num(y2) + ", " + Num(x3) + ", " +
      Num(y3) + ", " + dir.str());
}
void CRecordingDrawing::DrawCircleEx(double x, double y, double r) {
  Log("DrawCircleEx " + Num(x) + ", " + Num(y) + ", " + Num(r));
}
// Whole numbers bypass Num, whose six digits would turn 16777215 into 1.67772e+07.
void CRecordingDrawing::SelectColor(LONG color) { Log("SelectColor " + std::to_string(color)); }
void CRecordingDrawing::SetParameter(const CString& name, double value) {
  Log("SetParameter " + name.str() + ", " + Num(value));
}
void CRecordingDrawing::SetAttribute(const CString& name, LONG value) {
  Log("SetAttribute " + name.str() + ", " + std::to_string(value));
}
// Gives 0.25 for any name, a value the tests expect to find in script results. The read is logged
// too, which shows when an expression called it.
double CRecordingDrawing::GetParameter(const CString& name) {
  Log("GetParameter " + name.str());
  return 0.25;
}
LONG CRecordingDrawing::GetAttribute(const CString& name) {
  Log("GetAttribute " + name.str());
  return 3;
}
void CRecordingDrawing::Units(const CString& units) { Log("Units " + units.str()); }
// The map also binds SafePosition to this method, so a script's SafePosition call is logged as
// "Toolchange".
void CRecordingDrawing::Toolchange(const CString& where, double x, double y, double z) {
  Log("Toolchange " + where.str() + ", " + Num(x) + ", " + Num(y) + ", " + Num(z));
}
// Logs a store with one move and one line as "[Initialise M0,0 L10,5]". An automation object of
// another class shows as "[?]" and the call still succeeds. DrawContourEx is bound here too and
// logs under this name.
void CRecordingDrawing::CreateContourEx(double x, double y, IDispatch* spans, const CString& name, double ws,
                                        double depth) {
  auto* data = dynamic_cast<CTestSpanData*>(CCmdTarget::FromIDispatch(spans));
  Log("CreateContourEx " + Num(x) + ", " + Num(y) + ", [" + (data ? data->m_spans.str() : "?") + "], " +
      name.str() + ", " + Num(ws) + ", " + Num(depth));
}
// Tests arguments passed by reference. With y starting at 0 and the same variables passed again,
// the calls give type 2, x 20, y 1, then type 1, x 10, y 2. The third returns FALSE and leaves the
// variables alone, yet is still logged. Only a new drawing has spans again.
BOOL CRecordingDrawing::GetNextSpan(LONG* type, double* x, double* y) {
  Log("GetNextSpan");
  if (m_spansLeft == 0) return FALSE;
  *type = m_spansLeft;
  *x = 10.0 * m_spansLeft;
  *y = *y + 1;  // reads the caller's value
  --m_spansLeft;
  return TRUE;
}
// Writes no log line; the number and the text must come back unchanged in the engine's error
// object.
void CRecordingDrawing::Fail() { AfxThrowOleDispatchException(1234, "The drawing is locked"); }

DispatchMap CRecordingDrawing::GetDispatchMap() const {
  using C = CRecordingDrawing;
  // Static, so the entries outlive the call. A type list must agree with its method's parameters
  // in number, order and type; VTS_PI4 and VTS_PR8 are the pointers that GetNextSpan writes
  // through. Name has no notification, so setting it leaves no trace in the log.
  static const CDispatchEntry kMap[] = {
      DispMethod<&C::DrawLineEx>("DrawLineEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8 VTS_R8),
      DispMethod<&C::DrawArcEx>("DrawArcEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR),
      DispMethod<&C::DrawCircleEx>("DrawCircleEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8),
      DispMethod<&C::SelectColor>("SelectColor", VT_EMPTY, VTS_I4),
      DispMethod<&C::SetParameter>("SetParameter", VT_EMPTY, VTS_BSTR VTS_R8),
      DispMethod<&C::SetAttribute>("SetAttribute", VT_EMPTY, VTS_BSTR VTS_I4),
      DispMethod<&C::GetParameter>("GetParameter", VT_R8, VTS_BSTR),
      DispMethod<&C::GetAttribute>("GetAttribute", VT_I4, VTS_BSTR),
      DispMethod<&C::Units>("Units", VT_EMPTY, VTS_BSTR),
      DispMethod<&C::Toolchange>("Toolchange", VT_EMPTY, VTS_BSTR VTS_R8 VTS_R8 VTS_R8),
      DispMethod<&C::Toolchange>("SafePosition", VT_EMPTY, VTS_BSTR VTS_R8 VTS_R8 VTS_R8),
      DispMethod<&C::CreateContourEx>("CreateContourEx", VT_EMPTY,
                                      VTS_R8 VTS_R8 VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),
      DispMethod<&C::Redraw>("Redraw", VT_EMPTY, VTS_NONE),
      DispMethod<&C::SelectMill>("SelectMill", VT_EMPTY, VTS_NONE),
      DispMethod<&C::SelectLayer>("SelectLayer", VT_EMPTY, VTS_BSTR),
      DispMethod<&C::SelectLtype>("SelectLtype", VT_EMPTY, VTS_BSTR),
      DispMethod<&C::SelectFont>("SelectFont", VT_EMPTY, VTS_BSTR),
      DispMethod<&C::CreateSymbol>("CreateSymbol", VT_EMPTY, VTS_BSTR),
      DispMethod<&C::EndSymbol>("EndSymbol", VT_EMPTY, VTS_BSTR),
      DispMethod<&C::SetDwgScale>("SetDwgScale", VT_EMPTY, VTS_R8),
      DispMethod<&C::CreateContourEx>("DrawContourEx", VT_EMPTY,
                                      VTS_R8 VTS_R8 VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),
      DispPropertyNotify<&C::m_clearPlane, &C::NotifyClear>("ClearPlane", VT_R8),
      DispMethod<&C::ShowText>("ShowText", VT_EMPTY, VTS_BSTR),
      DispMethod<&C::GetNextSpan>("GetNextSpan", VT_BOOL, VTS_PI4 VTS_PR8 VTS_PR8),
      DispMethod<&C::Fail>("Fail", VT_EMPTY, VTS_NONE),
      DispMethod<&C::GetUserVariable>("GetUserVariable", VT_BSTR, VTS_BSTR),
      DispMethod<&C::Child>("Child", VT_DISPATCH, VTS_NONE),
      DispPropertyNotify<&C::m_feedPlane, &C::NotifyFeed>("FeedChangePlane", VT_R8),
      DispPropertyNotify<&C::m_autoRedraw, &C::NotifyRedraw>("AutoRedraw", VT_BOOL),
      DispProperty<&C::m_name>("Name", VT_BSTR),
  };
  return kMap;
}

// All four registrations create the same class, so the span and tool names alike yield a recorder.
// They differ in name and class id.
const COleClassInfo CTestSpanData::classInfo = {"Test.SpanData", "{5A1F0C2E-7B44-4C1D-9E61-2B3C4D5E6F70}",
                                                 RUNTIME_CLASS(CTestSpanData)};

const COleClassInfo CTestSpanData::camSpans = {"Ombrix.SpanData", "{5A1F0C2E-7B44-4C1D-9E61-2B3C4D5E6F71}",
                                                RUNTIME_CLASS(CTestSpanData)};
const COleClassInfo CTestSpanData::camTools = {"Ombrix.Tool", "{5A1F0C2E-7B44-4C1D-9E61-2B3C4D5E6F72}",
                                                RUNTIME_CLASS(CTestSpanData)};
const COleClassInfo CTestSpanData::cadSpans = {"Velder.SpanData", "{5A1F0C2E-7B44-4C1D-9E61-2B3C4D5E6F73}",
                                               RUNTIME_CLASS(CTestSpanData)};

// Appends a space, a letter and the coordinates without spaces, such as " M0,2.5", so the calls
// stay in order within one string.
void CTestSpanData::MoveToEx(double x, double y) {
  m_spans += " M" + CString(CRecordingDrawing::Num(x)) + "," + CString(CRecordingDrawing::Num(y));
}
void CTestSpanData::LineToEx(double x, double y) {
  m_spans += " L" + CString(CRecordingDrawing::Num(x)) + "," + CString(CRecordingDrawing::Num(y));
}
void CTestSpanData::ArcToEx(double x1, double y1, double x2, double y2, const CString& dir) {
  m_spans += " A" + CString(CRecordingDrawing::Num(x1)) + "," + CString(CRecordingDrawing::Num(y1)) + "," +
             CString(CRecordingDrawing::Num(x2)) + "," + CString(CRecordingDrawing::Num(y2)) + "," + dir;
}

// The collected text is not offered to scripts; it becomes visible through the drawing's
// CreateContourEx.
DispatchMap CTestSpanData::GetDispatchMap() const {
  static const CDispatchEntry kMap[] = {
      DispMethod<&CTestSpanData::Initialise>("Initialise", VT_EMPTY, VTS_NONE),
      DispMethod<&CTestSpanData::MoveToEx>("MoveToEx", VT_EMPTY, VTS_R8 VTS_R8),
      DispMethod<&CTestSpanData::LineToEx>("LineToEx", VT_EMPTY, VTS_R8 VTS_R8),
      DispMethod<&CTestSpanData::ArcToEx>("ArcToEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR),
  };
  return kMap;
}
