/*
 * Fetches the point last picked for an operation's dialog, and finds the document of a run through
 * its view or, failing that, the current machine.
 */
#include "OperationHelpers.h"

#include "model/NcEditor.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/engine/WireProgramDocument.h"

namespace wedm {

bool GetPickedPoint(IWireProgramDocument* doc, bool pointOnly, C3dPoint& point) {
  CNcPickSource* pick = GetNcPickSource(doc);
  if (!pick) return false;
  const DWORD state = pick->GetPickState();
  if (state == 0 || pick->GetPickText().IsEmpty()) return false;
  // The upper 16 bits must be 1: 0x00010002 passes, 0x00020001 does not.
  if (pointOnly && (state >> 16) != 1) return false;
  point = pick->GetPickPoint();
  return true;
}

IWireProgramDocument* RunDocument(IWireDisplay* view) {
  if (view && view->GetDocument()) return view->GetDocument();
  return GetCurrentMachine()->m_pDocument;
}

}  // namespace wedm
