// The new-gear wizard: page 1 chooses the units and which two pitch values
// define the gear, page 2 takes the basic construction. The sheet carries
// the values both pages share; the caller fills them, runs the sheet and
// reads them after Finish (DoModal answers ID_WIZFINISH).
#pragma once

#include "gearsdoc/GearsShell.h"
#include "gui/PropertySheet.h"

namespace zovor {

enum : UINT { IDD_GEAR_WIZARD_METHOD = 147, IDD_GEAR_WIZARD_DESIGN = 148 };

class CGearsPropertySheet;

class CToothDesignPage1 : public CPropertyPage {
 public:
  enum : int { IDC_MM = 1015, IDC_INCH = 1016 };
  explicit CToothDesignPage1(CGearsPropertySheet& sheet);

  BOOL OnSetActive() override;

 private:
  CGearsPropertySheet& m_Sheet;
};

class CToothDesignPage2 : public CPropertyPage {
 public:
  enum : int {
    IDC_PRESSURE_ANGLE = 1002,
    IDC_MODULE = 1003,
    IDC_TEETH = 1004,
    IDC_DIAMETRAL_PITCH = 1005,
    IDC_PITCH_DIAMETER = 1006,
    IDC_CIRCULAR_PITCH = 1007,
    IDC_GEAR = 1011,
    IDC_RACK = 1012,
    IDC_INTERNAL = 1013,
    IDC_EXTERNAL = 1014,
    IDC_TOOTH = 1015,
    IDC_GAP = 1016,
  };
  explicit CToothDesignPage2(CGearsPropertySheet& sheet);

  // The page's own copies of the six numbers.
  double m_PressureAngle = 0.0;
  double m_Module = 0.0;
  double m_DiametralPitch = 0.0;
  double m_CircularPitch = 0.0;
  double m_PitchDiameter = 0.0;
  int m_Teeth = 0;

  BOOL OnSetActive() override;
  // Reads the page once more; a refused value keeps the wizard open.
  BOOL OnWizardFinish() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void OnLeaveNumber();
  void ShowFlags();

  CGearsPropertySheet& m_Sheet;
  bool m_bLeaving = false;
};

// "Gear Design": the wizard with its two pages and the values they share.
class CGearsPropertySheet : public CPropertySheet {
 public:
  explicit CGearsPropertySheet(CWnd* pParent = nullptr);

  GearWizardValues m_Values;
  CToothDesignPage1 m_Page1;
  CToothDesignPage2 m_Page2;
};

// The radio button of page 1 for a pitch-relation code; 0 for the
// circular-pitch codes, which have none.
int MethodRadioForCode(int code);

}  // namespace zovor
