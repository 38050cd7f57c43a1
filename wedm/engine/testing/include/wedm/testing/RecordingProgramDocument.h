// A wire-EDM program document for tests: the contour services go to a
// contour stand-in, the program's own services record one line each, and
// the last pick is what the test sets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/CString.h"
#include "model/NcEditor.h"
#include "wedm/engine/WireProgramDocument.h"
#include "wedm/geometry/PathInfo.h"
#include "wedm/testing/WireStandIns.h"

namespace wedm::testing {

class CRecordingProgramDocument : public IWireProgramDocument, public CNcPickSource {
 public:
  std::vector<std::string> calls;
  CWireDocumentStandIn contours;
  C3dPoint startPoint;
  CString subroutineName;
  int subroutineState = 0;
  // The opening subroutines FindSubroutine knows, by upper-case name.
  std::map<std::string, int> subroutines;
  // The wire paths GetContourPathInfo answers, by name, with the kind of
  // their start notes.
  std::map<std::string, std::pair<CPathInfo, int>> pathInfos;
  POSITION current = nullptr;
  // Every report ends in CR LF, so reports "a" and "b" leave "a\r\nb\r\n", and an empty string
  // means that none came.
  std::string errors;
  CWireCutSetup setup;
  // The last pick.
  DWORD pickState = 0;
  C3dPoint pickPoint;
  CString pickText;

  int GetContourPlane(CGeometry& contour, double* z1, double* z2) override {
    return contours.GetContourPlane(contour, z1, z2);
  }
  CGeometry* FindGeometry(const CString& name) override { return contours.FindGeometry(name); }
  bool AddGeometry(CGeometry* contour) override { return contours.AddGeometry(contour); }
  void SetModifiedFlag(bool modified) override { contours.SetModifiedFlag(modified); }
  void FindStartPoint() override { contours.FindStartPoint(); }
  int GetUnits() const override { return contours.GetUnits(); }
  C3dPoint GetStartPoint() const override { return startPoint; }

  // The reset comes before the lookup, so a miss returns 0 with nothing left over from an earlier
  // contour. The name is compared as given, without the upper-casing that FindSubroutine does.
  int GetContourPathInfo(const CString& name, CPathInfo& info) override {
    info.Reset();
    const auto it = pathInfos.find(name.str());
    if (it == pathInfos.end()) return 0;
    info = it->second.first;
    return it->second.second;
  }
  // base1, base2, ... : the first no contour bears.
  CString MakeUniqueName(const CString& base) override {
    // Counting starts at 1 on each call, so gaps are filled first: with P1 and P3 present, base P
    // gives P2. The name is not reserved, and a second call before AddGeometry returns it again.
    for (int n = 1;; ++n) {
      CString name = CString::Formatted("%s%d", base.GetString(), n);
      if (!contours.FindGeometry(name)) return name;
    }
  }
  void UpdateContourHeights() override { calls.push_back("UpdateContourHeights"); }

  int SetSubroutineState(const CString& name, int state) override {
    calls.push_back(CString::Formatted("SetSubroutineState %s %d", name.GetString(), state).str());
    subroutineName = name;
    subroutineState = state;
    return 1;
  }
  int GetSubroutineState(CString& name, int& state) const override {
    name = subroutineName;
    state = subroutineState;
    return 1;
  }
  // Only the searched name is upper-cased, so a key stored with lower-case letters is never found.
  // On a miss, number keeps the caller's value.
  int FindSubroutine(const CString& name, int& number) const override {
    CString key = name;
    key.MakeUpper();
    const auto it = subroutines.find(key.str());
    if (it == subroutines.end()) return 0;
    number = it->second;
    return 1;
  }
  POSITION GetCurrentPosition() const override { return current; }
  void SetCurrentPosition(POSITION pos) override {
    // One hint goes out while the old position is still current and one after the change. The
    // recorder drops the position argument, so calls shows just the two hint numbers in that
    // order.
    UpdateAllViews(kHintCurrentChanging, current);
    current = pos;
    UpdateAllViews(kHintCurrentChanged, current);
  }
  void UpdateAllViews(int hint, POSITION) override { calls.push_back(CString::Formatted("Update %d", hint).str()); }
  void ReportError(const CString& text) override { errors += text.str() + "\r\n"; }
  CWireCutSetup GetWireCutSetup() const override { return setup; }

  DWORD GetPickState() const override { return pickState; }
  C3dPoint GetPickPoint() const override { return pickPoint; }
  CString GetPickText() const override { return pickText; }
  void SetPickSnapMode(int mode) override { calls.push_back(CString::Formatted("SnapMode %d", mode).str()); }

  // rfind with position 0 matches at the start of a line only. The prefix "Update" also picks up
  // "UpdateContourHeights"; "Update " with the space keeps to the view hints.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

}  // namespace wedm::testing
