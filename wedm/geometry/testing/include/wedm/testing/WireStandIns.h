// Stand-ins for the seams of the wire-EDM engine in tests: a drawing device
// that records every call as a line of text, and settings that answer the
// installation defaults until a test changes them.
#pragma once

#include <string>
#include <vector>

#include "core/CString.h"
#include "quadrel/C3dPoint.h"
#include "wedm/geometry/WireDevice.h"
#include "wedm/geometry/WireSettings.h"

namespace wedm::testing {

// Each call becomes one line, coordinates with three decimals, e.g.
// "DrawLine (0.000,1.000)-(2.000,1.000)".
class CRecordingWireDevice : public IWireDevice {
 public:
  std::vector<std::string> calls;
  int rop = kCopyPen;

  void SelectPen(double width, COLORREF colour) override {
    Add(CString::Formatted("SelectPen %.3f %06X", width, static_cast<unsigned>(colour)));
  }
  int SetROP2(int mode) override {
    Add(CString::Formatted("SetROP2 %d", mode));
    const int old = rop;
    rop = mode;
    return old;
  }
  void DrawLine(const C3dPoint& from, const C3dPoint& to) override {
    Add(CString("DrawLine " + Pt(from) + "-" + Pt(to)));
  }
  void DrawArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int dir) override {
    Add(CString("DrawArc " + Pt(start) + " " + Pt(centre) + " " + Pt(end) + CString::Formatted(" %d", dir).str()));
  }
  void DrawCircle(const C3dPoint& centre, double radius) override {
    Add(CString("DrawCircle " + Pt(centre) + CString::Formatted(" %.3f", radius).str()));
  }
  void BeginFill() override { Add("BeginFill"); }
  void EndFill() override { Add("EndFill"); }
  void FillPath(bool fillOnly) override { Add(fillOnly ? "FillPath 1" : "FillPath 0"); }

 private:
  static std::string Pt(const C3dPoint& p) { return CString::Formatted("(%.3f,%.3f)", p.x, p.y).str(); }
  void Add(const CString& s) { calls.push_back(s.str()); }
};

class CWireSettingsStandIn : public IWireSettings {
 public:
  uint32_t preferences = wire_defaults::kPreferences;
  int wireMode = wire_defaults::kWireMode;
  double animateTolerance = wire_defaults::kAnimateTolerance;
  int stackedTabs = wire_defaults::kStackedTabs;
  double tangentTolerance = wire_defaults::kTangentTolerance;
  mutable int reads = 0;

  uint32_t GetPreferences() const override { return ++reads, preferences; }
  int GetWireMode() const override { return ++reads, wireMode; }
  double GetAnimateTolerance() const override { return ++reads, animateTolerance; }
  int GetStackedTabs() const override { return ++reads, stackedTabs; }
  COLORREF GetScreenColor(int number) const override { return ++reads, wire_defaults::ScreenColor(number); }
  double GetTangentTolerance() const override { return ++reads, tangentTolerance; }
};

}  // namespace wedm::testing
