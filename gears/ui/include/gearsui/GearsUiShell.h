// CGearsUiShell: the gear document's shell with windows -- each of the
// design commands' questions runs its dialog, the new-gear wizard its
// sheet and the properties command its dialog; everything else is the
// default shell's.
#pragma once

#include "gearsdoc/GearsShell.h"

class CWnd;

namespace zovor {

class CGearsUiShell : public CGearsShell {
 public:
  explicit CGearsUiShell(CWnd* pParent = nullptr) : m_pParent(pParent) {}

  bool AskValue(GearValueRequest& request) override;
  bool AskPair(GearPairRequest& request) override;
  bool AskSpan(GearSpanRequest& request) override;
  bool AskArcSegments(int& segments) override;
  bool AskFirstAngle(double& degrees) override;
  bool AskUnits(int& units) override;
  bool RunNewGearWizard(GearWizardValues& values) override;
  bool EditProperties(GearProperties& properties) override;

 private:
  CWnd* m_pParent;
};

}  // namespace zovor
