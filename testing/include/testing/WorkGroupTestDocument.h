// A machining document with work groups for the work-group dialogs'
// tests: the groups owned in a list that may hold null entries, as the CAM
// document's may, and member geometries with their datums.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "model/WorkGroup.h"
#include "testing/OperationTestDocument.h"

class WorkGroupTestDocument : public OpsTestDocument {
 public:
  std::vector<std::unique_ptr<CWorkGroup>> groups;

  CWorkGroup& AddGroup(int id, const char* name, C3dPoint origin = C3dPoint()) {
    groups.push_back(std::make_unique<CWorkGroup>(id, name, origin));
    return *groups.back();
  }
  // A contour from (0, 0) to (10, 0) in the group with that datum.
  CGeometry& AddMember(const char* name, int group, C3dPoint datum = C3dPoint()) {
    CGeometry& g = AddContour(name, {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)});
    g.m_nFixtureOffset = group;
    g.m_ptDatum = datum;
    return g;
  }

  int GetWorkGroupCount() const override { return static_cast<int>(groups.size()); }
  const CNcWorkGroup* FindWorkGroup(int number) override {
    for (auto& g : groups)
      if (g && g->nNumber == number) return g.get();
    return nullptr;
  }
  void PurgeWorkGroupList() override { std::erase(groups, nullptr); }
  CWorkGroup* GetWorkGroupAt(int index) override {
    return index >= 0 && index < GetWorkGroupCount() ? groups[static_cast<size_t>(index)].get() : nullptr;
  }
  CWorkGroup* FindWorkGroupNamed(const char* name) override {
    for (auto& g : groups)
      if (g && g->strName.CompareNoCase(name) == 0) return g.get();
    return nullptr;
  }
  void AppendWorkGroup(CWorkGroup* group) override {
    groups.emplace_back(group);
    modified = true;
  }
  void RemoveWorkGroup(CWorkGroup* group) override {
    std::erase_if(groups, [group](const auto& g) { return g.get() == group; });
    modified = true;
  }
};
