// A window for the machine state in tests: every call becomes one line of
// text, nothing waits, and the progress dialog is cancelled when a test
// says so.
#pragma once

#include <string>
#include <vector>

#include "core/CString.h"
#include "quadrel/C3dPoint.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/engine/WireProgramDocument.h"
#include "wedm/testing/WireStandIns.h"

namespace wedm::testing {

class CRecordingWireDisplay : public IWireDisplay {
 public:
  std::vector<std::string> calls;
  CRecordingWireDevice device;
  IWireProgramDocument* document = nullptr;
  int displayMode = 0;
  bool hasDevice = true;
  int cancelAtStep = -1;  // the progress reads cancelled from this step on
  int progressRange = -1;  // -1: no dialog shown
  int progressSteps = 0;
  int waits = 0;           // WaitForStart calls that found a stop pending
  int viewType = 1;
  double pixelSize = 1.0;  // world length of one pixel

  IWireDevice* GetDevice() override { return hasDevice ? &device : nullptr; }
  IWireProgramDocument* GetDocument() override { return document; }
  int GetDisplayMode() const override { return displayMode; }
  COLORREF GetMoveColour() const override { return 0x00FF00; }
  int GetViewType() const override { return viewType; }
  double PixelsToWorld(double pixels) const override { return pixels * pixelSize; }
  void DrawMove(const C3dPoint& fromXY, const C3dPoint&, const C3dPoint& toXY, const C3dPoint&, bool rapid,
                int kind) override {
    Add(CString::Formatted("DrawMove %s%d ", rapid ? "rapid " : "", kind).str() + Pt(fromXY) + "-" + Pt(toXY));
  }
  void DrawWireSegment(const C3dPoint& xy, const C3dPoint& uv, int rop) override {
    Add("Wire " + Pt(xy) + "-" + Pt(uv) + CString::Formatted(" %d", rop).str());
  }
  void SendStatus(UINT message, const C3dPoint& a, const C3dPoint& b) override {
    Add(CString::Formatted("Status %X ", message).str() + Pt(a) + " " + Pt(b));
  }
  void UpdateStatusForm() override {
    Add(GetWireRunFlags().wireThreaded ? "StatusForm threaded" : "StatusForm cut");
  }
  void WaitForStart() override {
    WireRunFlags& run = GetWireRunFlags();
    if (!run.stopPending) return;
    ++waits;
    run.stopPending = false;  // the user pressed start at once
  }
  void Pause(int milliseconds) override { Add(CString::Formatted("Pause %d", milliseconds).str()); }
  void BeginProgress(UINT textId, int range) override {
    progressRange = range;
    Add(CString::Formatted("Progress %u %d", textId, range).str());
  }
  void StepProgress(int by) override { progressSteps += by; }
  bool IsProgressCancelled() override { return cancelAtStep >= 0 && progressSteps >= cancelAtStep; }
  void EndProgress() override { Add("EndProgress"); }

  // The calls that start with the prefix.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

 private:
  static std::string Pt(const C3dPoint& p) { return CString::Formatted("(%.3f,%.3f,%.3f)", p.x, p.y, p.z).str(); }
  void Add(const std::string& s) { calls.push_back(s); }
};

}  // namespace wedm::testing
