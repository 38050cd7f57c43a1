// The font families a program can offer for a character set, as a dialog's
// logic sees them: a source that lists the families of a character set
// (each family once, scalable ones marked as TrueType), installed once per
// process. The window layer installs the system's fonts; tests and headless
// forms install a fixed list.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"

// Font types of a family, as the font-type masks of the callers use them.
enum : int {
  RASTER_FONTTYPE = 0x0001,
  DEVICE_FONTTYPE = 0x0002,
  TRUETYPE_FONTTYPE = 0x0004,
};

struct FontFamilyInfo {
  CString name;
  int type = TRUETYPE_FONTTYPE;
};

class IFontFamilySource {
 public:
  virtual ~IFontFamilySource() = default;
  // The families that write the character set (every family for the
  // default set, 1), limited to the face when one is given; each name once,
  // in the source's order.
  virtual std::vector<FontFamilyInfo> GetFamilies(BYTE charset, const char* face) const = 0;
};

// The process's source; null before one is installed.
IFontFamilySource* GetFontFamilySource();
// Installs a source (the caller keeps it; null removes it) and returns the
// one it replaces.
IFontFamilySource* SetFontFamilySource(IFontFamilySource* source);

// A fixed list: each entry a family of one character set.
class CFixedFontFamilies : public IFontFamilySource {
 public:
  struct Entry {
    CString name;
    BYTE charset = 0;
    int type = TRUETYPE_FONTTYPE;
  };
  CFixedFontFamilies() = default;
  explicit CFixedFontFamilies(std::vector<Entry> entries) : m_entries(std::move(entries)) {}
  void Add(const char* name, BYTE charset, int type = TRUETYPE_FONTTYPE) { m_entries.push_back({name, charset, type}); }

  std::vector<FontFamilyInfo> GetFamilies(BYTE charset, const char* face) const override;

 private:
  std::vector<Entry> m_entries;
};

// The names of the families of the source whose type shares a bit with the
// mask, each once, in the source's order.
std::vector<CString> ListFontFamilies(const IFontFamilySource& source, BYTE charset, const char* face, int typeMask);
