// Where the suite's files live on this system, and the translation of the
// Windows-style paths the programs use (backslashes, any letter case) into
// file-system paths.
//
// Per-user data lies under the XDG data folder, settings under the XDG
// config folder. Environment overrides, for tests and portable set-ups:
//   TESSALY_DATA_DIR     the application-data root
//   TESSALY_INSTALL_DIR  the programs' installation folder
#pragma once

#include <string_view>

#include "core/CString.h"

namespace folders {

// The user's home folder ($HOME, else the password database).
CString HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config. A relative value is ignored.
CString ConfigHome();
// $XDG_DATA_HOME, else ~/.local/share. A relative value is ignored.
CString DataHome();
// First entry of $XDG_CONFIG_DIRS, else /etc/xdg.
CString SystemConfigFolder();

// The application-data root: TESSALY_DATA_DIR, else DataHome()/tessaly.
CString AppDataRoot();
// A subfolder of the application-data root, matched to an existing folder
// without regard to case ("Postprocessors" finds "PostProcessors"); an
// empty name gives the root.
CString AppDataFolder(const char* subfolder);

// The per-user folders of the suite.
enum class UserFolder { Drawings, NcPrograms, Setup, PostProcessors, Fonts, Scripts, Templates, Autorun };
const char* UserFolderName(UserFolder folder);
CString GetUserFolder(UserFolder folder);
// Creates the root and every per-user folder that is missing (private to
// the user). False when one cannot be created.
bool CreateUserFolders();

// The user's documents: XDG documents folder when it exists, else home.
CString PersonalFolder();

// The programs' installation folder: TESSALY_INSTALL_DIR, else the folder of
// the running executable.
CString InstallFolder();
// A shipped file of the installation, resolved without regard to case.
CString ProgramFile(const char* name);

// The user's temporary folder: $TMPDIR when it is an absolute folder, else
// /tmp.
CString TempFolder();

// Backslashes to slashes, repeated separators collapsed.
CString ToNativePath(std::string_view path);
// Joins a folder and a name with one separator.
CString JoinPath(std::string_view folder, std::string_view name);

// The native form of path with each component matched to an existing entry
// without regard to case: an exact match wins, else the first match in name
// order. From the first component that matches nothing on, the rest is kept
// as given, so the path of a file yet to be made resolves its folder.
CString ResolvePath(std::string_view path);

// Creates a folder and its missing parents. True when it exists afterwards.
bool CreateFolderPath(const char* path, unsigned mode = 0700);

// 2 for a folder, 3 for a file, 0 for nothing (after resolution).
int PathKind(const char* path);

}  // namespace folders
