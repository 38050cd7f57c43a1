// Shared fixture of the machine-tool and operation tests: the messages
// registered, a recording message service and status display, the run
// flags of a CL-producing run, and helpers that describe the CL records.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/CString.h"
#include "core/MessageService.h"
#include "model/CLdata.h"
#include "model/ClMotion.h"
#include "model/MachineTool.h"
#include "model/MachineToolStatus.h"
#include "model/NcData.h"

// Records what the machine tool shows, one line a call.
class RecordingMachineStatus : public CMachineStatus {
 public:
  std::vector<std::string> calls;

  void ShowFramePosition(double x, double y, double z) override { Add("frame", x, y, z); }
  void UpdateState() override { calls.push_back("state"); }
  void SetPosition(double x, double y, double z) override { Add("pos", x, y, z); }
  void SetCycleTime(const char* text) override { calls.push_back(std::string("time ") + text); }
  void SetSpindleSpeed(double rpm) override { calls.push_back(CString::Formatted("speed %g", rpm).str()); }
  void SetTool(const char* text, int number) override {
    calls.push_back(CString::Formatted("tool '%s' %d", text, number).str());
  }
  std::string Last(const char* prefix) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->rfind(prefix, 0) == 0) return *it;
    return {};
  }

 private:
  void Add(const char* what, double x, double y, double z) {
    calls.push_back(CString::Formatted("%s %g %g %g", what, x, y, z).str());
  }
};

class MachineToolTest : public ::testing::Test {
 protected:
  MachineToolTest() : m_messages(messages), m_status(status) {
    RegisterClRecordClasses();
    RegisterNcDataClasses();
    messages.SetRecording(true);
  }
  ~MachineToolTest() override {
    g_ClOutputOn = 0;
    g_AbortFlag = false;
    g_StepMoves = 0;
    g_Paused = 0;
  }

  // A CL-producing run has started.
  void StartOutput() {
    mt.Reset(FALSE, TRUE);
    g_ClOutputOn = 1;
  }

  CHeadlessMessageService messages;
  RecordingMachineStatus status;
  CMachineTool mt;

 private:
  CScopedMessageService m_messages;
  CScopedMachineStatus m_status;
};

// Each record of a list by its keyword; a GOTO adds "rapid" or "feed" and
// its end point, a GOHOME its point and turret. Nested lists are not
// entered.
inline std::vector<std::string> DescribeRecords(const CCLdataList& list) {
  std::vector<std::string> out;
  for (CCLdata* record : list) {
    std::string text = record->GetKeyword();
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
      text += CString::Formatted(" %s %g %g %g", go->m_bRapid ? "rapid" : "feed", go->m_ptEnd.x, go->m_ptEnd.y,
                                 go->m_ptEnd.z)
                  .str();
    } else if (const auto* home = dynamic_cast<const CCL_Gohome*>(record)) {
      text += CString::Formatted(" %g %g %g turret %d", home->m_Point.x, home->m_Point.y, home->m_Point.z,
                                 home->m_nTurret)
                  .str();
    }
    out.push_back(text);
  }
  return out;
}

// The cutting moves of a list: its feed GOTOs as DescribeRecords gives them.
inline std::vector<std::string> DescribeCuts(const CCLdataList& list) {
  std::vector<std::string> out;
  for (const std::string& text : DescribeRecords(list)) {
    if (text.rfind("GOTO feed", 0) == 0) out.push_back(text);
  }
  return out;
}
