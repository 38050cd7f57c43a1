/*
 * Couples a tool with its number, turret, set position and approach code, and answers questions
 * about the approach side; the signs of a turning tool are left to CTool's approach table.
 */
#include "tooling/DefinedTool.h"

IMPLEMENT_DYNCREATE(CDefinedTool, CObject)

CDefinedTool::CDefinedTool() { m_Tool.Reset(); }

CDefinedTool::CDefinedTool(int toolNumber, const CTool& tool, double x, double y, double z, int approach,
                           int turret)
    : m_Tool(tool),
      m_dSetX(x),
      m_dSetY(y),
      m_dSetZ(z),
      m_nToolNumber(toolNumber),
      m_nTurret(turret),
      m_nApproach(approach) {}

// A tool that does not turn gets 1, 1 whatever its approach, while a turning tool with an unlisted
// approach gets 0, 0.
void CDefinedTool::GetApproachSigns(int& xSign, int& zSign) const {
  if (!m_Tool.IsTurning()) {
    xSign = zSign = 1;
    return;
  }
  CTool::GetApproachSigns(m_nApproach, xSign, zSign);
}

BOOL CDefinedTool::IsFrontApproach() const {
  return m_nApproach == APPROACH_FRONT_RIGHT || m_nApproach == APPROACH_FRONT ||
         m_nApproach == APPROACH_FRONT_LEFT;
}

BOOL CDefinedTool::IsFrontOrRearApproach() const {
  return m_nApproach == APPROACH_FRONT_RIGHT || m_nApproach == APPROACH_FRONT || m_nApproach == APPROACH_REAR ||
         m_nApproach == APPROACH_REAR_RIGHT;
}
