// Compatibility marks of the suite's programs: the "~RUNASADMIN" layer
// value named by each program's full path under the compatibility-layers
// key. Here the values go into the settings store, where they change
// nothing about how a program runs; nothing is ever elevated.
#pragma once

#include "core/CString.h"
#include "core/Settings.h"
#include "core/Types.h"

class CCompatability {
 public:
  static constexpr const char* kLayersKey =
      "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
  static constexpr const char* kRunAsAdmin = "~RUNASADMIN";
  static constexpr int kProgramCount = 10;
  static constexpr int kOptionalProgramCount = 3;
  // The programs, as file names in the programs folder, in order.
  static const char* const kPrograms[kProgramCount];
  // Further programs, relative to the folder three levels above the CAM
  // program's file, taken only when present.
  static const char* const kOptionalPrograms[kOptionalProgramCount];

  // The system's version number as the compatibility switch reads it; the
  // marks apply to versions above 2.
  static int GetOSversion();

  // Sets (set TRUE) or removes the marks when osVersion is above 2.
  void Win10(BOOL set, int osVersion);
  void SetAppCompatFlags(BOOL doIt);
  void DeleteRegistryAppCompatFlags(BOOL doIt);

  BOOL CreateLayersKey(SettingsRoot root);
  BOOL SetRunAsAdmin(SettingsRoot root, const char* path);
  void DeleteLayerValue(SettingsRoot root, const char* path);
  // The full path of the optional program, or 0 and an empty path when the
  // file is not there; its length otherwise.
  int GetOptionalProgram(int index, CString& path);
  // The full path of a program of the list.
  static CString ProgramPath(int index);
  // Tells the user about a failure (errno-style code; nothing for 0).
  void ReportError(int code);
};
