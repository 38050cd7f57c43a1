/*
 * Keeps one process-wide pointer to a font source and answers queries from a fixed list.
 * ListFontFamilies works on whichever source it is handed, not on the installed one, and narrows
 * its families by type. The installed pointer has no lock and is not owned here.
 */
#include "norvat/FontFamilies.h"

#include <algorithm>

namespace {

IFontFamilySource*& Installed() {
  static IFontFamilySource* source = nullptr;
  return source;
}

constexpr BYTE kDefaultCharset = 1;

bool Holds(const std::vector<FontFamilyInfo>& list, const CString& name) {
  return std::any_of(list.begin(), list.end(), [&](const FontFamilyInfo& f) { return f.name == name; });
}

}  // namespace

IFontFamilySource* GetFontFamilySource() { return Installed(); }

IFontFamilySource* SetFontFamilySource(IFontFamilySource* source) {
  IFontFamilySource* previous = Installed();
  Installed() = source;
  return previous;
}

std::vector<FontFamilyInfo> CFixedFontFamilies::GetFamilies(BYTE charset, const char* face) const {
  std::vector<FontFamilyInfo> families;
  for (const Entry& e : m_entries) {
    if (charset != kDefaultCharset && e.charset != charset) continue;
    if (face && *face && e.name.CompareNoCase(face) != 0) continue;
    // The first entry of a name wins: listed under two character sets, it appears once for charset
    // 1, with the first entry's type.
    if (!Holds(families, e.name)) families.push_back({e.name, e.type});
  }
  return families;
}

std::vector<CString> ListFontFamilies(const IFontFamilySource& source, BYTE charset, const char* face, int typeMask) {
  std::vector<CString> names;
  for (const FontFamilyInfo& f : source.GetFamilies(charset, face)) {
    if ((f.type & typeMask) == 0) continue;
    // Checked again because the source may be another implementation.
    if (std::find(names.begin(), names.end(), f.name) == names.end()) names.push_back(f.name);
  }
  return names;
}
