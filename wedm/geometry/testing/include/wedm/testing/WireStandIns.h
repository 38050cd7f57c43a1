// Stand-ins for the seams of the wire-EDM engine in tests: a drawing device
// that records every call as a line of text, settings that answer the
// installation defaults until a test changes them, a document holding
// contours, and automation span-data and point objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CString.h"
#include "core/CmdTarget.h"
#include "core/Exceptions.h"
#include "quadrel/C3dBase.h"
#include "quadrel/C3dPoint.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/SpanData.h"
#include "wedm/geometry/WireDevice.h"
#include "wedm/geometry/WireDocument.h"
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

  // Pens are numbered in the order selected; 0 is the one the device had.
  IWireContourDocument* document = nullptr;
  int pen = 0;
  int pensMade = 0;
  PenHandle SelectPen(int style, double width, COLORREF colour) override {
    Add(CString::Formatted("SelectPen %d %.3f %06X", style, width, static_cast<unsigned>(colour)));
    const int previous = pen;
    pen = ++pensMade;
    return reinterpret_cast<PenHandle>(static_cast<uintptr_t>(previous));
  }
  void RestorePen(PenHandle previous) override {
    pen = static_cast<int>(reinterpret_cast<uintptr_t>(previous));
    Add(CString::Formatted("RestorePen %d", pen));
  }
  // "DrawEntity <kind> (start)-(end) <flags> <height>"
  void DrawEntity(const C3dBase& span, int flags, double height) override {
    Add(CString(CString::Formatted("DrawEntity %d ", span.Identify()).str() + Ends(span) +
                CString::Formatted(" %X %.3f", static_cast<unsigned>(flags), height).str()));
  }
  // "DrawEntityEx <kind> (start)-(end) <flags> <height1> <height2> #<index> <label>"
  void DrawEntityEx(const C3dBase& span, int flags, double height1, double height2, int index,
                    const CString& label) override {
    Add(CString(CString::Formatted("DrawEntityEx %d ", span.Identify()).str() + Ends(span) +
                CString::Formatted(" %X %.3f %.3f #%d ", static_cast<unsigned>(flags), height1, height2, index)
                    .str() +
                label.str()));
  }
  IWireContourDocument* GetDocument() const override { return document; }
  COLORREF GetScreenColor(int number) const override { return wire_defaults::ScreenColor(number); }

 private:
  static std::string Pt(const C3dPoint& p) { return CString::Formatted("(%.3f,%.3f)", p.x, p.y).str(); }
  static std::string Ends(const C3dBase& span) { return Pt(span.GetStartPoint()) + "-" + Pt(span.GetEndPoint()); }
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

// Holds contours; roles and heights are what the test sets.
class CWireDocumentStandIn : public IWireContourDocument {
 public:
  std::vector<std::unique_ptr<CGeometry>> contours;
  std::map<const CGeometry*, int> roles;
  double height1 = 0.0, height2 = 0.0;
  int units = 0;
  int modified = 0;         // SetModifiedFlag calls
  int startPointSearches = 0;
  bool refuseAdd = false;   // AddGeometry runs out of memory

  int GetContourPlane(CGeometry& contour, double* z1, double* z2) override {
    const auto it = roles.find(&contour);
    const int role = it == roles.end() ? kUnused : it->second;
    if (z1 && z2 && role != kUnused) {
      *z1 = contour.m_dWorkSurface = height1;
      *z2 = contour.m_dDepth = height2;
    }
    return role;
  }
  CGeometry* FindGeometry(const CString& name) override {
    if (name.IsEmpty()) return nullptr;
    for (const auto& c : contours)
      if (c->m_strName.CompareNoCase(name) == 0) return c.get();
    return nullptr;
  }
  bool AddGeometry(CGeometry* contour) override {
    if (refuseAdd) return false;
    contours.emplace_back(contour);
    return true;
  }
  void SetModifiedFlag(bool) override { ++modified; }
  void FindStartPoint() override { ++startPointSearches; }
  int GetUnits() const override { return units; }
};

// An automation span-data object over a list of records. Sort puts the
// records of `sorted` in their place, when a test gives any.
class CWireSpanDataStandIn : public CCmdTarget, public IWireSpanData {
 public:
  std::vector<strSpanData> records;
  std::vector<strSpanData> sorted;
  int sorts = 0;
  int failAt = -1;  // reading this record runs out of memory

  void Add(int kind, double x, double y, int extra = 0, const char* text = "") {
    strSpanData r;
    r.point = C3dPoint(x, y, 0.0);
    r.text = text;
    r.extra = extra;
    r.kind = kind;
    records.push_back(r);
  }
  int GetRecordCount() const override { return static_cast<int>(records.size()); }
  strSpanData GetRecord(int index) const override {
    if (index < 0 || index >= GetRecordCount()) throw std::invalid_argument("span data index");
    if (index == failAt) AfxThrowMemoryException();
    return records[static_cast<size_t>(index)];
  }
  bool Sort() override {
    ++sorts;
    if (!sorted.empty()) records = sorted;
    return true;
  }
};

class CWirePointStandIn : public CCmdTarget, public IWirePoint {
 public:
  C3dPoint point{0.0, 0.0, 0.0};
  C3dPoint GetPoint() const override { return point; }
};

}  // namespace wedm::testing
