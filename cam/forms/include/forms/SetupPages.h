// The machine set-up sheet ("Konfiguracja maszyny"): machine type and
// units, the tool change of a milling machine or the turrets of a lathe,
// the program identifier, the NC origin with the fixture alignment, the
// extra NC blocks and the vector tolerance. The pages hold copies in one
// fields struct; the document's set-up command fills it and writes it back.
#pragma once

#include <functional>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "model/NcEditor.h"
#include "quadrel/C3dPoint.h"

enum : UINT {
  IDD_SETUP_MACHINE = 305,   // "Rodzaj obrabiarki"
  IDD_SETUP_TOOLCHANGE = 306,
  IDD_SETUP_TURRETS = 307,
  IDD_SETUP_PROGRAM = 309,   // "Identyfikator Programu"
  IDD_SETUP_ORIGIN = 310,    // "Początek"
  IDD_SETUP_EXTRA = 311,     // "Informacje dodatkowe"
  IDD_SETUP_TOLERANCE = 313, // "Tolerancja wektora"

  IDS_SETUP_SHEET = 34004,          // "Konfiguracja maszyny"
  IDS_SETUP_MILL_TURN_ONLY = 33490, // "Przepraszamy, ta wersja Tessaly obsługuje tylko ..."
  IDS_SETUP_Z_POSITIVE = 33645,     // "The Toolchange Z value, Safe position Z value, ..."
  IDS_SETUP_FEED_PLANE = 33655,     // "The feed change plane must be greater than zero"
  IDS_SETUP_TOOLCHANGE_Z = 34463,   // "The Tool change Z position should normally be greater ..."

  kSetupOriginPick = 0x40002,       // the start point picked on screen
};

// The recorded indexes of the pages, in the order they are added.
enum : int {
  kSetupPageMachine = 0,
  kSetupPageProgram = 1,
  kSetupPageToolChange = 2,
  kSetupPageTurrets = 3,
  kSetupPageOrigin = 4,
  kSetupPageExtra = 5,
  kSetupPageTolerance = 6,
};

struct CSetupSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_SETUP_MACHINE;
  static constexpr UINT kPages[] = {IDD_SETUP_MACHINE, IDD_SETUP_PROGRAM, IDD_SETUP_TOOLCHANGE, IDD_SETUP_TURRETS,
                                    IDD_SETUP_ORIGIN,  IDD_SETUP_EXTRA,   IDD_SETUP_TOLERANCE};
  CSetupSheetFields() : CNcDialogFields(kDialogId) {}

  // The sheet's machine type (1 milling, 2 turning) and whether the milling
  // tool-change page is in the sheet (else the turrets page is).
  int nMachineType = 1;
  int bMillingShown = 1;
  // The page the sheet opens on (a recorded index).
  int nStartPage = kSetupPageMachine;

  // Machine type page.
  int nUnits = 0;  // 0 mm, 1 inch, 2 user units (neither radio checked)
  int nMillingPage = kSetupPageToolChange;
  int nTurningPage = kSetupPageTurrets;
  int nRadiusProgramming = 1;
  CString strTailstockDrawing;
  // The "*.dra" names of the tailstock drawings folder.
  std::vector<CString> tailstockDrawings;
  // Called at once when a units radio or a radius radio is clicked.
  std::function<void(int units)> onUnits;
  std::function<void(int radius)> onRadiusProgramming;

  // Tool change: both machines.
  int bStopSpindle = 0;
  int bCoolantOff = 0;
  // Milling.
  int bRetractBefore = 0;
  int bLowerAfter = 0;
  int bIgnoreXY = 0;
  C3dPoint toolChange;
  C3dPoint safe;
  double dRetractPlane = 0.0;
  double dFeedPlane = 0.0;
  int bZEdited = 0;
  // The "Defaults"/"NegativeZplane" setting.
  int bNegativeZplane = 0;
  // Turning.
  double dRetractDistance = 0.0;
  double dRearZ = 0.0;
  double dFrontZ = 0.0;
  double dFrontX = 0.0;
  double dRearX = 0.0;
  double dMaxSpindle = 0.0;

  // Program identifier.
  CString strPartId;
  UINT nProgramNumber = 0;

  // Origin.
  C3dPoint start;
  int nWorkOffset = 0;
  int bAlign = 0;
  int bRotate = 0;
  double dAngle = 0.0;
  int bTranslate = 0;
  double dTranslateX = 0.0;
  double dTranslateY = 0.0;

  // Extra NC blocks.
  CString strExtraBlocks;

  // Vector tolerance.
  double dVectorTolerance = 0.0;
};

// The question about a lathe profile that crosses the axis (dialog 210,
// the profile's name in its caption): 0 leave it, 1 keep the upper half,
// 2 the lower half, 3 both halves, 4 move it onto the axis. The caller
// preselects the answer; a cancelled question counts as 0.
struct CProfileInfoDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 210;
  CProfileInfoDlgFields() : CNcDialogFields(kDialogId) {}
  CString strProfileName;
  int nChoice = 0;
};

// Registers the templates, forms, sheet and texts; once per process.
void RegisterSetupForms();
