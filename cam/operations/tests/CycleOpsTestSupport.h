// Helpers of the cycle operation tests (drilling, face milling): hole
// patterns in the test document and the records of a run by class.
#pragma once

#include <memory>
#include <vector>

#include "OpsTestSupport.h"
#include "model/ClCycle.h"

// A hole pattern (kind 8 unless told) with one point per hole.
inline CGeometry& AddHoles(OpsTestDocument& doc, const char* name, std::vector<C3dPoint> holes, int group = 0,
                           int kind = CGeometry::kGrid) {
  auto g = std::make_unique<CGeometry>();
  g->m_strName = name;
  g->m_nType = kind;
  g->m_nGroup = group;
  for (const C3dPoint& p : holes) g->AddTail(new C3dPoint(p));
  doc.geometries.push_back(std::move(g));
  return *doc.geometries.back();
}

class CycleOpsTest : public OpsTest {
 protected:
  template <class R>
  std::vector<const R*> Records() const {
    std::vector<const R*> out;
    for (CCLdata* record : mt.clList)
      if (const auto* r = dynamic_cast<const R*>(record)) out.push_back(r);
    return out;
  }
  // The records of a class in order, those of the cycles' expansions
  // included.
  template <class R>
  std::vector<const R*> AllRecords() const {
    std::vector<const R*> out;
    AddRecords(mt.clList, out);
    return out;
  }
  template <class R>
  static void AddRecords(const CCLdataList& list, std::vector<const R*>& out) {
    for (CCLdata* record : list) {
      if (const auto* r = dynamic_cast<const R*>(record)) out.push_back(r);
      if (const auto* owner = dynamic_cast<const CClExpansionOwner*>(record)) AddRecords(owner->m_listExpansion, out);
    }
  }
  // The feed moves in order, those of the cycles' expansions included.
  std::vector<C3dPoint> FeedMoves() const {
    std::vector<C3dPoint> out;
    AddFeedMoves(mt.clList, out);
    return out;
  }
  static void AddFeedMoves(const CCLdataList& list, std::vector<C3dPoint>& out) {
    for (CCLdata* record : list) {
      if (const auto* go = dynamic_cast<const CCL_Goto*>(record); go && !go->m_bRapid) out.push_back(go->m_ptEnd);
      if (const auto* owner = dynamic_cast<const CClExpansionOwner*>(record)) AddFeedMoves(owner->m_listExpansion, out);
    }
  }
};
