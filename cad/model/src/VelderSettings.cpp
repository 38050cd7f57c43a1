/*
 * Keeps the CAD program's lasting settings in named sections of a profile, with a default for each
 * entry read. Drawing defaults go through one table that gives every item a US and an ISO entry;
 * callers see lengths in millimetres, while US entries hold inches. The two option words work
 * differently: they are read on first use, changed in memory and written back by SaveOptions and
 * SaveOptionsEx. VelderSettings() hands out the object in force, which SetVelderSettings can
 * replace.
 */
#include "cadmodel/VelderSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Folders.h"

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kDefaults = "Defaults";
constexpr const char* kDefaultsNc = "Defaults\\NC";

// One drawing default: the number callers ask for and, per standard, the entry name and the text
// used when it is absent. US texts are in inches, ISO texts in millimetres.
struct DefaultItem {
  int item;
  const char* usEntry;
  const char* usDefault;
  const char* isoEntry;
  const char* isoDefault;
};

// The ellipse row names the same entry for both standards, so a count written for one is read back
// for the other.
constexpr DefaultItem kDefaultItems[] = {
    {1, "LineWidth US", "0.0", "LineWidth ISO", "0.0"},
    {2, "CopyWidth US", "0.010", "CopyWidth ISO", "0.25"},
    {4, "FilletRad US", "0.25", "FilletRad ISO", "5.0"},
    {8, "CircleDia US", "0.5", "CircleDia ISO", "10.0"},
    {16, "Pointsize US", "0.2", "Pointsize ISO", "5.0"},
    {CVelderSettings::kEllipseSegments, "EllipseSeg", "24.0", "EllipseSeg", "24.0"},
    {64, "PageWidth US", "18.0", "PageWidth ISO", "297.0"},
    {128, "PageHeight US", "12.0", "PageHeight ISO", "210.0"},
    {256, "Xborder US", "0.25", "Xborder ISO", "5.0"},
    {512, "Yborder US", "0.25", "Yborder ISO", "5.0"},
    {4096, "CopyTol US", "0.0005", "CopyTol ISO", "0.001"},
};

// Compares for equality, so a sum of item numbers is not split up. ReadDefault turns the nullptr
// of an unknown item into 0.0, WriteDefault into FALSE.
const DefaultItem* FindItem(int item) {
  for (const DefaultItem& d : kDefaultItems)
    if (d.item == item) return &d;
  return nullptr;
}

// The leading number of a text, as the C library's atof reads it but
// without regard to the locale; 0 when there is none.
double LeadingNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  // std::from_chars rejects a leading plus sign, which atof accepts, so it is stepped over by
  // hand.
  if (*text == '+') ++text;
  double value = 0.0;
  // Parsing stops at the first character outside the number, so a unit suffix does no harm:
  // "0.25000000 IN" gives 0.25.
  const auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
  (void)end;
  return ec == std::errc() ? value : 0.0;
}

// A real written with "%f" (and a suffix), whatever the locale's point.
CString FormatReal(const char* format, double value) {
  CString text = CString::Formatted(format, value);
  // A locale with a decimal comma would give "0,25", which LeadingNumber reads as 0, so the comma
  // must become a point before the text is stored.
  text.Replace(',', '.');
  return text;
}

CVelderSettings* g_installed = nullptr;

}  // namespace

CVelderSettings::CVelderSettings() {
  m_profile.SetRegistryKey("Corvane Tessaly");
  m_profile.SetProfileName("CAD");
}

void CVelderSettings::LoadWord(const char* entry, DWORD defaultValue, DWORD& word) {
  word = m_profile.GetProfileInt(kSettings, entry, static_cast<int>(defaultValue));
}

BOOL CVelderSettings::SaveWord(const char* entry, DWORD word) {
  return m_profile.WriteProfileInt(kSettings, entry, static_cast<int>(word));
}

