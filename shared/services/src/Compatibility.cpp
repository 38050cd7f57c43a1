#include "services/Compatibility.h"

#include <cerrno>
#include <system_error>

#include "core/Folders.h"
#include "core/MessageService.h"
#include "services/Corvane32.h"

const char* const CCompatability::kPrograms[kProgramCount] = {
    "Velder.exe", "Ombrix.exe", "Harnel.exe", "Linvar.exe",     "Rellic.exe",
    "Tallowin.exe", "Zovor.exe", "Formwright.exe", "Barmend.exe", "Glyphery.exe"};

const char* const CCompatability::kOptionalPrograms[kOptionalProgramCount] = {
    "Simulator\\Kestrova.exe", "Vorn3D\\Vorn3D.exe", "Quernis\\Corvane Quernis.exe"};

namespace {

// The folder that holds path.
CString ParentFolder(const CString& path) {
  const int slash = path.ReverseFind('/');
  if (slash < 0) return {};
  return slash == 0 ? CString("/") : path.Left(slash);
}

int LastError() { return errno != 0 ? errno : EIO; }

}  // namespace

int CCompatability::GetOSversion() {
  // No older system to tell apart here: the switch always applies.
  return 10;
}

CString CCompatability::ProgramPath(int index) {
  if (index < 0 || index >= kProgramCount) return {};
  return folders::ProgramFile(kPrograms[index]);
}

void CCompatability::Win10(BOOL set, int osVersion) {
  const BOOL newer = osVersion > 2 ? TRUE : FALSE;
  if (set)
    SetAppCompatFlags(newer);
  else
    DeleteRegistryAppCompatFlags(newer);
}

void CCompatability::SetAppCompatFlags(BOOL doIt) {
  if (!doIt) return;
  CreateLayersKey(SettingsRoot::CurrentUser);
  for (int i = 0; i < kProgramCount; ++i) SetRunAsAdmin(SettingsRoot::CurrentUser, ProgramPath(i));
  for (int i = 0; i < kOptionalProgramCount; ++i) {
    CString path;
    if (GetOptionalProgram(i, path) > 0) SetRunAsAdmin(SettingsRoot::CurrentUser, path);
  }
}

void CCompatability::DeleteRegistryAppCompatFlags(BOOL doIt) {
  if (!doIt) return;
  for (SettingsRoot root : {SettingsRoot::CurrentUser, SettingsRoot::LocalMachine}) {
    for (int i = 0; i < kProgramCount; ++i) DeleteLayerValue(root, ProgramPath(i));
    for (int i = 0; i < kOptionalProgramCount; ++i) {
      CString path;
      if (GetOptionalProgram(i, path) > 0) DeleteLayerValue(root, path);
    }
  }
}

BOOL CCompatability::CreateLayersKey(SettingsRoot root) {
  CSettingsStore store(root);
  if (store.KeyExists(kLayersKey)) return TRUE;
  errno = 0;
  if (store.CreateKey(kLayersKey)) return TRUE;
  ReportError(LastError());
  return FALSE;
}

BOOL CCompatability::SetRunAsAdmin(SettingsRoot root, const char* path) {
  CSettingsStore store(root);
  errno = 0;
  if (store.SetString(kLayersKey, path, kRunAsAdmin)) return TRUE;
  ReportError(LastError());
  return FALSE;
}

void CCompatability::DeleteLayerValue(SettingsRoot root, const char* path) {
  CSettingsStore store(root);
  CString value;
  // Only a value that holds data is removed; failures stay silent.
  if (store.GetString(kLayersKey, path, value) && !value.IsEmpty()) store.DeleteValue(kLayersKey, path);
}

int CCompatability::GetOptionalProgram(int index, CString& path) {
  path.Empty();
  if (index < 0 || index >= kOptionalProgramCount) return 0;
  const CString top = ParentFolder(ParentFolder(ParentFolder(folders::ProgramFile("Ombrix.exe"))));
  const CString candidate = folders::ResolvePath(folders::JoinPath(top, folders::ToNativePath(kOptionalPrograms[index])).str());
  if (folders::PathKind(candidate) != 3) return 0;
  path = candidate;
  return path.GetLength();
}

void CCompatability::ReportError(int code) {
  if (code == 0) return;
  MessageBoxRequest request;
  request.text = CString(std::generic_category().message(code));
  request.style = MB_OK | MB_ICONINFORMATION;
  ShowMessageBox(request);
}
