// CCharset: the table of the character sets offered to the user, eighteen
// names with the platform's font character-set code of each, in a fixed
// order. The codes are fixed; the names come from eighteen consecutive
// strings of the program's string table (each program keeps them under its
// own first id), a missing string giving the table's own name.
//
// The table links no window library: FillList adds the names to anything
// with AddString (a combo box of the window layer, a recording list).
#pragma once

#include <array>

#include "core/CString.h"
#include "core/Types.h"

class CCharset {
 public:
  static constexpr int kCount = 18;
  // The code a name not in the table stands for.
  static constexpr BYTE kUnknownCode = 255;

  CCharset();

  // Fills the names from the strings nFirstId … nFirstId + 17.
  void Load(UINT nFirstId);

  int GetCount() const { return kCount; }
  // The code of the first entry whose name equals the text, letter case
  // ignored; 255 when there is none.
  BYTE GetCode(const char* name) const;
  // The name of the first entry with the code; null when there is none.
  const char* GetName(int code) const;
  bool IsKnown(int code) const;
  const CString& GetNameAt(int index) const { return m_names[static_cast<size_t>(index)]; }
  static BYTE GetCodeAt(int index);

  // A font of the program's settings: the face (string 141), the character
  // set (the code of string 140's text) and a height and a weight read from
  // the string nId as "height,weight"; a number the text does not supply
  // stays as the caller set it.
  void GetFontSettings(UINT nId, CString& face, BYTE& charSet, int& height, int& weight) const;

  // Adds the names in table order.
  template <class List>
  void FillList(List& list) const {
    for (const CString& name : m_names) list.AddString(name.GetString());
  }
  template <class List>
  void FillCombo(List& list) const {
    FillList(list);
  }

 private:
  std::array<CString, kCount> m_names;
};