void CVelderSettings::LoadOptions() { LoadWord("Options", kDefaultOptions, m_nOptions); }
BOOL CVelderSettings::SaveOptions() { return SaveWord("Options", m_nOptions); }
void CVelderSettings::LoadOptionsEx() { LoadWord("OptionsEx", kDefaultOptionsEx, m_nOptionsEx); }
BOOL CVelderSettings::SaveOptionsEx() { return SaveWord("OptionsEx", m_nOptionsEx); }

// kNotLoaded marks a word not yet read from the profile. A mask of several bits gives TRUE when at
// least one is set.
BOOL CVelderSettings::GetOption(DWORD mask) {
  if (m_nOptions == kNotLoaded) LoadOptions();
  return (m_nOptions & mask) != 0 ? TRUE : FALSE;
}

BOOL CVelderSettings::GetOptionEx(DWORD mask) {
  if (m_nOptionsEx == kNotLoaded) LoadOptionsEx();
  return (m_nOptionsEx & mask) != 0 ? TRUE : FALSE;
}

// Loads first, so that the change is made to the stored options and not to the marker value.
// SaveOptions must follow for it to last. With options 0x5, mask 0x4 and on FALSE, the word
// becomes 0x1.
BOOL CVelderSettings::SetOption(DWORD mask, BOOL on) {
  if (m_nOptions == kNotLoaded) LoadOptions();
  m_nOptions = on ? (m_nOptions | mask) : (m_nOptions & ~mask);
  return on;
}

BOOL CVelderSettings::SetOptionEx(DWORD mask, BOOL on) {
  if (m_nOptionsEx == kNotLoaded) LoadOptionsEx();
  m_nOptionsEx = on ? (m_nOptionsEx | mask) : (m_nOptionsEx & ~mask);
  return on;
}

// Gives lengths in millimetres for both standards: a US entry "0.25" comes back as 0.25 * 25.4 =
// 6.35, an ISO entry "5.0" as 5. An unknown item gives 0.
double CVelderSettings::ReadDefault(bool us, int item) {
  const DefaultItem* d = FindItem(item);
  if (!d) return 0.0;
  const CString text = m_profile.GetProfileString(kDefaults, us ? d->usEntry : d->isoEntry,
                                                  us ? d->usDefault : d->isoDefault);
  const double value = LeadingNumber(text.GetString());
  if (item != kEllipseSegments) return us ? value * 25.4 : value;
  // A count of segments: limited, rounded, and even.
  const double limited = std::fmin(std::fmax(value, 4.0), us ? 90.0 : 360.0);
  // Both upper limits are even, so adding one to an odd count cannot pass them: 89 becomes 90. NaN
  // ends as 4, because fmax then returns its other argument.
  long count = std::lround(limited);
  if (count % 2 != 0) ++count;
  return static_cast<double>(count);
}

// Takes millimetres and stores inches for US, so 6.35 is written as "0.25000000 IN". A segment
// count is stored as given; its limits and rounding are applied on reading.
BOOL CVelderSettings::WriteDefault(bool us, int item, double value) {
  const DefaultItem* d = FindItem(item);
  if (!d) return FALSE;
  CString text;
  if (item == kEllipseSegments)
    text = FormatReal("%.8f", value);
  else
    text = us ? FormatReal("%.8f IN", value / 25.4) : FormatReal("%.8f mm", value);
  return m_profile.WriteProfileString(kDefaults, us ? d->usEntry : d->isoEntry, text.GetString());
}

double CVelderSettings::GetDefaultValue(int standard, int item) {
  return standard == kStandardUS ? GetDefaultUS(item) : GetDefaultISO(item);
}

BOOL CVelderSettings::SetDefaultValue(int standard, int item, double value) {
  return standard == kStandardUS ? SetDefaultUS(item, value) : SetDefaultISO(item, value);
}

double CVelderSettings::GetDefaultUS(int item) { return ReadDefault(true, item); }
double CVelderSettings::GetDefaultISO(int item) { return ReadDefault(false, item); }
BOOL CVelderSettings::SetDefaultUS(int item, double value) { return WriteDefault(true, item, value); }
BOOL CVelderSettings::SetDefaultISO(int item, double value) { return WriteDefault(false, item, value); }

