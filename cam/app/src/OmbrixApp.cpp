/*
 * Reads and writes the application's settings in the profile store. Plain values get their
 * accessors from a table expanded by macros; those written out by hand need a fallback folder, a
 * packed text, a value name chosen by machine type or unit, or another program's profile, entered
 * through InProfile. LoadSettings copies the display values and digitising keys into shared
 * structures, and SaveSettings writes them back. Offset tuning is held in members, with separate
 * steps for reading, storing and putting it in force.
 */
#include "camapp/OmbrixApp.h"
#include "camapp/OperationSettings.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "camapp/OmbrixShell.h"
#include "core/Folders.h"
#include "core/Settings.h"
#include "core/UserLanguage.h"
#include "norvat/Charset.h"
#include "norvat/Folder.h"
#include "model/UnitFormat.h"
#include "offset/OffsetTuning.h"
#include "offset/OffsetTuningWrite.h"

namespace {

// Names this program's own profile, the one InProfile uses without switching.
constexpr const char* kCam = "CAM";

// Runs one profile call (or a group) under another program's profile and
// restores the current one afterwards, also when the call throws. The
// program's own profile is used as it stands.
template <class Call>
auto InProfile(CAppProfile& profile, const char* name, Call call) {
  // For other names the switch covers everything inside the call, so a fallback that comes from
  // this program's own settings must be worked out before InProfile is entered.
  if (std::strcmp(name, kCam) == 0) return call();
  const CProfileSwitch scope(profile, name);
  return call();
}

double ToReal(const CString& text) { return textnum::ToDouble(text.GetString()); }

bool IsFolder(const char* path) { return CFolder::Exists(path) == CFolder::IsFolder; }
bool IsFile(const char* path) { return CFolder::Exists(path) == CFolder::IsFile; }

// A value name chosen by machine type.
const char* MruName(int machineType) {
  // Any code other than 2 and 3 counts as milling.
  if (machineType == 2) return "MRU_Turn";
  if (machineType == 3) return "MRU_Wire";
  return "MRU_Mill";
}

// The value names of the "Dialogs" section by unit code; null outside 0-2.
const char* UnitName(const char* const (&names)[3], int units) {
  // Callers must test the name before they use the unit code as an index into the defaults, which
  // have three entries too.
  return (units >= 0 && units <= 2) ? names[units] : nullptr;
}
constexpr const char* kDecimalPlaces[3] = {"Decimal places - mm", "Decimal places - Inch", "Decimal places - User"};
// The spelling is part of the value names in the profile. Changing it would make every value
// already saved read as missing.
constexpr const char* kUnitsDescriptor[3] = {"Units desciptor - mm", "Units desciptor - Inch",
                                             "Units desciptor - User"};
constexpr const char* kFprPlaces[3] = {"FPR places - mm", "FPR places - Inch", "FPR places - User"};
constexpr const char* kFprDescriptor[3] = {"FPR desciptor - mm", "FPR desciptor - Inch", "FPR desciptor - User"};
constexpr const char* kFpmPlaces[3] = {"FPM places - mm", "FPM places - Inch", "FPM places - User"};
constexpr const char* kFpmDescriptor[3] = {"FPM desciptor - mm", "FPM desciptor - Inch", "FPM desciptor - User"};
constexpr const char* kSurfPlaces[3] = {"Surf speed - mm", "Surf speed - Inch", "Surf speed - User"};
constexpr const char* kSurfDescriptor[3] = {"Surf speed units - mm", "Surf speed units - Inch",
                                            "Surf speed units - User"};
// Indexed by unit code in the same order as the names: mm, inch, user. Decimal places, feed per
// revolution and feed per minute share this table.
constexpr int kPlacesDefaults[3] = {3, 4, 4};
constexpr int kSurfPlacesDefaults[3] = {1, 1, 1};
constexpr const char* kUnitsDescriptorDefaults[3] = {"mm", "\"", "cm"};
constexpr const char* kFprDescriptorDefaults[3] = {"mm/rev", "IN/rev", "cm/rev"};
constexpr const char* kFpmDescriptorDefaults[3] = {"mm/min", "IN/min", "cm/min"};
constexpr const char* kSurfDescriptorDefaults[3] = {"m/min", "ft/min", "m/min"};

// The documents folder's "CorvaneWorks" subfolder path.
CString WorksFolder(const char* sub) {
  return CFolder::MakePathName(CFolder::MakePathName(CFolder::GetPersonalFolder(), "CorvaneWorks"), sub);
}

// The fields of a plug-in entry "%s|%s|%d||".
bool ParsePlugin(const CString& entry, CString& program, CString& extension, bool& flag) {
  // The outputs are cleared first, so a false return never leaves values from an earlier entry.
  // "post.exe|nc|1||" gives post.exe, nc and true.
  program.Empty();
  extension.Empty();
  flag = false;
  if (entry.IsEmpty()) return false;
  const std::string_view text(entry.GetString());
  std::string_view fields[3];
  size_t start = 0;
  for (std::string_view& field : fields) {
    // A start one past the end means the last field has been taken. A start equal to the size is
    // still valid and stands for an empty field after a final bar.
    if (start > text.size()) break;
    const size_t bar = text.find('|', start);
    field = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    start = bar == std::string_view::npos ? text.size() + 1 : bar + 1;
  }
  program = CString(fields[0].data(), static_cast<int>(fields[0].size()));
  extension = CString(fields[1].data(), static_cast<int>(fields[1].size()));
  program.Trim();
  extension.Trim();
  // An entry needs both texts; with one missing, both are cleared and the entry counts as absent.
  if (program.IsEmpty() || extension.IsEmpty()) {
    program.Empty();
    extension.Empty();
    return false;
  }
  flag = textnum::ToInt(std::string(fields[2])) > 0;
  return true;
}

CString FormatPlugin(const char* program, const char* extension, bool flag) {
  // Null texts are written as empty, which ParsePlugin later reports as no entry. Neither text may
  // hold a bar, because that would shift the fields on reading.
  return CString::Formatted("%s|%s|%d||", program ? program : "", extension ? extension : "", flag ? 1 : 0);
}

// Writes the form ParsePoint reads, with six decimals.
CString FormatPoint(const C3dPoint& p) { return CString::Formatted("%f, %f, %f", p.x, p.y, p.z); }

// A point text "x, y, z"; missing fields keep the preset.
C3dPoint ParsePoint(const CString& text, const C3dPoint& preset) {
  // "10, 20" with the preset (0, 0, 150) gives (10, 20, 150).
  C3dPoint point = preset;
  double* coordinates[3] = {&point.x, &point.y, &point.z};
  const std::string_view all(text.GetString());
  size_t start = 0;
  for (double* coordinate : coordinates) {
    if (start > all.size()) break;
    const size_t comma = all.find(',', start);
    *coordinate = textnum::ToDouble(all.substr(start, comma == std::string_view::npos ? all.npos : comma - start));
    start = comma == std::string_view::npos ? all.size() + 1 : comma + 1;
  }
  return point;
}

struct EngraveFontFields {
  int kind = 0;
  CString face;
  double width = 0.0;
  double height = 0.0;
  int justify = 0;
  int charset = 0;
};

// Reads "kind,face,width,height,justify,charset" field by field and stops
// at the first field that does not hold its kind of value, as a scan of
// "%d,%[^,],%f,%f,%d,%d" does; the reals are single precision widened.
// Returns the count of fields read.
int ParseEngraveFont(const CString& text, EngraveFontFields& out) {
  const std::string_view all(text.GetString());
  size_t start = 0;
  const auto next = [&](std::string_view& field) {
    // Start goes one past the end once the last field is taken, so a missing field is told apart
    // from an empty one.
    if (start > all.size()) return false;
    const size_t comma = all.find(',', start);
    field = all.substr(start, comma == all.npos ? all.npos : comma - start);
    start = comma == all.npos ? all.size() + 1 : comma + 1;
    return true;
  };
  std::string_view field;
  bool ok = false;
  // The comma operator converts first and tests ok second, so a field can be written even when its
  // conversion failed. Only the returned count tells which fields are good: "0,Arial,0.0,10.0,10"
  // gives 5.
  if (!next(field) || (out.kind = textnum::ToInt(field, &ok), !ok)) return 0;
  // An empty face ends the scan, because "%[^,]" needs at least one character.
  if (!next(field) || field.empty()) return 1;
  // Longer names are cut at 255 characters.
  out.face = CString(field.data(), static_cast<int>(std::min<size_t>(field.size(), 255)));
  if (!next(field) || (out.width = static_cast<float>(textnum::ToDouble(field, &ok)), !ok)) return 2;
  if (!next(field) || (out.height = static_cast<float>(textnum::ToDouble(field, &ok)), !ok)) return 3;
  if (!next(field) || (out.justify = textnum::ToInt(field, &ok), !ok)) return 4;
  if (!next(field) || (out.charset = textnum::ToInt(field, &ok), !ok)) return 5;
  return 6;
}

}  // namespace

