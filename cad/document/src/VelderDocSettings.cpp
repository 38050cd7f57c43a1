// Settings (ids 0-33) and values (ids 0-76) by id, their defaults and
// their automation keys.
#include "caddocument/VelderDoc.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cadmodel/VelderSettings.h"

namespace {

// Ids 0-23 name a slot directly. Id 24 has no slot and is rejected by SettingSlot.
constexpr int kSlotCount = 24;

// The settings kept in the high half of a slot: id 25 + i lives in the
// high half of slot kHighHalfSlot[i]; the slot's own id is its low half.
constexpr int kFirstHighId = 25;
// For example, id 26 gives i = 1 and so the high half of slot 8, whose low half is setting 8.
constexpr int kHighHalfSlot[] = {21, 8, 10, 6, 2, 14, 0, 12, 9};

// The index of a key is its setting id, so the order must not change. The 24 keys cover ids 0-23;
// the high-half settings have none.
constexpr const char* kSettingKeys[] = {
    "LINESTYLE", "POINTSTYLE",  "ARCDIR",     "REPEAT",    "POLYGON",     "PRLDIRECTION",
    "RESETPROPERTIES", "iTEXTANGLE", "TEXTALIGN", "MARKERSIZE", "SYMMIRROR", "NOTESTYLE",
    "HATCHSTYLE", "DIMFORMAT",  "DIMPLACESIN", "DIMPLACESMM", "NEARPIXELS", "RPTNX",
    "RPTNY",     "RPTNL",       "ROTATE",     "GROUPNUMBER", "BKCOLOR",   "FGCOLOR"};

// Here too the index is the id. The 44 keys cover ids 0-43, and later values cannot be reached by
// key.
constexpr const char* kValueKeys[] = {
    "LINEWIDTH",    "CIRCLEDIA",    "ARCRADIUS",     "ORTHANGLE",    "INTLANGLE",       "POINTSIZE",
    "POLYGONRAD",   "NEARMODETOL",  "PRLDISTANCE",   "FILLETRADIUS", "CHAMFERSIZE",     "CHAMFERANGLE",
    "ISOCIRCLEDIA", "ELLIPSEMAJORAXIS", "ELLIPSEANGLE", "ELLIPSEMINORAXIS", "COPYTOLERANCE", "ZSURFACE",
    "DEPTH",        "CURVEFILLET",  "SYMSCALE",      "SYMANGLE",     "NOTEARROWSIZE",   "HATCHANGLE",
    "HATCHWIDTH",   "STRIPWIDTH",   "DENSITY",       "DIMLEADEREX",  "DIMARROWSIZE",    "DIMTEXTOFFSET",
    "DIMSTANDOFF",  "DIMALIGNMENT", "RPTDELTAX",     "RPTDELTAY",    "RPTANGLE",        "RPTSKEW",
    "DIMSCALE",     "DWGSCALE",     "COPYWIDTH",     "TEXTANGLE",    "STROKEHEIGHT",    "STROKESCALE",
    "BULGE1",       "BULGE2"};

// Value ids with a meaning of their own.
enum : int {
  // The first three describe the same roundness, and GetValue and SetValue derive one from
  // another.
  kValueCircleDia = 1,
  kValueArcRadius = 2,
  kValueFilletRadius = 9,
  kValueNcOptions = 73,
};

// Setting ids with a meaning of their own.
enum : int {
  kSettingTextAlign = 8,
  kSettingNotesOpen = 25,
  kSettingCharset = 26,
  kSettingCircleDirection = 29,
};

// Items of the new-drawing defaults.
enum : int {
  kItemLineWidth = 1,
  kItemCopyWidth = 2,
  kItemFilletRad = 4,
  kItemCircleDia = 8,
  kItemPointSize = 16,
  kItemCopyTol = 4096,
};

constexpr int kDefaultDimensionFormat = 0x34018C07;

// Ignores case and returns -1 for a null or unknown key.
int FindKey(const char* key, const char* const* keys, int count) {
  if (!key) return -1;
  for (int i = 0; i < count; ++i)
    if (CString(keys[i]).CompareNoCase(key) == 0) return i;
  return -1;
}

}  // namespace