double CVelderSettings::GetSplineTolerance() {
  return LeadingNumber(m_profile.GetProfileString(kDefaults, "Spline Tolerance", "0.01").GetString());
}

BOOL CVelderSettings::SetSplineTolerance(double tolerance) {
  return m_profile.WriteProfileString(kDefaults, "Spline Tolerance", FormatReal("%f", tolerance).GetString());
}

// A COLORREF has red in its low byte, so 0x0000FF is red, not blue.
COLORREF CVelderSettings::GetMarkerColor() { return m_profile.GetProfileInt(kDefaults, "MarkerColor", 0x0000FF); }
int CVelderSettings::GetFontSelection() {
  return static_cast<int>(m_profile.GetProfileInt(kDefaults, "Font Selection", 1));
}
BOOL CVelderSettings::SetFontSelection(int selection) {
  return m_profile.WriteProfileInt(kDefaults, "Font Selection", selection);
}
int CVelderSettings::GetCharset() { return static_cast<int>(m_profile.GetProfileInt(kDefaults, "Charset", 1)); }
COLORREF CVelderSettings::GetPaperColor() { return m_profile.GetProfileInt(kDefaults, "PaperColor", 0xFFFFFF); }
COLORREF CVelderSettings::GetPenColor() { return m_profile.GetProfileInt(kDefaults, "PenColor", 0x000000); }

// Without a stored entry the locale decides: 0 for metric, 1 for inches.
int CVelderSettings::GetDefaultUnits() {
  return static_cast<int>(m_profile.GetProfileInt(kDefaults, "Units", LocaleIsMetric() ? 0 : 1));
}

CString CVelderSettings::GetDefaultDescription(int standard) {
  return standard == kStandardUS ? m_profile.GetProfileString(kDefaults, "Description US", "C")
                                 : m_profile.GetProfileString(kDefaults, "Description ISO", "A4");
}

int CVelderSettings::GetDimensionFormat(int defaultFormat) {
  return static_cast<int>(m_profile.GetProfileInt(kDefaults, "Dimension format", defaultFormat));
}

int CVelderSettings::GetNcOptions() { return static_cast<int>(m_profile.GetProfileInt(kDefaultsNc, "Options", 0)); }
BOOL CVelderSettings::SetNcOptions(int options) { return m_profile.WriteProfileInt(kDefaultsNc, "Options", options); }
CString CVelderSettings::GetNcPostProcessor() { return m_profile.GetProfileString(kDefaultsNc, "PostProcessor", ""); }
CString CVelderSettings::GetNcOutputFolder() {
  // The fallback is worked out before the lookup, even when the entry exists, and itself comes
  // from the profile if set there.
  return m_profile.GetProfileString(kDefaultsNc, "OutputFolder", GetDrawingsFolder().GetString());
}
CString CVelderSettings::GetNcOutputExt() { return m_profile.GetProfileString(kDefaultsNc, "OutputExt", ""); }

CString CVelderSettings::GetUserName() { return m_profile.GetProfileString("User", "Name", ""); }
CString CVelderSettings::GetUserCompany() { return m_profile.GetProfileString("User", "Company", ""); }

CString CVelderSettings::GetDrawingsFolder() {
  return m_profile.GetProfileString("Folders", "Drawings", GetDefaultDrawingsFolder().GetString());
}

CString CVelderSettings::GetDefaultDrawingsFolder() {
  const CString documents = folders::PersonalFolder();
  CString drawings = documents;
  drawings += "/CorvaneWorks/Drawings";
  // The subfolder is not created here; unless PathKind reports 2 for it, the documents folder
  // itself is returned.
  return folders::PathKind(drawings.GetString()) == 2 ? drawings : documents;
}

int CVelderSettings::GetUnicodeEnable() {
  CProfileSwitch common(m_profile, "Common");
  return static_cast<int>(m_profile.GetProfileInt("Unicode", "Enable", 0));
}

