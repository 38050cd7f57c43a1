/*
 * Reads and writes the application's settings for folders, units, radius display, line types and
 * rulers. The getters pass a default for an entry that is absent, and some also force a stored
 * value into its valid range. Entries kept under another profile, CAD or Common, are reached
 * through a CProfileSwitch object that lives for the length of the call. A getter and its setter
 * must use the same profile, or they would not see each other's value.
 */
#include "gearsdoc/GearsApp.h"

#include "cadmodel/VelderSettings.h"
#include "core/Folders.h"

namespace zovor {

namespace {
constexpr const char* kDraftmill = "Corvane DRAFTMILL";
}  // namespace


// Gives null when there is no application object or it is of another class.
CGearsApp* GearsApp() { return dynamic_cast<CGearsApp*>(AfxGetApp()); }

CString CGearsApp::DefaultDrawingsFolder() {
  const CString documents = folders::PersonalFolder();
  const CString drawings = folders::JoinPath(folders::JoinPath(documents.GetString(), kDraftmill).GetString(), "Drawings");
  // The Drawings subfolder is offered only if it is found; otherwise the personal folder itself is
  // the default.
  return folders::PathKind(drawings.GetString()) == 2 ? drawings : documents;
}

CString CGearsApp::GetDrawingsFolder() const {
  return GetProfileString("Folders", "Drawings", DefaultDrawingsFolder().GetString());
}

BOOL CGearsApp::SetDrawingsFolder(const char* folder) { return WriteProfileString("Folders", "Drawings", folder); }

int CGearsApp::GetUnits() const {
  // On a first start the locale decides between 1 for metric and 2 for inches. A stored number
  // other than 2 counts as metric.
  const int units = static_cast<int>(GetProfileInt("Defaults", "Units", CVelderSettings::LocaleIsMetric() ? 1 : 2));
  return units == 2 ? 2 : 1;
}

bool CGearsApp::GetUseRadius() const { return GetProfileInt("Defaults", "Use Radius", 0) != 0; }
BOOL CGearsApp::SetUseRadius(bool radius) { return WriteProfileInt("Defaults", "Use Radius", radius ? 1 : 0); }
bool CGearsApp::GetUseVelderLineTypes() const { return GetProfileInt("Defaults", "Use Velder Line types", 1) != 0; }
BOOL CGearsApp::SetUseVelderLineTypes(bool use) {
  return WriteProfileInt("Defaults", "Use Velder Line types", use ? 1 : 0);
}

CString CGearsApp::GetVelderScriptsFolder() {
  const CString documents = folders::PersonalFolder();
  const CString fallback = folders::JoinPath(
      folders::JoinPath(folders::JoinPath(documents.GetString(), kDraftmill).GetString(), "Scripts").GetString(),
      "Velder");
  // The named object stays alive until the function returns, so the read below happens under the
  // CAD profile.
  CProfileSwitch cad(Profile(), "CAD");
  return GetProfileString("Folders", "Scripts", fallback.GetString());
}

int CGearsApp::GetGeometryThickness() const {
  int thickness = textnum::ToInt(GetProfileString("Rulers", "Geometry Thickness", "2").GetString());
  // The entry is kept as text. Negative values become 0, but values above 12 fall back to 1 rather
  // than to 12.
  if (thickness < 0) thickness = 0;
  if (thickness > 12) thickness = 1;
  return thickness;
}

bool CGearsApp::GetRulerVisible() {
  CProfileSwitch common(Profile(), "Common");
  return GetProfileInt("Rulers", "Ruler Visible", 1) != 0;
}

BOOL CGearsApp::SetRulerVisible(bool visible) {
  CProfileSwitch common(Profile(), "Common");
  return WriteProfileInt("Rulers", "Ruler Visible", visible ? 1 : 0);
}

CString CGearsApp::GetVersionText() {
  // Worked out once and then reused; the part before the first comma is taken, so the result is
  // "14".
  static const CString text = [] {
    CString version = "14,0,1000,0";
    const int comma = version.Find(',');
    return comma >= 0 ? version.Left(comma) : version;
  }();
  return text;
}

}  // namespace zovor
