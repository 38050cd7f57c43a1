// The drilling plug-ins' worker: free points (PointboreScatter), a grid
// (PointboreArray) and a pitch circle (PointboreRing), one row each. One
// run: the dialog, then the pattern (written by the dialog for free
// points, generated from the layout for the others), the tools of the
// enabled cycles, and per enabled cycle a tool selection and a canned cycle
// on the pattern (for the second counter bore a pocket at every point),
// followed by the move home.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "plugin/DrillCycles.h"
#include "plugin/DrillPages.h"
#include "plugin/Worker.h"

class CDialogItems;

namespace tessaly_plugin {


class COmbrixOleCannedCycleDriver : public CCommandPropertyDriver {
 public:
  enum : DISPID {
    kType = 1, kZplane = 2, kDepth = 3, kNpeck = 4, kDwell = 5, kReverse = 6, kTraverseAtInitialZ = 7,
    kStrName = 10, kReset = 11
  };
  static const std::span<const DriverMember> kMembers;
  using CCommandPropertyDriver::CCommandPropertyDriver;
};

class CCounterBorePocketDriver : public CCommandPropertyDriver {
 public:
  enum : DISPID {
    kdblWsurf = 1, kdblDepth = 2, kdblXYfinish = 3, kdblZfinish = 4, kdblSwathe = 5, knNpeck = 6, kbClimb = 7,
    kbUseCRC = 8, kstrContourName = 9, kdblRplane = 10, kSetCounterBore = 12
  };
  static const std::span<const DriverMember> kMembers;
  using CCommandPropertyDriver::CCommandPropertyDriver;
  void SetCounterBore(double x, double y, double diameter);
};

// The selection's coolant (position 8 of the tool selection).
inline constexpr DISPID kSelectToolCoolant = COmbrixOleSelectToolDriver::kCoolant;

// The canned cycle a cycle of the kind routes with the word's options.
const char* CannedCycleType(DrillCycleKind kind, int flags);
// The passes of the counter-bore pocket: one more than the whole cut
// depths in the depth, one when the cut depth is not above zero.
short CounterBorePasses(double depth, double cutDepth);

class CDrillWorker : public CWorkerClass {
 public:
  CDrillWorker(DrillLayout layout, int callKind, int storedVersion);

  int RouteCommands() override;
  int GeneratePattern();
  int DefineTools();
  int RouteCycles();
  void RouteCounterBore(int cycle);

  // The pattern names of the document (host order) into a combo.
  void FillPatternNames(CDialogItems& items, int comboId);
  // The points of a pattern; false when there is no such pattern.
  bool PatternPoints(const char* name, std::vector<HolePoint>& out);
  // Hands the points, relative to the origin, to the host as a pattern:
  // the host's answer (0 made).
  short CreatePattern(const std::vector<HolePoint>& points, double originX, double originY, const char* name);

  const DrillPluginRow& Row() const { return m_row; }

  CString m_strPattern;
  double m_dblWorkSurface = 0, m_dblFeedPlane = 0, m_dblTotalDepth = 0;
  std::vector<DrillCycleData> m_cycles;
  DrillLayoutValues m_layout;
  double m_dblCounterBore = 0;
  double m_dblReserved[4] = {0, 0, 0, 0};
  int m_nReserved = 0;

 protected:
  int DriverCount() const override { return m_row.layout == DrillLayout::Points ? 9 : 8; }
  std::vector<ParamRow> Parameters() override;
  void SetDefaults() override;
  int RunDialog() override;

 private:
  int CycleIndex(DrillCycleKind kind) const;
  const DrillPluginRow& m_row;
  // A free-points parameter set of the first version is being read.
  bool m_bVersionOneRead = false;
};

}  // namespace tessaly_plugin