COmbrixApp::COmbrixApp() : CWinApp(kCam) {}

COmbrixApp::~COmbrixApp() {
  // The earlier settings object has to be put back here, before the members are destroyed, or the
  // global pointer would refer to a deleted object.
  if (m_operationSettings) SetOperationSettings(m_previousOperationSettings);
}

void COmbrixApp::InstallOperationSettings() {
  // A second call must do nothing: it would replace the object still in use and then remember that
  // one as the previous settings.
  if (m_operationSettings) return;
  m_operationSettings = std::make_unique<COmbrixOperationSettings>(*this);
  m_previousOperationSettings = SetOperationSettings(m_operationSettings.get());
}

// ---------------------------------------------------------------------------
// The plain settings

#define SETTING_GET(profile, section, value, kind, def, getter)                                       \
  SETTING_##kind##_T COmbrixApp::getter() const {                                                     \
    auto& self = const_cast<COmbrixApp&>(*this);                                                      \
    return InProfile(self.Profile(), profile, [&] { return SETTING_READ_##kind(section, value, def); }); \
  }
// The generated setter returns the result of the profile write, made under the named profile.
#define SETTING_SET(profile, section, value, kind, setter)                                             \
  BOOL COmbrixApp::setter(SETTING_##kind##_ARG newValue) {                                             \
    return InProfile(Profile(), profile, [&] { return SETTING_WRITE_##kind(section, value, newValue); }); \
  }
#define SETTING(profile, section, value, kind, def, getter, setter) \
  SETTING_GET(profile, section, value, kind, def, getter)           \
  SETTING_SET(profile, section, value, kind, setter)
// Each kind needs a READ and a WRITE macro here, besides its _T and _ARG types. A real is stored
// as text with six decimals, so its default in the table is a text too.
#define SETTING_READ_INT(section, value, def) static_cast<int>(GetProfileInt(section, value, def))
#define SETTING_READ_COLOR(section, value, def) static_cast<COLORREF>(GetProfileInt(section, value, def))
#define SETTING_READ_TEXT(section, value, def) GetProfileString(section, value, def)
#define SETTING_READ_REAL(section, value, def) ToReal(GetProfileString(section, value, def))
#define SETTING_WRITE_INT(section, value, v) WriteProfileInt(section, value, v)
#define SETTING_WRITE_COLOR(section, value, v) WriteProfileInt(section, value, static_cast<int>(v))
// A null text is stored as an empty string.
#define SETTING_WRITE_TEXT(section, value, v) WriteProfileString(section, value, v ? v : "")
#define SETTING_WRITE_REAL(section, value, v) WriteProfileString(section, value, CString::Formatted("%f", v))
#include "camapp/OmbrixSettings.def"
#undef SETTING
#undef SETTING_GET
#undef SETTING_SET

// ---------------------------------------------------------------------------
// Folders

CString COmbrixApp::GetPrintInfoPath() {
  return folders::JoinPath(folders::GetUserFolder(folders::UserFolder::Setup).GetString(), "OmbrixPrntInfo.txt");
}

CString COmbrixApp::GetProgramsFolder() const {
  // The fallback is worked out before the profile switch: the drawings folder in the user's
  // documents or, if that does not exist, the current folder.
  CString fallback = WorksFolder("Drawings");
  if (!IsFolder(fallback)) fallback = CFolder::GetCurrent();
  // The cast lets a const getter reach Profile() and switch it for the length of one read.
  auto& self = const_cast<COmbrixApp&>(*this);
  const CString value =
      InProfile(self.Profile(), "CAD", [&] { return GetProfileString("Folders", "CNC Programs", fallback); });
  // The entry may name a file instead of a folder; then the folder holding it is returned. The
  // setter reduces a file path in the same way.
  if (IsFile(value)) return CFolder::GetParentFolder(value);
  return value;
}

BOOL COmbrixApp::SetProgramsFolder(const char* path) {
  const CString folder = IsFile(path) ? CFolder::GetParentFolder(path) : CString(path);
  return InProfile(Profile(), "CAD", [&] { return WriteProfileString("Folders", "CNC Programs", folder); });
}

// The kind only changes the fallback. Once a scripts folder is stored, it is returned for every
// kind.
CString COmbrixApp::GetScriptsFolder(int kind) const {
  CString fallback = WorksFolder("Scripts");
  if (kind == 1) fallback = CFolder::MakePathName(fallback, "Ombrix");
  if (!IsFolder(fallback)) fallback = GetProgramsFolder();
  return GetProfileString("Folders", "Scripts", fallback);
}

BOOL COmbrixApp::SetScriptsFolder(const char* folder) { return WriteProfileString("Folders", "Scripts", folder); }

CString COmbrixApp::GetImportFolder() const {
  CString fallback = GetProgramsFolder();
  // GetProgramsFolder returns a stored folder without testing that it exists, so it is tested
  // here.
  if (!IsFolder(fallback)) fallback = CFolder::GetCurrent();
  return GetProfileString("Folders", "Import Files", fallback);
}

BOOL COmbrixApp::SetImportFolder(const char* folder) { return WriteProfileString("Folders", "Import Files", folder); }

CString COmbrixApp::GetTemplatesFolder() const {
  CString fallback = CFolder::GetTemplateFolder();
  // Without a template folder, the programs folder serves as the default.
  if (!IsFolder(fallback)) fallback = GetProgramsFolder();
  return GetProfileString("Folders", "Templates", fallback);
}

CString COmbrixApp::GetTutorialFolder() const {
  return GetProfileString("Folders", "Tutorial", CFolder::GetProgramFilesSubFolder("Tutorial"));
}

CString COmbrixApp::GetAddinsFolder() const {
  return GetProfileString("Folders", "Addins", CFolder::GetAppDataFolder("Addins"));
}

CString COmbrixApp::GetVisualInterfaceFolder() const {
  return GetProfileString("Folders", "VisualInterface", CFolder::GetProgramFilesSubFolder("Visual"));
}

CString COmbrixApp::GetExternalCommandsFolder() const {
  return GetProfileString("Folders", "ExternalCmds", CFolder::GetProgramFilesSubFolder("ExternalCmd"));
}

CString COmbrixApp::GetLastOpenPath() const {
  auto& self = const_cast<COmbrixApp&>(*this);
  // The last file comes from the recent list in the CAD profile. Without one, the result is a
  // "*.dra" pattern in the drawings folder, or in the documents folder if that is missing, so
  // callers must expect a wildcard instead of a file.
  CString path = InProfile(self.Profile(), "CAD", [&] { return GetProfileString("Recent File List", "File1", ""); });
  if (!path.IsEmpty()) return path;
  CString folder = WorksFolder("Drawings");
  if (!IsFolder(folder)) folder = CFolder::GetPersonalFolder();
  return CFolder::MakePathName(folder, "*.dra");
}

// Reads a folder from the settings store and joins the file name to it. The last part of keyPath
// is the value name: "Tool\Folder" reads the value "Folder" under "Software\Tool".
CString COmbrixApp::GetRegistryFolderPath(const char* keyPath, const char* fileName) {
  CString full("Software\\");
  full += keyPath ? keyPath : "";
  const std::string_view text(full.GetString());
  // The prefix ends in a backslash, so one is always found, even when keyPath is null or has none.
  const size_t last = text.find_last_of('\\');
  const CString key(text.data(), static_cast<int>(last));
  const CString name(text.data() + last + 1, static_cast<int>(text.size() - last - 1));
  CString value;
  // A missing or empty value gives an empty path, not the bare file name.
  if (!CSettingsStore().GetString(key.GetString(), name.GetString(), value) || value.IsEmpty()) return CString();
  return CFolder::MakePathName(value, fileName ? fileName : "");
}

// ---------------------------------------------------------------------------
// Values named by machine type

CString COmbrixApp::GetMruPostProcessor(int machineType) const {
  return GetProfileString("PostProcessor", MruName(machineType), "None");
}

BOOL COmbrixApp::SetMruPostProcessor(int machineType, const char* name) {
  return WriteProfileString("PostProcessor", MruName(machineType), name);
}

CString COmbrixApp::GetSimulatorMruPostProcessor(int machineType) const {
  auto& self = const_cast<COmbrixApp&>(*this);
  // Same section and value names as the getter above, but in the simulator's profile, so the two
  // programs keep separate choices.
  return InProfile(self.Profile(), "Tovex",
                   [&] { return GetProfileString("PostProcessor", MruName(machineType), "None"); });
}

BOOL COmbrixApp::SetSimulatorMruPostProcessor(int machineType, const char* name) {
  return InProfile(Profile(), "Tovex", [&] { return WriteProfileString("PostProcessor", MruName(machineType), name); });
}

CString COmbrixApp::GetToolFile(int machineType) const {
  // Only type 2 has its own file. Type 3 shares the milling one here, although it has its own
  // recent post-processor.
  return machineType == 2 ? GetProfileString("Defaults", "ToolFile Turn", "MyToolFile-Turning")
                          : GetProfileString("Defaults", "ToolFile Mill", "MyToolFile-Milling");
}

BOOL COmbrixApp::SetToolFile(int machineType, const char* file) {
  return WriteProfileString("Defaults", machineType == 2 ? "ToolFile Turn" : "ToolFile Mill", file);
}

CString COmbrixApp::GetSetupFile(int machineType) const {
  return machineType == 2 ? GetProfileString("Defaults", "SetupFile Turn", "MySetupFile-Turning")
                          : GetProfileString("Defaults", "SetupFile Mill", "MySetupFile-Milling");
}

BOOL COmbrixApp::SetSetupFile(int machineType, const char* file) {
  return WriteProfileString("Defaults", machineType == 2 ? "SetupFile Turn" : "SetupFile Mill", file);
}

// ---------------------------------------------------------------------------
// Post-processors

CString COmbrixApp::GetPostProcessorString(const char* name) const {
  // This is the entry SetNcFileExtension writes, so the text is the extension of the
  // post-processor's output, "pun" when none is stored.
  return GetProfileString("PostProcessor", name, "pun");
}

// Stores the extension for one post-processor and then offers it to the extension list in another
// program's profile. The list is touched only if the first write succeeds.
BOOL COmbrixApp::SetNcFileExtension(const char* name, const char* extension) {
  const char* ext = extension ? extension : "";
  if (!WriteProfileString("PostProcessor", name, ext)) return FALSE;
  return InProfile(Profile(), "LNVR", [&]() -> BOOL {
    CString list = GetProfileString("CNC File", "Extension", "");
    // The first extension goes in without a bar.
    if (list.IsEmpty()) {
      list = ext;
    } else {
      if (std::strstr(list.GetString(), ext) != nullptr) return TRUE;
      // The list is separated by bars: "pun" with "tap" added becomes "pun|tap".
      list += "|";
      list += ext;
    }
    return WriteProfileString("CNC File", "Extension", list);
  });
}

bool COmbrixApp::GetPostProcessorPlugin(const char* name, CString& program, CString& extension, bool& flag) const {
  return ParsePlugin(GetProfileString("PostProcessor\\Plugin", name, ""), program, extension, flag);
}

BOOL COmbrixApp::SetPostProcessorPlugin(const char* name, const char* program, const char* extension, bool flag) {
  return WriteProfileString("PostProcessor\\Plugin", name, FormatPlugin(program, extension, flag));
}

bool COmbrixApp::GetSimulatorPostProcessorPlugin(const char* name, CString& program, CString& extension,
                                                 bool& flag) const {
  auto& self = const_cast<COmbrixApp&>(*this);
  const CString entry =
      InProfile(self.Profile(), "Tovex", [&] { return GetProfileString("PostProcessor\\Plugin", name, ""); });
  // Parsing needs no profile, so it runs after the switch has ended.
  return ParsePlugin(entry, program, extension, flag);
}

BOOL COmbrixApp::SetSimulatorPostProcessorPlugin(const char* name, const char* program, const char* extension,
                                                 bool flag) {
  const CString entry = FormatPlugin(program, extension, flag);
  return InProfile(Profile(), "Tovex", [&] { return WriteProfileString("PostProcessor\\Plugin", name, entry); });
}

PPErrorPlace COmbrixApp::GetPPErrorPlace() const {
  auto& self = const_cast<COmbrixApp&>(*this);
  // The reader is called while the other profile is current, so it takes its values from there.
  return InProfile(self.Profile(), "PPR", [&] { return ReadPPErrorPlace(self.Profile()); });
}

BOOL COmbrixApp::SetSimulatorPostProcessorString(const char* name, const char* text) {
  return InProfile(Profile(), "Tovex", [&] { return WriteProfileString("PostProcessor", name, text); });
}

// ---------------------------------------------------------------------------
// "Defaults"

int COmbrixApp::GetEnablePlugContourTest() {
  const int value = static_cast<int>(GetProfileInt("Defaults", "EnablePlugContourTest", 0));
  SetEnablePlugContourTest(value);
  return value;
}

BOOL COmbrixApp::SetPortConfig(const char* path) {
  return WriteProfileString("Defaults", "PortConfig", CFolder::GetNameEx(path ? path : ""));
}

int COmbrixApp::GetDefaultUnits() const {
  // The locale decides until the user stores a choice: LANG=en_US.UTF-8 gives 1 (inch),
  // de_DE.UTF-8 gives 0 (mm).
  const int fallback = GetLocaleMeasurement().CompareNoCase("0") == 0 ? 0 : 1;
  return static_cast<int>(GetProfileInt("Defaults", "Units", fallback));
}

int COmbrixApp::GetDxfImport(int defaultValue) const {
  return static_cast<int>(GetProfileInt("Defaults", "DXF import", defaultValue));
}

int COmbrixApp::GetVisualMenu() const {
  const int value = static_cast<int>(GetProfileInt("Defaults", "Visual menu", 1));
  if (value == 0) return 0;
  // The menu is shown only if its start page is installed, whatever the setting says. A stored 0
  // skips the file test.
  const CString page = CFolder::MakePathName(GetVisualInterfaceFolder(), "IndexMilling.htm");
  return IsFile(page) ? value : 0;
}

int COmbrixApp::GetShowCycleLimits(int mask) const {
  const int word = static_cast<int>(GetProfileInt("Defaults", "ShowCycleLimits", 3));
  // All bits of the mask must be set, not just one: with the default word 3, mask 2 gives 1 and
  // mask 4 gives 0.
  return (word & mask) == mask ? 1 : 0;
}

int COmbrixApp::GetShowTips() const {
  // A hidden application shows no tips, whatever is stored.
  if (IsHidden()) return 0;
  return static_cast<int>(GetProfileInt("Defaults", "ShowTips", 1));
}

// ---------------------------------------------------------------------------
// Number display by unit code; a code outside 0-2 names no value and gives
// the first default.

int COmbrixApp::ReadUnitInt(const char* const (&names)[3], int units, const int (&defaults)[3]) const {
  const char* name = UnitName(names, units);
  // The name is tested first because the unit code also indexes the defaults. An unknown code
  // gives 0.
  return name ? static_cast<int>(GetProfileInt("Dialogs", name, defaults[units])) : 0;
}
CString COmbrixApp::ReadUnitText(const char* const (&names)[3], int units, const char* const (&defaults)[3]) const {
  const char* name = UnitName(names, units);
  return name ? GetProfileString("Dialogs", name, defaults[units]) : CString();
}
BOOL COmbrixApp::WriteUnitInt(const char* const (&names)[3], int units, int value) {
  // An unknown unit code writes nothing and returns FALSE.
  const char* name = UnitName(names, units);
  return name ? WriteProfileInt("Dialogs", name, value) : FALSE;
}
BOOL COmbrixApp::WriteUnitText(const char* const (&names)[3], int units, const char* text) {
  const char* name = UnitName(names, units);
  return name ? WriteProfileString("Dialogs", name, text) : FALSE;
}

int COmbrixApp::GetDecimalPlaces(int units) const { return ReadUnitInt(kDecimalPlaces, units, kPlacesDefaults); }
BOOL COmbrixApp::SetDecimalPlaces(int units, int places) { return WriteUnitInt(kDecimalPlaces, units, places); }
CString COmbrixApp::GetUnitsDescriptor(int units) const {
  return ReadUnitText(kUnitsDescriptor, units, kUnitsDescriptorDefaults);
}
BOOL COmbrixApp::SetUnitsDescriptor(int units, const char* text) {
  return WriteUnitText(kUnitsDescriptor, units, text);
}
int COmbrixApp::GetFeedPerRevPlaces(int units) const { return ReadUnitInt(kFprPlaces, units, kPlacesDefaults); }
BOOL COmbrixApp::SetFeedPerRevPlaces(int units, int places) { return WriteUnitInt(kFprPlaces, units, places); }
CString COmbrixApp::GetFeedPerRevDescriptor(int units) const {
  return ReadUnitText(kFprDescriptor, units, kFprDescriptorDefaults);
}
BOOL COmbrixApp::SetFeedPerRevDescriptor(int units, const char* text) {
  return WriteUnitText(kFprDescriptor, units, text);
}
int COmbrixApp::GetFeedPerMinPlaces(int units) const { return ReadUnitInt(kFpmPlaces, units, kPlacesDefaults); }
BOOL COmbrixApp::SetFeedPerMinPlaces(int units, int places) { return WriteUnitInt(kFpmPlaces, units, places); }
CString COmbrixApp::GetFeedPerMinDescriptor(int units) const {
  return ReadUnitText(kFpmDescriptor, units, kFpmDescriptorDefaults);
}
BOOL COmbrixApp::SetFeedPerMinDescriptor(int units, const char* text) {
  return WriteUnitText(kFpmDescriptor, units, text);
}
// Spindle speed has one entry for all units, so the unit code is ignored in these four methods.
int COmbrixApp::GetSpindlePlaces(int /*units*/) const {
  return static_cast<int>(GetProfileInt("Dialogs", "Spin places", 3));
}
BOOL COmbrixApp::SetSpindlePlaces(int /*units*/, int places) { return WriteProfileInt("Dialogs", "Spin places", places); }
CString COmbrixApp::GetSpindleDescriptor(int /*units*/) const { return GetProfileString("Dialogs", "Spindle", "rpm"); }
BOOL COmbrixApp::SetSpindleDescriptor(int /*units*/, const char* text) {
  return WriteProfileString("Dialogs", "Spindle", text);
}
int COmbrixApp::GetSurfaceSpeedPlaces(int units) const {
  return ReadUnitInt(kSurfPlaces, units, kSurfPlacesDefaults);
}
CString COmbrixApp::GetSurfaceSpeedDescriptor(int units) const {
  return ReadUnitText(kSurfDescriptor, units, kSurfDescriptorDefaults);
}

// Changes the running mode first and then stores it, so the mode takes effect even if the write
// fails. The leading :: is needed: without it the call would find this method and not the free
// function.
BOOL COmbrixApp::SetRadiusProgramming(int radius) {
  ::SetRadiusProgramming(radius != 0);
  return WriteProfileInt("Dialogs", "Radius programming", radius);
}

// ---------------------------------------------------------------------------
// "Settings": timers

int COmbrixApp::ReadInterval(const char* entry, int builtIn, BOOL (COmbrixApp::*setter)(int)) {
  // On first use the built-in value is written, so the entry shows up in the profile. A stored
  // value equal to kMissingValue counts as missing too. The second read returns what is now
  // stored, or the built-in value if the write failed.
  if (static_cast<int>(GetProfileInt("Settings", entry, kMissingValue)) == kMissingValue) (this->*setter)(builtIn);
  return static_cast<int>(GetProfileInt("Settings", entry, builtIn));
}

int COmbrixApp::GetSaveInterval() { return ReadInterval("Save interval", 5, &COmbrixApp::SetSaveInterval); }
int COmbrixApp::GetWaitKeyInterval() {
  return ReadInterval("WaitKey interval", 5, &COmbrixApp::SetWaitKeyInterval);
}
int COmbrixApp::GetFeedrateInterval() {
  return ReadInterval("Feedrate interval", 1, &COmbrixApp::SetFeedrateInterval);
}

int COmbrixApp::ReadHiddenSwitch(const char* entry) const {
  // A hidden application runs with these switches off; otherwise a missing entry means on.
  if (IsHidden()) return 0;
  return static_cast<int>(GetProfileInt("Settings", entry, 1));
}

int COmbrixApp::GetAutoSave() const { return ReadHiddenSwitch("AutoSave"); }
int COmbrixApp::GetWaitKey() const { return ReadHiddenSwitch("WaitKey"); }
int COmbrixApp::GetFeedrate() const { return ReadHiddenSwitch("Feedrate"); }

// ---------------------------------------------------------------------------
// Pen width, margins, tool change

int COmbrixApp::GetGeometryThickness() const {
  // The entry is kept as text, so the default is text as well. It is thicker when the bottom of
  // the work area lies below 640.
  const char* fallback = GetOmbrixShell().GetWorkAreaBottom() < 640 ? "2" : "1";
  int thickness = textnum::ToInt(GetProfileString("Rulers", "Geometry Thickness", fallback).GetString());
  // A negative value becomes 0 and one above 12 becomes 1, not 12: 15 gives 1.
  if (thickness < 0) thickness = 0;
  if (thickness > 12) thickness = 1;
  return thickness;
}

BOOL COmbrixApp::SetGeometryThickness(int thickness) {
  // Written as text because the getter reads text.
  return WriteProfileString("Rulers", "Geometry Thickness", CString::Formatted("%d", thickness));
}

void COmbrixApp::GetMargins(double& left, double& right, double& top, double& bottom) const {
  // Margins are stored in hundredths of a millimetre, so 2540 is 25.4 mm. The absolute value drops
  // a stored minus sign.
  const auto read = [&](const char* entry, int def) { return std::fabs(GetProfileInt("Margins", entry, def) / 100.0); };
  left = read("Left", 2540);
  right = read("Right", 1270);
  top = read("Top", 1270);
  bottom = read("Bottom", 1270);
}

void COmbrixApp::SetMargins(double left, double right, double top, double bottom) {
  const auto write = [&](const char* entry, double mm) {
    // Rounded, not cut off: a product of 1269.9999 has to be stored as 1270.
    WriteProfileInt("Margins", entry, static_cast<int>(std::lround(mm * 100.0)));
  };
  write("Left", left);
  write("Right", right);
  write("Top", top);
  write("Bottom", bottom);
}

namespace {

// The section and the two position names for one machine type, with the one preset used for both
// positions. On a lathe the pair is the rear and front turret, on a mill the tool change and safe
// positions.
struct ToolChangeNames {
  const char* section;
  const char* first;
  const char* second;
  C3dPoint preset;
};

ToolChangeNames ToolChangeNamesFor(int machineType) {
  if (machineType == 2) return {"ToolChange-Turning", "RearTurret", "FrontTurret", C3dPoint(50, 50, 0)};
  return {"ToolChange-Milling", "Toolchange", "SafePosition", C3dPoint(0, 0, 150)};
}

// A plane read as text; outside 0-1000 it takes its default.
double ClampPlane(double value, double def) { return (value < 0.0 || value > 1000.0) ? def : value; }

}  // namespace

void COmbrixApp::GetToolChangePositions(int machineType, C3dPoint& first, C3dPoint& second, double& clearPlane,
                                        double& feedPlane) const {
  const ToolChangeNames names = ToolChangeNamesFor(machineType);
  // The preset is used twice: as text when the entry is missing, and as a point for coordinates a
  // shorter entry leaves out.
  const CString preset = FormatPoint(names.preset);
  first = ParsePoint(GetProfileString(names.section, names.first, preset), names.preset);
  second = ParsePoint(GetProfileString(names.section, names.second, preset), names.preset);
  // An out-of-range plane takes the default, not the nearer limit: 1500 gives 50.
  clearPlane = ClampPlane(ToReal(GetProfileString(names.section, "ClearPlane", "50.0")), 50.0);
  feedPlane = ClampPlane(ToReal(GetProfileString(names.section, "FeedPlane", "3.0")), 3.0);
}

void COmbrixApp::SetToolChangePositions(int machineType, const C3dPoint& first, const C3dPoint& second,
                                        double clearPlane, double feedPlane) {
  const ToolChangeNames names = ToolChangeNamesFor(machineType);
  // Values are written as given; the plane range is applied on reading.
  WriteProfileString(names.section, names.first, FormatPoint(first));
  WriteProfileString(names.section, names.second, FormatPoint(second));
  WriteProfileString(names.section, "ClearPlane", CString::Formatted("%f", clearPlane));
  WriteProfileString(names.section, "FeedPlane", CString::Formatted("%f", feedPlane));
}

// ---------------------------------------------------------------------------
// Colours and digitising keys

COLORREF COmbrixApp::GetScreenColor(COLORREF defaultColor, int index) const {
  // One entry per index, for example "Color 5", shared with the setter.
  return GetProfileInt("Screen Colors", CString::Formatted("Color %d", index), static_cast<int>(defaultColor));
}

BOOL COmbrixApp::SetScreenColor(COLORREF color, int index) {
  return WriteProfileInt("Screen Colors", CString::Formatted("Color %d", index), static_cast<int>(color));
}

void COmbrixApp::GetCustomColors(COLORREF colors[16]) const {
  const CString text = GetProfileString("Screen Colors", "Custom Colors", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  const std::string_view all(text.GetString());
  size_t start = 0;
  for (int i = 0; i < 16; ++i) {
    // Cleared before the field is looked for, so a list shorter than sixteen leaves the rest
    // black. That is also why the test below continues instead of ending the loop.
    colors[i] = 0;
    if (start > all.size()) continue;
    const size_t comma = all.find(',', start);
    const std::string_view field = all.substr(start, comma == all.npos ? all.npos : comma - start);
    // strtoul stops at the first character that is not a digit and gives 0 when there is none.
    colors[i] = static_cast<COLORREF>(std::strtoul(std::string(field).c_str(), nullptr, 10));
    start = comma == all.npos ? all.size() + 1 : comma + 1;
  }
}

BOOL COmbrixApp::SetCustomColors(const COLORREF colors[16]) {
  CString text;
  for (int i = 0; i < 16; ++i) {
    if (i > 0) text += ",";
    // Unsigned decimal, to match the base 10 used on reading.
    text += CString::Formatted("%u", static_cast<unsigned>(colors[i]));
  }
  return WriteProfileString("Screen Colors", "Custom Colors", text);
}

COLORREF COmbrixApp::GetRulerBgColor() const {
  // Taken from the system colours before the profile switch and used only when no colour is
  // stored.
  const COLORREF fallback = GetOmbrixShell().GetSysColor(COmbrixShell::kButtonFace);
  auto& self = const_cast<COmbrixApp&>(*this);
  return InProfile(self.Profile(), "Common",
                   [&] { return static_cast<COLORREF>(GetProfileInt("Rulers", "RulerBgColor", static_cast<int>(fallback))); });
}

COLORREF COmbrixApp::GetRulerFgColor() const {
  const COLORREF fallback = GetOmbrixShell().GetSysColor(COmbrixShell::kButtonText);
  auto& self = const_cast<COmbrixApp&>(*this);
  return InProfile(self.Profile(), "Common",
                   [&] { return static_cast<COLORREF>(GetProfileInt("Rulers", "RulerFgColor", static_cast<int>(fallback))); });
}

int COmbrixApp::GetDigitiseHitkeys(DWORD action, int defaultKey) const {
  // An action without a value name keeps the caller's key here, and the setter refuses it.
  const char* name = DigitiseHitkeyName(action);
  return name ? static_cast<int>(GetProfileInt("Digitise Hitkey", name, defaultKey)) : defaultKey;
}

BOOL COmbrixApp::SetDigitiseHitkeys(DWORD action, int key) {
  const char* name = DigitiseHitkeyName(action);
  return name ? WriteProfileInt("Digitise Hitkey", name, key) : FALSE;
}

// ---------------------------------------------------------------------------
// "CAD"

int COmbrixApp::GetDxfInputUnits() const {
  const int fallback = GetLocaleMeasurement().CompareNoCase("0") == 0 ? 0 : 1;
  auto& self = const_cast<COmbrixApp&>(*this);
  return InProfile(self.Profile(), "CAD",
                   [&] { return static_cast<int>(GetProfileInt("Settings", "DXF Input Units", fallback)); });
}

bool COmbrixApp::GetDxfPolylineFormat() const {
  auto& self = const_cast<COmbrixApp&>(*this);
  const CString text =
      InProfile(self.Profile(), "CAD", [&] { return GetProfileString("Settings", "DXF Polyline Format", "Expand"); });
  // "Expand" compares equal and gives true; "Preserve" sorts after it and gives false. A text that
  // sorts before "Expand", such as an empty one, also counts as true.
  return text.CompareNoCase("Expand") <= 0;
}

BOOL COmbrixApp::SetDxfPolylineFormat(bool expand) {
  return InProfile(Profile(), "CAD",
                   [&] { return WriteProfileString("Settings", "DXF Polyline Format", expand ? "Expand" : "Preserve"); });
}

void COmbrixApp::GetEngraveFont(CString& face, int& kind, double& width, double& height, int& justify,
                                BYTE& charset) {
  const CString text =
      InProfile(Profile(), "CAD", [&] { return GetProfileString("Defaults", "EngraveFont", "0,Arial,0.0,10.0,10,0"); });
  EngraveFontFields parsed;
  const int fields = ParseEngraveFont(text, parsed);
  // An entry that cannot be read to its last field is dropped as a whole, so fields from two
  // sources are never mixed. The defaults are returned and also stored, so this getter can write
  // to the profile.
  if (fields < 6) {
    face = "Arial";
    kind = 0;
    width = 0.0;
    height = 10.0;
    justify = 10;
    charset = 0;
    SetEngraveFont(face, kind, width, height, justify, charset);
    return;
  }
  face = parsed.face;
  kind = parsed.kind;
  width = parsed.width;
  height = parsed.height;
  justify = parsed.justify;
  charset = static_cast<BYTE>(parsed.charset);
  // An unknown character set is replaced in the result only; the stored entry is not changed.
  if (!CCharset().IsKnown(charset)) charset = 0;
}

// Packs all six fields into one entry. The face must not hold a comma, because GetEngraveFont
// splits the text at commas.
BOOL COmbrixApp::SetEngraveFont(const char* face, int kind, double width, double height, int justify, int charset) {
  const CString text =
      CString::Formatted("%d,%s,%f,%f,%d,%d", kind, face ? face : "", width, height, justify, charset);
  return InProfile(Profile(), "CAD", [&] { return WriteProfileString("Defaults", "EngraveFont", text); });
}

// The character set is part of the packed entry, so the whole font is read; the other fields are
// only placeholders for the call.
BYTE COmbrixApp::GetEngraveFontCharset() {
  CString face;
  int kind = 0;
  double width = 0.0;
  double height = 0.0;
  int justify = 0;
  BYTE charset = 0;
  GetEngraveFont(face, kind, width, height, justify, charset);
  return charset;
}

BOOL COmbrixApp::SetEngraveFontCharset(int charset) {
  CString face;
  int kind = 0;
  double width = 0.0;
  double height = 0.0;
  int justify = 0;
  BYTE old = 0;
  // Changing one field means rewriting the whole text, so the current values are read first. If
  // the entry was damaged, this read also supplies the defaults for the others.
  GetEngraveFont(face, kind, width, height, justify, old);
  return SetEngraveFont(face, kind, width, height, justify, charset);
}

// ---------------------------------------------------------------------------
// "Common"

int COmbrixApp::GetUnicodeEnable() {
  const int value = InProfile(Profile(), "Common", [&] { return static_cast<int>(GetProfileInt("Unicode", "Enable", 0)); });
  // As with the plug contour test, reading also passes the value on, so the call has an effect
  // beyond its result.
  SetUnicodeEnable(value);
  return value;
}

WORD COmbrixApp::GetLanguageId() const {
  auto& self = const_cast<COmbrixApp&>(*this);
  const UINT value = InProfile(self.Profile(), "Common",
                               [&] { return GetProfileInt("App Data", "LanguageID", GetUserDefaultLangID()); });
  // A language identifier has 16 bits, so anything stored above them is dropped. Without an entry
  // the user's system language is used.
  return static_cast<WORD>(value & 0xFFFF);
}

void COmbrixApp::GetEditViewFont(LOGFONT& font) const {
  auto& self = const_cast<COmbrixApp&>(*this);
  // One switch covers all the reads below and ends with the method.
  const CProfileSwitch scope(self.Profile(), "Common");
  // Reset first, so the members not read here are zero whatever the caller passed in.
  font = LOGFONT();
  font.lfHeight = static_cast<LONG>(GetProfileInt("EditView", "lfHeight", 16));
  font.lfWeight = static_cast<LONG>(GetProfileInt("EditView", "lfWeight", 700));
  font.lfItalic = static_cast<BYTE>(GetProfileInt("EditView", "lfItalic", 0));
  font.lfPitchAndFamily = static_cast<BYTE>(GetProfileInt("EditView", "lfPitchAndFamily", 48));
  // Set here and not read; SetEditViewFont does not store it either.
  font.lfOutPrecision = 4;
  SetFaceName(font, GetProfileString("EditView", "lfFaceName", "Courier New"));
}

void COmbrixApp::SetEditViewFont(const LOGFONT& font) {
  const CProfileSwitch scope(Profile(), "Common");
  WriteProfileInt("EditView", "lfHeight", static_cast<int>(font.lfHeight));
  WriteProfileInt("EditView", "lfWeight", static_cast<int>(font.lfWeight));
  WriteProfileInt("EditView", "lfItalic", font.lfItalic);
  WriteProfileInt("EditView", "lfPitchAndFamily", font.lfPitchAndFamily);
  // The length is limited to 31, so the read stays inside the face name array even if it has no
  // terminator.
  WriteProfileString("EditView", "lfFaceName", CString(font.lfFaceName, static_cast<int>(strnlen(font.lfFaceName, 31))));
}

// ---------------------------------------------------------------------------
// Settings held in memory

void COmbrixApp::LoadSettings() {
  // The shared structure is filled in place, so code that uses it sees the new values as they are
  // read.
  DisplaySettings& s = TheDisplaySettings();
  GetCustomColors(s.customColors);
  // Each colour has its own first-run default, used only while its entry is missing.
  for (int i = 0; i < DisplaySettings::kColorCount; ++i) s.colors[i] = GetScreenColor(FirstRunScreenColor(i), i);
  s.rulerText = GetRulerFgColor();
  s.rulerBackground = GetRulerBgColor();
  s.screenFontName = GetScreenFontName();
  s.screenFontSize = GetScreenFontSize();
  s.screenFontFlags = GetScreenFontFlags();
  s.printerFontName = GetPrinterFontName();
  s.printerFontSize = GetPrinterFontSize();
  s.printerFontFlags = GetPrinterFontFlags();
  s.jobOptions = GetSetupFileOption();
  s.approach = GetApproach();
  s.drawRapidMoves = GetDrawRapidMoves();
  // The fonts are built from the names, sizes and flags read above, so this has to come after
  // them.
  BuildDisplayFonts(s);
  LoadDigitiseHitkeys();
}

// Writes back what LoadSettings read. Call LoadSettings first: whatever is in memory is written,
// and unloaded fields would overwrite the stored values.
void COmbrixApp::SaveSettings() {
  const DisplaySettings& s = TheDisplaySettings();
  for (int i = 0; i < DisplaySettings::kColorCount; ++i) SetScreenColor(s.colors[i], i);
  SetRulerFgColor(s.rulerText);
  SetRulerBgColor(s.rulerBackground);
  SetCustomColors(s.customColors);
  SetScreenFontName(s.screenFontName);
  SetScreenFontSize(s.screenFontSize);
  SetScreenFontFlags(s.screenFontFlags);
  SetPrinterFontName(s.printerFontName);
  SetPrinterFontSize(s.printerFontSize);
  SetPrinterFontFlags(s.printerFontFlags);
  SetSetupFileOption(s.jobOptions);
  SaveDigitiseHitkeys();
  SetApproach(s.approach);
  SetDrawRapidMoves(s.drawRapidMoves);
}

void COmbrixApp::LoadDigitiseHitkeys() {
  for (DigitiseHitkey& row : DigitiseHitkeys) {
    // A row with action 0 ends the table; rows after it are not used.
    if (row.action == 0) break;
    // The key already in the row is the default. A second load therefore keeps the current key
    // when no entry is stored, not the one the table started with.
    row.key = GetDigitiseHitkeys(row.action, row.key);
  }
}

void COmbrixApp::SaveDigitiseHitkeys() {
  for (const DigitiseHitkey& row : DigitiseHitkeys) {
    // Stops at the same end row as the load, so both handle the same keys.
    if (row.action == 0) break;
    SetDigitiseHitkeys(row.action, row.key);
  }
}

// ---------------------------------------------------------------------------
// Offset tuning

void COmbrixApp::GetTuningParameters() {
  // Reads the stored tuning, copies it into the members for editing and puts it in force at once.
  COffsetTuning tuning;
  tuning.Read(Profile());
  m_gapTolerance = tuning.gapTolerance;
  m_zero = tuning.zero;
  m_minSpanLength = tuning.minSpanLength;
  m_pointCoincident = tuning.pointCoincident;
  m_offsetTolerance = tuning.offsetTolerance;
  m_autoCorrect = tuning.autoCorrect;
  SetOffsetTuning(tuning);
}

// Collects the members into one tuning for storing or applying. A new tuning value must be added
// both here and in GetTuningParameters, or an edit to it would be lost.
COffsetTuning COmbrixApp::TuningOfMembers() const {
  COffsetTuning tuning;
  tuning.gapTolerance = m_gapTolerance;
  tuning.zero = m_zero;
  tuning.minSpanLength = m_minSpanLength;
  tuning.pointCoincident = m_pointCoincident;
  tuning.offsetTolerance = m_offsetTolerance;
  tuning.autoCorrect = m_autoCorrect;
  return tuning;
}

// Only stores the members; the offset code keeps its current tuning until ApplyTuningParameters or
// a new read.
void COmbrixApp::SetTuningParameters() { WriteOffsetTuning(TuningOfMembers(), Profile()); }

// Puts the members in force without storing them, so the change lasts only for this run unless
// SetTuningParameters is called too.
void COmbrixApp::ApplyTuningParameters() { SetOffsetTuning(TuningOfMembers()); }

// ---------------------------------------------------------------------------

CString GetLocaleMeasurement() {
  // The variables are tried in the usual locale order, and the first one that is set and not empty
  // decides.
  for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    const size_t underscore = locale.find('_');
    // A locale without a territory, such as "C" or "POSIX", counts as metric.
    if (underscore == locale.npos) return "0";
    const std::string_view rest = locale.substr(underscore + 1);
    // Cuts off the encoding and modifier: "en_US.UTF-8" leaves "US" and "de_DE@euro" leaves "DE".
    // With neither present, min turns the not-found value into the full length.
    const std::string_view territory = rest.substr(0, std::min(rest.find_first_of(".@"), rest.size()));
    // "1" stands for US measurement and "0" for metric, as in the Windows locale setting; callers
    // compare with "0".
    return (territory == "US" || territory == "LR" || territory == "MM") ? "1" : "0";
  }
  return "0";
}
