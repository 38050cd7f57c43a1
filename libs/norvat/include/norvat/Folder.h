// CFolder: the suite's path and file helpers (all static).
//
// Name rules. A path is split into its folder and its name at the last '/'
// or '\' (paths stored by older Windows programs use backslashes). In the
// name, the extension starts at the last '.', unless that '.' is the name's
// first character:
//   GetNameEx("/a/b/part.cnc")    "part.cnc"   the name with its extension
//   GetName("/a/b/part.cnc")      "part"       the name without extension
//   GetExtension("/a/b/part.cnc") ".cnc"       with its point; "" when none
//   GetParentFolder("/a/b/part.cnc") "/a/b"    "" for a bare name, "/" for
//                                              a name in the root
// Folders in results are never followed by a separator.
//
// File operations take the Windows-style paths the programs use: they are
// resolved to the file system without regard to case (core/Folders.h).
//
// Contracts the callers rely on:
//   Exists     IsFolder (2), IsFile (3) or NotFound (5); InvalidPath (6)
//              for an empty path.
//   Create     a folder with its missing parents: Created (2) when it is
//              there afterwards, IsFile (3) when a file is in the way,
//              InvalidPath (6) when it cannot be made.
//   Remove     deletes a file; kRemoved (256) when no file is there
//              afterwards -- removed now or never there; 0 when the file
//              stays (a folder of that name, no permission).
//   IsNewer    (first, second): non-zero when both files exist and the
//              second was modified later than the first; so a second file
//              that is not newer, or missing, needs a refresh.
//   Rename     replaces an existing target; non-zero on success.
//   MakeFileCopy  0 on success; the target is replaced only when the copy
//              is complete.
#pragma once

#include "core/Collections.h"
#include "core/CString.h"

class CComboWnd;

class CFolder {
 public:
  enum FolderError : int {
    Created = 2,
    IsFolder = 2,
    IsFile = 3,
    NotFound = 5,
    InvalidPath = 6,
  };
  static constexpr int kRemoved = 256;

  // --- the file system
  static FolderError Exists(const char* path);
  static FolderError Create(const char* folder);
  // Creates the file (left as it is when it exists) and every missing
  // folder on its path; non-zero on success.
  static int Touch(const char* file);
  static int Remove(const char* file);
  static int Rename(const char* from, const char* to);
  static int IsNewer(const char* first, const char* second);
  static int MakeFileCopy(const char* source, const char* target);
  // Names of the files in the folder that match the pattern ('*' and '?',
  // case ignored), sorted; flags 1 empties the array first, 0 appends.
  // Returns the number of matching files.
  static int GetAll(CStringArray& names, const char* pattern, const char* folder, int flags = 1);
  static int CountGetAll(const char* pattern, const char* folder);
  // The same names into a combo box (flags 1 empties it first); the window
  // form is Norvat's window library's (libs/norvatui), so only programs
  // that link it call it.
  static int GetAll(CComboWnd& combo, const char* pattern, const char* folder, int flags = 1);

  // --- names
  static CString GetName(const char* path);
  static CString GetNameEx(const char* path);
  static CString GetExtension(const char* path);
  static CString GetParentFolder(const char* path);
  // Non-zero when the path has a folder part.
  static int GetParentFolder(const char* path, CString& parent);
  // Replaces or adds the extension ("DRA" or ".vbs"); null or "" removes it.
  static void SetExtension(CString& path, const char* extension);
  // Replaces the name, keeping the folder and the extension.
  static void SetName(CString& path, const char* name);
  // Whether the path's extension is that one, case and point ignored.
  static bool ExtensionValid(const char* path, const char* extension);
  // The file's name placed in the folder (any folder part of `file` is
  // dropped); just the name when the folder is empty.
  static CString ChangePathTo(const char* folder, const char* file);
  // A relative name (which may hold folders) placed in the folder.
  static CString MakePathName(const char* folder, const char* name);
  // The path as one command-line item: in double quotes, an embedded quote
  // as \" and the backslashes before a quote doubled, so that a line split
  // by the usual quoting rules gives the path back whole. The line is for
  // such a splitter, never for a shell.
  static CString Quote(const char* path);
  // The short form of a path; paths here have no separate short form.
  static CString Alias(const char* path);
  // The n-th file of a numbered series: "prog.pun" with 2 is "prog_2.pun".
  // An index set before is replaced; n below 1 removes it.
  static void SetIndex(CString& path, int n);

  // --- backups: the backup of a file is its name with the prefix "~$",
  // in the same folder.
  static CString MakeBackupFileName(const char* path);
  // True when the path is a backup; name is then the plain name without the
  // prefix and without extension.
  static bool IsBackupFileName(const char* path, CString& name);
  // True when the file's backup exists and is newer than the file.
  static bool IsBackupNewer(const char* path, CString& backup);

  // --- known folders
  static CString GetPersonalFolder();
  static CString GetPicturesFolder();
  // The suite's per-user data folder joined with the sub-folder ("Setup",
  // "PostProcessors", "Fonts"...); the root when the sub-folder is empty.
  static CString GetAppDataFolder(const char* subfolder = nullptr);
  // The 3-D simulator's data folder ("Simulator" of the data root).
  static CString GetAppDataSimFolder(const char* subfolder = nullptr);
  static CString GetTemplateFolder();
  // A file of the installation folder, or of one of its sub-folders.
  static CString GetProgramFiles(const char* file);
  static CString GetProgramFilesSubFolder(const char* subfolder, const char* file = nullptr);
  static CString GetTempFolder();
  // The system folder of the older platform holds nothing here: always "",
  // which callers take as a missing file.
  static CString GetWindowsFolder(const char* relative = nullptr);
  // A number that grows with the system's version; this system counts as
  // newer than every older-platform version the callers compare with.
  static int GetOSversion();
  static CString GetCurrent();
  static int ChangeDir(const char* folder);
  // Non-zero and the path when the Notepad++ editor is on the program path.
  static int GetProgramNotePadPlus(CString& path);

  // --- temporary files
  // Creates a new empty file with a unique name "<prefix>XXXXXX<extension>"
  // in the user's temporary folder, readable and writable by the user only,
  // and gives its path. The file is the caller's: open it (it is empty) and
  // remove it when done. Separators in the prefix or extension become '_',
  // so the file never lands elsewhere. False when none can be made.
  static bool MakeTempFile(const char* prefix, const char* extension, CString& path);

  // --- the file-dialog style switch (new-style dialogs when true)
  static bool GetVistaDialogs();
  static void SetVistaDialogs(bool on);
};