bool CVelderSettings::LocaleIsMetric() {
  const char* names[] = {"LC_ALL", "LC_MEASUREMENT", "LANG"};
  // The order matters: the first variable that is set and not empty decides alone, as LC_ALL
  // overrides LC_MEASUREMENT and that overrides LANG.
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    // language_TERRITORY.codeset@modifier: the US and its neighbours in
    // customary units measure in inches.
    const char* territory = std::strchr(value, '_');
    // "en_US.UTF-8" gives false and "de_DE" true. A name without an underscore, such as "C", has
    // no territory and counts as metric.
    return !(territory && (std::strncmp(territory + 1, "US", 2) == 0 || std::strncmp(territory + 1, "LR", 2) == 0 ||
                           std::strncmp(territory + 1, "MM", 2) == 0));
  }
  return true;
}

CVelderSettings& VelderSettings() {
  static CVelderSettings builtIn;
  return g_installed ? *g_installed : builtIn;
}

// Takes no ownership: the object must outlive its time as the installed one. Null brings back the
// built-in object, and the returned pointer lets a caller restore the former state.
CVelderSettings* SetVelderSettings(CVelderSettings* settings) {
  CVelderSettings* previous = g_installed;
  g_installed = settings;
  return previous;
}

// ---- unit display of the value dialogs

namespace {

constexpr const char* kDialogs = "Dialogs";

// Entries and defaults of one item for each unit system: 0 millimetre,
// 1 inch, 2 the user's own.
template <class T>
struct UnitRow {
  const char* entries[3];
  T defaults[3];
};

// These strings are lookup keys in the profile; altering one character leaves stored values unread
// and brings the defaults back.
constexpr UnitRow<int> kDecimalPlaces = {
    {"Decimal places - mm", "Decimal places - Inch", "Decimal places - User"}, {3, 4, 4}};
constexpr UnitRow<const char*> kUnitsDescriptor = {
    {"Units desciptor - mm", "Units desciptor - Inch", "Units desciptor - User"}, {"mm", "\"", "cm"}};
constexpr UnitRow<int> kDensityPlaces = {
    {"Decimal places, density - mm", "Decimal places, density - Inch", "Decimal places, density - User"},
    {3, 4, 4}};
constexpr UnitRow<const char*> kDensityDescriptor = {
    {"Units desciptor, density - mm", "Units desciptor, density - Inch", "Units desciptor, density - User"},
    {"kg/m^3", "lb/ft^3", "g/cm^3"}};

// Keeps the index inside the three-element rows: 2 stays 2, while 7 or -1 falls back to the
// millimetre row.
int UnitsRow(int units) { return units == 1 || units == 2 ? units : 0; }

int ReadRow(const CAppProfile& profile, const UnitRow<int>& row, int units) {
  const int i = UnitsRow(units);
  return static_cast<int>(profile.GetProfileInt(kDialogs, row.entries[i], row.defaults[i]));
}

CString ReadRow(const CAppProfile& profile, const UnitRow<const char*>& row, int units) {
  const int i = UnitsRow(units);
  return profile.GetProfileString(kDialogs, row.entries[i], row.defaults[i]);
}

}  // namespace

int CVelderSettings::GetDecimalPlaces(int units) { return ReadRow(m_profile, kDecimalPlaces, units); }
CString CVelderSettings::GetUnitsDescriptor(int units) { return ReadRow(m_profile, kUnitsDescriptor, units); }
int CVelderSettings::GetDensityDecimalPlaces(int units) { return ReadRow(m_profile, kDensityPlaces, units); }
CString CVelderSettings::GetDensityUnitsDescriptor(int units) {
  return ReadRow(m_profile, kDensityDescriptor, units);
}

int CVelderSettings::GetAngleDecimalPlaces() {
  return static_cast<int>(m_profile.GetProfileInt(kDialogs, "Decimal places - Angle", 3));
}

CString CVelderSettings::GetAngleUnitsDescriptor() {
  return m_profile.GetProfileString(kDialogs, "Units desciptor - Angle", "Deg");
}
