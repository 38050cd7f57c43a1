// A machine with CL output on, a recording window and default settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/model/ClRecords.h"
#include "wedm/testing/RecordingWireDisplay.h"

namespace wedm {

// Base for the machine tests. The run flags and the abort flag are global, so they are put back
// around each test and one test's settings cannot reach the next.
class MachineTest : public ::testing::Test {
 protected:
  MachineTest() {
    GetWireRunFlags() = WireRunFlags{};
    GetWireRunFlags().clOutput = true;
    m.SetSettings(&settings);
    m.SetDisplay(&display);
    m.Reset(C3dPoint(0.0, 0.0, 0.0));
  }
  ~MachineTest() override {
    GetWireRunFlags() = WireRunFlags{};
    g_AbortFlag = false;
  }

  // The types of the records in a list, in order.
  static std::vector<int> Types(const CCLdataList& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos)->GetType());
    return out;
  }
  std::vector<int> Types() const { return Types(m.m_clList); }
  template <class Record>
  Record* At(int index) const {
    // Returns null both for an index past the list and for a record of another type, so check
    // Types() before using the result.
    POSITION pos = m.m_clList.FindIndex(index);
    return pos ? dynamic_cast<Record*>(m.m_clList.GetAt(pos)) : nullptr;
  }

  // Order matters: scope refers to ui, and m, declared last, is destroyed first, while the
  // settings and display it was given still exist.
  CHeadlessMessageService ui;
  CScopedMessageService scope{ui};
  testing::CWireSettingsStandIn settings;
  testing::CRecordingWireDisplay display;
  CMachineTool m;
};

}  // namespace wedm
