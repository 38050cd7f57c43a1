// The machining operations' document for tests: machining geometries, the
// pick state of an edit and the few defaults, over the NC test document;
// and the CL-list checker that every operation's output must pass.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "operations/OperationDocument.h"
#include "testing/NcTestDocument.h"
#include "toolpath/Geometry.h"
#include "toolpath/Span.h"

// Stands in for the operations' document by keeping its state in public members, which a test sets
// beforehand and reads afterwards. Geometries live in one owning list that lookup, removal and
// contour building share, while the pick and pending-operation accessors just pass values through.
// The separate checker walks a finished CL list once, carrying the last tool position and the
// current clearance level from record to record.
class OpsTestDocument : public NcTestDocument, public CNcOperationDocument {
 public:
  // Owns the geometries. Pointers handed out survive growth of the vector, because only the
  // unique_ptrs move, but dangle once their entry is removed.
  std::vector<std::unique_ptr<CGeometry>> geometries;
  DWORD pickWord = 0, secondPick = 0;
  int pickFilter = -1;
  CString pickedText;
  C3dPoint pickedPoint;
  CNC_Data* pending = nullptr;
  bool modified = false;
  double feedPlane = 2.0;
  // Not owned, and distinct from the inherited machine: GetMachineTool() returns null until a test
  // sets this.
  CMachineTool* tool = nullptr;
  bool centreLineProfile = false;
  std::vector<UINT> postedCommands;

  CGeometry* FindGeometry(const char* name, int mask) override {
    // One shared bit between type and mask is enough; among duplicate names the earliest added
    // wins.
    for (auto& g : geometries)
      if ((g->m_nType & mask) && g->m_strName.CompareNoCase(name) == 0) return g.get();
    return nullptr;
  }
  int GetGeometryCount() const override { return static_cast<int>(geometries.size()); }
  // The index must lie in 0 to GetGeometryCount() - 1; it is not checked here.
  CGeometry* GetGeometryAt(int i) override { return geometries[static_cast<size_t>(i)].get(); }
  void AddGeometry(CGeometry* g) override {
    // Takes ownership, so the caller must not delete the geometry.
    geometries.emplace_back(g);
    modified = true;
  }
  void RemoveGeometryByName(const char* name, int kinds) override {
    for (auto it = geometries.begin(); it != geometries.end(); ++it)
      if (((*it)->m_nType & kinds) && (*it)->m_strName.CompareNoCase(name) == 0) {
        // Erasing invalidates the iterator, hence the immediate return; a later duplicate stays,
        // and with no match modified keeps its value.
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
  bool HasCentreLineProfile() const override { return centreLineProfile; }
  void PostCommand(UINT command) override { postedCommands.push_back(command); }

  // A contour through the points (closed when the last equals the first).
  CGeometry& AddContour(const char* name, std::vector<C3dPoint> points, double surface = 0.0, double depth = 5.0) {
    auto g = std::make_unique<CGeometry>();
    g->m_strName = name;
    g->m_dWorkSurface = surface;
    g->m_dDepth = depth;
    // Writing i + 1 < size() keeps an empty list from wrapping the unsigned size; four points give
    // three spans, one point none.
    for (size_t i = 0; i + 1 < points.size(); ++i) g->AddSpan(CSpan(points[i], points[i + 1]));
    geometries.push_back(std::move(g));
    return *geometries.back();
  }
};

// Checks a CL list as a machinist would: no rapid that moves in X or Y
// below the CLDIST level in force. Returns the faults, one line each.
inline std::vector<std::string> CheckClList(const CCLdataList& list) {
  std::vector<std::string> faults;
  // Huge values mean "not set yet": rapids pass until a CLDIST arrives.
  double cldist = 1e32;
  C3dPoint last(0, 0, 1e32);
  for (CCLdata* record : list) {
    const std::string keyword = record->GetKeyword();
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
      const bool movesXY = std::abs(go->m_ptEnd.x - last.x) > 1e-6 || std::abs(go->m_ptEnd.y - last.y) > 1e-6;
      // Both ends count: with CLDIST 5, a rapid from (0,0,10) to (20,0,3) is a fault, but a
      // straight plunge to (0,0,3) is not.
      if (go->m_bRapid && movesXY && cldist < 1e31 && (go->m_ptEnd.z < cldist - 1e-6 || last.z < cldist - 1e-6))
        faults.push_back(CString::Formatted("rapid in X/Y below CLDIST to %g %g %g", go->m_ptEnd.x, go->m_ptEnd.y,
                                            go->m_ptEnd.z)
                             .str());
      // Feed moves update the position too, so a rapid leaving a cut is judged from its real start
      // height.
      last = go->m_ptEnd;
    }
    if (const auto* arc = dynamic_cast<const CCL_Gocirc*>(record)) last = arc->m_Arc.end;  // arcs move the tool too
    if (keyword == "CLDIST") {
      if (const auto* value = dynamic_cast<const CCL_Cldist*>(record)) cldist = value->m_dValue;
    }
  }
  return faults;
}
