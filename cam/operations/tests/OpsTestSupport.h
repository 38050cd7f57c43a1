// Shared fixture of the machining operation tests: a milling machine with
// an end mill over the operations' test document, whose CL-list checker
// every operation's output must pass.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "operations/OperationDocument.h"
#include "testing/MachineTestSupport.h"
#include "testing/OperationTestDocument.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"
#include "toolpath/Span.h"

// The bytes of a record as the operation stores it.
inline std::vector<unsigned char> StoreRecord(CObject& op, CNcDocument* pDoc = nullptr) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = dynamic_cast<CObject*>(pDoc);
    op.Serialize(ar);
  }
  const auto size = static_cast<size_t>(file.GetLength());
  std::vector<unsigned char> bytes(size);
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(size));
  return bytes;
}

// Reads the operation back from the bytes.
inline void LoadRecord(CObject& op, const std::vector<unsigned char>& bytes, CNcDocument* pDoc = nullptr) {
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  ar.m_pDocument = dynamic_cast<CObject*>(pDoc);
  op.Serialize(ar);
}

// Installs operation settings for a scope.
class CScopedOperationSettings {
 public:
  explicit CScopedOperationSettings(IOperationSettings& settings) : m_previous(SetOperationSettings(&settings)) {}
  ~CScopedOperationSettings() { SetOperationSettings(m_previous); }
  CScopedOperationSettings(const CScopedOperationSettings&) = delete;
  CScopedOperationSettings& operator=(const CScopedOperationSettings&) = delete;

 private:
  IOperationSettings* m_previous;
};

class OpsTest : public MachineTest {
 protected:
  OpsTest() {
    RegisterOperationMessages();
    ResetAffineTransforms();
    g_AbortFlag = false;
    g_Running = 1;
    doc.tool = &mt;
  }
  ~OpsTest() override {
    g_Running = 0;
    ResetAffineTransforms();
  }

  // A mill at (0, 0, 50), a clear plane at 20, feeds set and the tool
  // loaded, with the set-up records dropped.
  void StartMill(int kind = TOOL_EndMill, double diameter = 10.0, double cutDepth = 30.0, double lead = 2.0,
                 double feed = 200.0) {
    StartOutput();
    mt.SetMachineType(MACHINE_MILL);
    CTool tool = MillTool(kind, diameter, "tool");
    tool.m_dCutDepth = cutDepth;
    tool.m_dLead = lead;
    mt.DefineTool(1, tool, 0, 0, 0, 0, 0);
    mt.SelectTool(1, 0, 0, FALSE);
    mt.SetSpindleAndFeed(1000.0, 0, 1000.0, 0, feed, feed / 2, 1, 0.0);
    mt.ptCurrent = mt.ptTurret[0] = C3dPoint(0, 0, 50);
    mt.SetClearPlane(20.0);
    DeleteClList(mt.clList);
    g_Running = 1;  // the machine's reset ended the run
  }

  std::vector<std::string> Keywords() const {
    std::vector<std::string> out;
    for (CCLdata* record : mt.clList) out.push_back(record->GetKeyword());
    return out;
  }
  int Count(const char* keyword) const {
    int n = 0;
    for (CCLdata* record : mt.clList) n += std::string(record->GetKeyword()) == keyword;
    return n;
  }

  OpsTestDocument doc;
};
