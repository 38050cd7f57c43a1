// CGearsApp: the gear designer's application object without its windows --
// the settings it keeps (profile "Involute", some values shared with the
// suite under "Common" and one of the CAD program under "CAD") and the
// version text. The windowed program derives its own start-up from it.
#pragma once

#include "core/WinApp.h"

namespace zovor {

class CGearsApp : public CWinApp {
 public:
  CGearsApp();

  // "Folders" "Drawings": the saves and the export start there.
  CString GetDrawingsFolder() const;
  BOOL SetDrawingsFolder(const char* folder);
  // The default of the drawings folder: "Corvane DRAFTMILL/Drawings" in the
  // personal folder when it exists, else the personal folder.
  static CString DefaultDrawingsFolder();
  // "Defaults" "Units": 1 millimetres, 2 inches; by default from the
  // locale's measurement system.
  int GetUnits() const;
  // "Defaults" "Use Radius" (0) and "Use Velder Line types" (1).
  bool GetUseRadius() const;
  BOOL SetUseRadius(bool radius);
  bool GetUseVelderLineTypes() const;
  BOOL SetUseVelderLineTypes(bool use);
  // The CAD program's "Folders" "Scripts".
  CString GetVelderScriptsFolder();
  // "Rulers" "Geometry Thickness" in pixels: below 0 reads 0, above 12
  // reads 1, a text that is no number 0.
  int GetGeometryThickness() const;
  // The shared "Common" "Rulers" values.
  bool GetRulerVisible();
  BOOL SetRulerVisible(bool visible);

  // The program's version, the part of "14,0,1000,0" before the first comma.
  static CString GetVersionText();
};

// The process's application object when it is a CGearsApp, else null.
CGearsApp* GearsApp();

}  // namespace zovor
