/*
 * Translates character-set names to numeric codes and back by walking a fixed table. The
 * constructor fills in the built-in names; Load replaces them by consecutive string ids, while the
 * codes stay fixed. Names and codes are tied only by row index, so moving a row also changes which
 * string id names it.
 */
#include "norvat/Charset.h"

#include <cstdio>

#include "core/StringTable.h"

namespace {

struct CharsetRow {
  const char* name;
  BYTE code;
};

constexpr CharsetRow kCharsets[CCharset::kCount] = {
    {"ANSI", 0},          {"Baltic", 186},       {"Chinese Big 5", 136}, {"Domyślne", 1},
    {"Eastern Europe", 238}, {"GB2312", 134},    {"Greek", 161},         {"Hangul", 129},
    {"MAC", 77},          {"OEM", 255},          {"Russian", 204},       {"Shift JIS", 128},
    {"Symbol", 2},        {"Turkish", 162},      {"Korean Johab", 130},  {"Hebrew", 177},
    {"Arabic", 178},      {"Thai", 222},
};

}  // namespace

CCharset::CCharset() {
  for (int i = 0; i < kCount; ++i) m_names[i] = kCharsets[i].name;
}

void CCharset::Load(UINT nFirstId) {
  for (int i = 0; i < kCount; ++i) {
    CString name;
    // A missing string falls back to the built-in name, so after a second Load no name from the
    // first one remains.
    m_names[i] = AppStringTable().Lookup(nFirstId + static_cast<UINT>(i), name) ? name : CString(kCharsets[i].name);
  }
}

BYTE CCharset::GetCode(const char* name) const {
  for (int i = 0; i < kCount; ++i) {
    if (m_names[i].CompareNoCase(name) == 0) return kCharsets[i].code;
  }
  return kUnknownCode;
}

const char* CCharset::GetName(int code) const {
  for (int i = 0; i < kCount; ++i) {
    if (kCharsets[i].code == code) return m_names[i].GetString();
  }
  return nullptr;
}

bool CCharset::IsKnown(int code) const { return GetName(code) != nullptr; }

BYTE CCharset::GetCodeAt(int index) { return index >= 0 && index < kCount ? kCharsets[index].code : kUnknownCode; }

void CCharset::GetFontSettings(UINT nId, CString& face, BYTE& charSet, int& height, int& weight) const {
  constexpr UINT kFontCharsetId = 140;
  constexpr UINT kFontFaceId = 141;
  CString text;
  face = AppStringTable().Lookup(kFontFaceId, text) ? text : CString();
  charSet = GetCode(AppStringTable().Lookup(kFontCharsetId, text) ? text.GetString() : "");
  CString numbers;
  if (!AppStringTable().Lookup(nId, numbers)) return;
  int h = 0, w = 0;
  const int read = std::sscanf(numbers.GetString(), "%d,%d", &h, &w);
  // What was not read keeps the caller's value: "22" sets the height alone, "60, 600" sets both
  // because %d skips the blank.
  if (read >= 1) height = h;
  if (read >= 2) weight = w;
}
