/*
 * Copies milling values into a preview tool and then rebuilds its outline from them, unless the
 * tool's drawing-present flag stops both.
 */
#include "tooling/PreviewTool.h"

#include "tooling/Tool.h"

void UpdatePreviewTool(CTool& preview, const MillingToolValues& values) {
  if (preview.m_nDrawingPresent) return;
  preview.m_dDiameter = values.dDiameter;
  preview.m_nKind = values.nType;
  preview.m_dLead = values.dLead;
  preview.m_crColour = values.crColour;
  preview.m_dLength = values.dLength;
  preview.m_dCutDepth = values.dCutDepth;
  preview.m_dRadius = values.dCorner;
  preview.RebuildDrawing(0);
}
