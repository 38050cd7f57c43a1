// A drawing object that records every call it gets, and the span store the
// generated macros create by name, for the engine's tests and benchmark.
#pragma once

#include <string>
#include <vector>

#include "core/Automation.h"
#include "core/ClassRegistry.h"

// GetUserVariable, Child and the Name property work without leaving a log entry, so an expected
// log must not list them.
class CRecordingDrawing : public CCmdTarget {
  DECLARE_DYNCREATE(CRecordingDrawing)

 public:
  void Log(const std::string& line) { m_log.push_back(line); }
  // Uses %g: 5.0 becomes "5", 0.25 stays "0.25", and 1000000 becomes "1e+06". Values that differ
  // only beyond six significant digits look equal in the log. The span store formats its
  // coordinates with it too.
  static std::string Num(double v);

  void DrawLineEx(double x1, double y1, double x2, double y2);
  void DrawArcEx(double x1, double y1, double x2, double y2, double x3, double y3, const CString& dir);
  void DrawCircleEx(double x, double y, double r);
  void SelectColor(LONG color);
  void SetParameter(const CString& name, double value);
  void SetAttribute(const CString& name, LONG value);
  double GetParameter(const CString& name);
  LONG GetAttribute(const CString& name);
  void Units(const CString& units);
  void Toolchange(const CString& where, double x, double y, double z);
  void CreateContourEx(double x, double y, IDispatch* spans, const CString& name, double ws, double depth);
  void Redraw() { Log("Redraw"); }
  void SelectMill() { Log("SelectMill"); }
  void SelectLayer(const CString& v) { Log("SelectLayer " + v.str()); }
  void SelectLtype(const CString& v) { Log("SelectLtype " + v.str()); }
  void SelectFont(const CString& v) { Log("SelectFont " + v.str()); }
  void CreateSymbol(const CString& v) { Log("CreateSymbol " + v.str()); }
  void EndSymbol(const CString& v) { Log("EndSymbol " + v.str()); }
  void SetDwgScale(double v) { Log("SetDwgScale " + Num(v)); }
  // The quotes make an empty text or outer spaces visible in the log.
  void ShowText(const CString& text) { Log("ShowText \"" + text.str() + "\""); }
  BOOL GetNextSpan(LONG* type, double* x, double* y);
  void Fail();
  CString GetUserVariable(const CString& name) { return "v" + name.str(); }
  // Returns this same object with a reference added for the caller, who must release it. The reset
  // test counts on that reference.
  IDispatch* Child() { return GetIDispatch(true); }
  DispatchMap GetDispatchMap() const override;

  double m_feedPlane = 0;
  double m_clearPlane = 0;
  BOOL m_autoRedraw = FALSE;
  CString m_name = "drawing";
  std::vector<std::string> m_log;
  // Spans that GetNextSpan still has to give; it counts down and is not refilled.
  int m_spansLeft = 2;

 private:
  // Prints the member, so the new value must be stored before the notification runs.
  void NotifyFeed() { Log("FeedChangePlane = " + Num(m_feedPlane)); }
  void NotifyClear() { Log("ClearPlane = " + Num(m_clearPlane)); }
  void NotifyRedraw() { Log(m_autoRedraw ? "AutoRedraw = True" : "AutoRedraw = False"); }
};

// "Test.SpanData": collects MoveToEx/LineToEx/ArcToEx into a text.
class CTestSpanData : public CCmdTarget {
  DECLARE_DYNCREATE(CTestSpanData)

 public:
  // Registered under the names the generated macros create it by.
  static const COleClassInfo classInfo, camSpans, camTools, cadSpans;
  // Replaces the text instead of adding to it, so a reused store starts over. The word itself
  // shows in the contour's log line that the script made this call.
  void Initialise() { m_spans = "Initialise"; }
  void MoveToEx(double x, double y);
  void LineToEx(double x, double y);
  void ArcToEx(double x1, double y1, double x2, double y2, const CString& dir);
  DispatchMap GetDispatchMap() const override;

  CString m_spans;
  double m_x = 0;
};
