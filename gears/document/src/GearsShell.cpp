/*
 * Gives the document one place to ask for settings and to show messages. The default shell passes
 * each setting on to the application object and falls back to a fixed value where there is none,
 * so the document also works without a running application. GearsShell() returns the shell in
 * force, and SetGearsShell replaces it for the whole process.
 */
#include "gearsdoc/GearsShell.h"

#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "gearsdoc/GearsApp.h"
#include "GearsText.h"

namespace zovor {

void CGearsShell::ShowError(UINT id, const char* insert) { ShowErrorMessage(id, insert); }

int CGearsShell::DefaultUnits() const {
  const CGearsApp* app = GearsApp();
  return app ? app->GetUnits() : 1;
}

CString CGearsShell::DrawingFolder() const {
  const CGearsApp* app = GearsApp();
  return app ? app->GetDrawingsFolder() : CString();
}

void CGearsShell::SetDrawingFolder(const char* folder) {
  // Without an application object the new folder is dropped, and DrawingFolder goes on returning
  // an empty string.
  if (CGearsApp* app = GearsApp()) app->SetDrawingsFolder(folder);
}

int CGearsShell::GeometryThickness() const {
  const CGearsApp* app = GearsApp();
  return app ? app->GetGeometryThickness() : 2;
}

bool CGearsShell::UseVelderLineTypes() const {
  const CGearsApp* app = GearsApp();
  return app ? app->GetUseVelderLineTypes() : true;
}

bool CGearsShell::UseRadius() const {
  const CGearsApp* app = GearsApp();
  return app ? app->GetUseRadius() : false;
}

void CGearsShell::SetUseRadius(bool radius) {
  if (CGearsApp* app = GearsApp()) app->SetUseRadius(radius);
}

void CGearsShell::SetUseVelderLineTypes(bool use) {
  if (CGearsApp* app = GearsApp()) app->SetUseVelderLineTypes(use);
}

CString CGearsShell::ScriptsFolder() const {
  CGearsApp* app = GearsApp();
  return app ? app->GetVelderScriptsFolder() : CString();
}

CString CGearsShell::VersionText() const { return CGearsApp::GetVersionText(); }

void CGearsShell::ShowInfo(const char* text) {
  if (text && *text) AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

namespace {
CGearsShell g_DefaultShell;
// Not owned: whoever installs a shell must keep it alive until another is set. It never becomes
// null, so GearsShell() can return a reference.
CGearsShell* g_pShell = &g_DefaultShell;
}  // namespace

CGearsShell& GearsShell() { return *g_pShell; }

void SetGearsShell(CGearsShell* shell) { g_pShell = shell ? shell : &g_DefaultShell; }

CString LongDateTime(std::time_t when) {
  // Fixed English names, indexed by tm_wday and tm_mon, which both count from 0 with Sunday and
  // January first.
  static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  std::tm t{};
  localtime_r(&when, &t);
  return CString::Formatted("%s, %s %02d, %d %02d:%02d:%02d", days[t.tm_wday], months[t.tm_mon], t.tm_mday,
                            t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}

CString FileNamePart(const CString& path) {
  CString name = path;
  const int slash = name.ReverseFind('/');
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  // A dot in first place is part of the name, so ".gear" stays whole, while "a/b.c.txt" becomes
  // "b.c".
  if (dot > 0) name = name.Left(dot);
  return name;
}

void ShowInfoText(const char* text) {
  if (text && *text) GearsShell().ShowInfo(text);
}

}  // namespace zovor
