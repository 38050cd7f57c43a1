// CDefinedTool: one entry of the machine tool's defined tools -- a tool
// number with its tool, the set-tool values written into the SETOOL record
// at a tool change, the turret and the approach code. The machine tool owns
// its entries and deletes them through CObject. Not archived itself.
#pragma once

#include "core/CObject.h"
#include "core/Types.h"
#include "tooling/Tool.h"

class CDefinedTool : public CObject {
  DECLARE_DYNCREATE(CDefinedTool)

 public:
  CTool m_Tool;
  double m_dSetX = 0.0;
  double m_dSetY = 0.0;
  double m_dSetZ = 0.0;
  int m_nToolNumber = 0;  // 1..1024
  int m_nTurret = 0;      // 0 on milling machines
  int m_nApproach = APPROACH_NONE;

  // An empty entry: the tool reset, every value 0.
  CDefinedTool();
  CDefinedTool(int toolNumber, const CTool& tool, double x, double y, double z, int approach, int turret);
  ~CDefinedTool() override = default;

  // Turning tool: the X and Z signs of the approach code ((0, 0) for codes
  // outside 2..9); milling tool: 1 and 1.
  void GetApproachSigns(int& xSign, int& zSign) const;
  void GetOffsets(double& z, double& x) const { m_Tool.GetOffsets(z, x); }
  void GetAngles(double& primary, double& included) const { m_Tool.GetAngles(primary, included); }
  // Approach 2, 3 or 4.
  BOOL IsFrontApproach() const;
  // Approach 2, 3, 7 or 8.
  BOOL IsFrontOrRearApproach() const;

  // Names the machine tool's code uses.
  BOOL IsApproachFront() const { return IsFrontApproach(); }
  BOOL GetApproachFlag() const { return IsFrontOrRearApproach(); }
};
