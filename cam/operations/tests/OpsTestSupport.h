// Shared fixture of the machining operation tests: a document with
// machining geometries and pick state, a milling machine with an end mill,
// and the CL-list checker that every operation's output must pass.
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
#include "testing/NcTestDocument.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"
#include "toolpath/Span.h"

class OpsTestDocument : public NcTestDocument, public CNcOperationDocument {
 public:
  std::vector<std::unique_ptr<CGeometry>> geometries;
  DWORD pickWord = 0, secondPick = 0;
  int pickFilter = -1;
  CString pickedText;
  C3dPoint pickedPoint;
  CNC_Data* pending = nullptr;
  bool modified = false;
  double feedPlane = 2.0;
  CMachineTool* tool = nullptr;

  CGeometry* FindGeometry(const char* name, int mask) override {
    for (auto& g : geometries)
      if ((g->m_nType & mask) && g->m_strName.CompareNoCase(name) == 0) return g.get();
    return nullptr;
  }
  int GetGeometryCount() const override { return static_cast<int>(geometries.size()); }
  CGeometry* GetGeometryAt(int i) override { return geometries[static_cast<size_t>(i)].get(); }
  void AddGeometry(CGeometry* g) override {
    geometries.emplace_back(g);
    modified = true;
  }
  void RemoveGeometryByName(const char* name, int kinds) override {
    for (auto it = geometries.begin(); it != geometries.end(); ++it)
      if (((*it)->m_nType & kinds) && (*it)->m_strName.CompareNoCase(name) == 0) {
        geometries.erase(it);
        modified = true;
        return;
      }
  }
  DWORD GetPickWord() const override { return pickWord; }
  void SetPickWord(DWORD w) override { pickWord = w; }
  DWORD GetSecondPickWord() const override { return secondPick; }
  void SetSecondPickWord(DWORD w) override { secondPick = w; }
  int GetPickFilter() const override { return pickFilter; }
  void SetPickFilter(int f) override { pickFilter = f; }
  CString GetPickedText() const override { return pickedText; }
  C3dPoint GetPickedPoint() const override { return pickedPoint; }
  void SetPickGeometry(const char*, int) override {}
  CNC_Data* GetPendingOperation() const override { return pending; }
  void SetPendingOperation(CNC_Data* op) override { pending = op; }
  int GetOperationIndex(const CNC_Data*) const override { return -1; }
  double GetDefaultFeedPlane() const override { return feedPlane; }
  CMachineTool* GetMachineTool() override { return tool; }
  void SetModifiedFlag(bool m) override { modified = m; }

  // A contour through the points (closed when the last equals the first).
  CGeometry& AddContour(const char* name, std::vector<C3dPoint> points, double surface = 0.0, double depth = 5.0) {
    auto g = std::make_unique<CGeometry>();
    g->m_strName = name;
    g->m_dWorkSurface = surface;
    g->m_dDepth = depth;
    for (size_t i = 0; i + 1 < points.size(); ++i) g->AddSpan(CSpan(points[i], points[i + 1]));
    geometries.push_back(std::move(g));
    return *geometries.back();
  }
};

// Checks a CL list as a machinist would: no rapid that moves in X or Y
// below the CLDIST level in force. Returns the faults, one line each.
inline std::vector<std::string> CheckClList(const CCLdataList& list) {
  std::vector<std::string> faults;
  double cldist = 1e32;
  C3dPoint last(0, 0, 1e32);
  for (CCLdata* record : list) {
    const std::string keyword = record->GetKeyword();
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
      const bool movesXY = std::abs(go->m_ptEnd.x - last.x) > 1e-6 || std::abs(go->m_ptEnd.y - last.y) > 1e-6;
      if (go->m_bRapid && movesXY && cldist < 1e31 && (go->m_ptEnd.z < cldist - 1e-6 || last.z < cldist - 1e-6))
        faults.push_back(CString::Formatted("rapid in X/Y below CLDIST to %g %g %g", go->m_ptEnd.x, go->m_ptEnd.y,
                                            go->m_ptEnd.z)
                             .str());
      last = go->m_ptEnd;
    }
    if (keyword == "CLDIST") {
      if (const auto* value = dynamic_cast<const CCL_Cldist*>(record)) cldist = value->m_dValue;
    }
  }
  return faults;
}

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