// The NC option word travels as the low 32 bits of value 73's bit pattern.
namespace {

// This copies bits and does not convert the number: options 5 becomes a double of about 2.5e-323,
// not 5.0. Only ValueAsOptions reads it back correctly.
double OptionsAsValue(uint32_t options) {
  const uint64_t bits = options;
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t ValueAsOptions(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<uint32_t>(bits);
}

}  // namespace

// Sets half to 0 for a whole 32-bit slot, 1 for the low and 2 for the high 16 bits: id 3 gives
// slot 3 and 0, id 8 slot 8 and 1, id 26 slot 8 and 2. On false the outputs are untouched.
bool CVelderDoc::SettingSlot(int id, int& slot, int& half) {
  if (id >= kFirstHighId && id < velder::kSettingCount) {
    slot = kHighHalfSlot[id - kFirstHighId];
    half = 2;
    return true;
  }
  if (id < 0 || id >= kSlotCount) return false;
  slot = id;
  half = 0;
  for (int s : kHighHalfSlot)
    if (s == id) half = 1;
  return true;
}

unsigned int CVelderDoc::GetSetting(int id) const {
  int slot = 0, half = 0;
  if (!SettingSlot(id, slot, half)) return 0;
  const uint32_t word = m_nSetting[slot];
  if (half == 0) return word;
  const unsigned int value = half == 1 ? (word & 0xFFFFu) : (word >> 16);
  // A stored charset of 0 or above 255 counts as unset, and the program's own charset is returned
  // instead.
  if (id == kSettingCharset && (value == 0 || value > 255))
    return static_cast<unsigned int>(VelderSettings().GetCharset());
  return value;
}

void CVelderDoc::SetSetting(int id, unsigned int value) {
  int slot = 0, half = 0;
  if (!SettingSlot(id, slot, half)) return;
  // Must run before the write, as it compares with the old value. Only a switch between zero and
  // nonzero marks the drawing modified; going from 1 to 2 does not.
  if (id == kSettingNotesOpen && ((GetSetting(id) != 0) != ((value & 0xFFFFu) != 0))) SetModifiedFlag();
  // A half is replaced without touching its neighbour, and a value for it is cut to 16 bits.
  // Writing 0x27 to setting 8 turns the word 0x00010007 into 0x00010027.
  uint32_t& word = m_nSetting[slot];
  if (half == 0)
    word = value;
  else if (half == 1)
    word = (word & 0xFFFF0000u) | (value & 0xFFFFu);
  else
    word = (word & 0x0000FFFFu) | ((value & 0xFFFFu) << 16);
}

double CVelderDoc::GetValue(int id) const {
  if (id < 0 || id >= velder::kValueCount) return 0.0;
  // Ids from 40 on live in the second array, shifted down by 40.
  if (id >= 40) return m_dValueEx[id - 40];
  // A zero among these three means not set, and the others stand in for it. With only a radius of
  // 5 stored, the diameter reads as 10 and the fillet as 5.
  const double dia = m_dValue[kValueCircleDia];
  const double radius = m_dValue[kValueArcRadius];
  const double fillet = m_dValue[kValueFilletRadius];
  switch (id) {
    case kValueCircleDia:
      return dia != 0.0 ? dia : radius != 0.0 ? 2.0 * radius : fillet != 0.0 ? 2.0 * fillet : 0.0;
    case kValueArcRadius:
      return radius != 0.0 ? radius : dia != 0.0 ? 0.5 * dia : fillet != 0.0 ? fillet : 0.0;
    case kValueFilletRadius:
      return fillet != 0.0 ? fillet : dia != 0.0 ? 0.5 * dia : radius;
    default:
      return m_dValue[id];
  }
}

void CVelderDoc::SetValue(int id, double value) {
  if (id < 0 || id >= velder::kValueCount) return;
  // Setting one of the three also fills the others that are still zero. From all zeros, a diameter
  // of 10 stores radius 5 and fillet 5; a later radius of 8 leaves the diameter at 10.
  double* v = m_dValue;
  switch (id) {
    case kValueCircleDia:
      if (v[kValueArcRadius] == 0.0) v[kValueArcRadius] = value / 2.0;
      if (v[kValueFilletRadius] == 0.0) v[kValueFilletRadius] = value / 2.0;
      break;
    case kValueArcRadius:
      if (v[kValueCircleDia] == 0.0) v[kValueCircleDia] = 2.0 * value;
      if (v[kValueFilletRadius] == 0.0) v[kValueFilletRadius] = value;
      break;
    case kValueFilletRadius:
      if (v[kValueCircleDia] == 0.0) v[kValueCircleDia] = 2.0 * value;
      if (v[kValueArcRadius] == 0.0) v[kValueArcRadius] = value;
      break;
    default:
      break;
  }
  if (id >= 40)
    m_dValueEx[id - 40] = value;
  else
    v[id] = value;
  // The NC options are shared with the program settings, so a change here is passed on at once.
  if (id == kValueNcOptions) VelderSettings().SetNcOptions(static_cast<int>(ValueAsOptions(value)));
}

BOOL CVelderDoc::TestNcOption(DWORD mask) const {
  // The mask applies to the upper 16 bits of the option word: options 0x00020000 with mask 2 give
  // TRUE.
  return ((ValueAsOptions(m_dValueEx[kValueNcOptions - 40]) >> 16) & mask) != 0 ? TRUE : FALSE;
}

int CVelderDoc::FindSettingKey(const char* key) {
  return FindKey(key, kSettingKeys, static_cast<int>(std::size(kSettingKeys)));
}

int CVelderDoc::FindValueKey(const char* key) {
  return FindKey(key, kValueKeys, static_cast<int>(std::size(kValueKeys)));
}

void CVelderDoc::ResetSettings() {
  CVelderSettings& app = VelderSettings();
  // Everything is zeroed first, so settings not named below end up as 0.
  std::fill(std::begin(m_nSetting), std::end(m_nSetting), 0u);
  std::fill(std::begin(m_nReserved), std::end(m_nReserved), 0);
  // Plain assignments overwrite a whole slot, both halves included, so each must come before the
  // SetSetting call for the high half of the same slot. Slot 9 gets 3 here and 12 from setting 33,
  // giving 0x000C0003.
  m_nSetting[2] = 1;
  m_nSetting[7] = 4;
  m_nSetting[9] = 3;
  SetSetting(33, 12);
  SetSetting(10, 0);
  SetSetting(27, 1);
  m_nSetting[13] = static_cast<uint32_t>(app.GetDimensionFormat(kDefaultDimensionFormat));
  m_nSetting[14] = 4;
  m_nSetting[15] = 3;
  // Has to stay ahead of the charset call below, which fills the high half of this slot.
  m_nSetting[8] = 7;
  m_nSetting[16] = 4;
  m_nSetting[22] = app.GetPaperColor();
  m_nSetting[23] = app.GetPenColor();
  SetSetting(kSettingTextAlign, 7);
  SetSetting(kSettingCharset, static_cast<unsigned int>(app.GetCharset()));
  SetSetting(kSettingCircleDirection, 1);
  SetSetting(31, 2);
}

void CVelderDoc::ResetValues() {
  CVelderSettings& app = VelderSettings();
  const int standard = StandardOfUnits();
  std::fill(std::begin(m_dValue), std::end(m_dValue), 0.0);
  std::fill(std::begin(m_dValueEx), std::end(m_dValueEx), 0.0);
  double* v = m_dValue;
  // The arrays are written directly to bypass the coupling in SetValue. The arc radius therefore
  // stays 0, and GetValue derives it from the diameter or the fillet radius.
  v[0] = app.GetDefaultValue(standard, kItemLineWidth);
  v[1] = app.GetDefaultValue(standard, kItemCircleDia);
  v[4] = 90.0;
  v[5] = app.GetDefaultValue(standard, kItemPointSize);
  v[7] = 2.0;
  v[9] = app.GetDefaultValue(standard, kItemFilletRad);
  v[10] = app.GetDefaultValue(standard, kItemFilletRad);
  v[11] = 45.0;
  v[16] = app.GetDefaultValue(standard, kItemCopyTol);
  v[20] = 1.0;
  v[22] = 2.54;
  v[23] = 45.0;
  v[24] = 2.54;
  v[25] = 0.1;
  v[26] = 1000.0;
  v[27] = 1.0;
  v[28] = 2.54;
  v[29] = 0.5;
  v[30] = 1.0;
  v[35] = 90.0;
  v[36] = 1.0;
  v[37] = 1.0;
  v[38] = app.GetDefaultValue(standard, kItemCopyWidth);
  double* x = m_dValueEx;  // ids 40-76
  x[42 - 40] = 0.55;
  x[45 - 40] = app.GetDefaultValue(standard, CVelderSettings::kEllipseSegments);
  x[51 - 40] = 10000.0;
  x[61 - 40] = 0.5;
  x[64 - 40] = 0.5;
  // The length limit of Compress: lines, circles, arcs and splines whose span is no longer than
  // this are dropped.
  x[65 - 40] = 0.00001;
  const double carried[] = {10.0, 1.0, 1000.0, 50.8, 12.7, 2.54, 127.0};  // ids 66-72
  for (int i = 0; i < 7; ++i) x[66 - 40 + i] = carried[i];
  // Written past SetValue, because the options come from the program settings and need not be sent
  // back.
  x[kValueNcOptions - 40] = OptionsAsValue(static_cast<uint32_t>(app.GetNcOptions()));
}
