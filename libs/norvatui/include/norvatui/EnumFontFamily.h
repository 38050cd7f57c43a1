// CEnumFontFamily: fills a combo box with the font families of a character
// set. The families come from the process's font-family source
// (norvat/FontFamilies.h); without one installed, from the system's font
// database: the scalable families are the TrueType ones, a character set
// stands for its writing system, and every family is listed once.
#pragma once

#include "core/Types.h"
#include "norvat/FontFamilies.h"

class CComboWnd;
class CDC;

class CEnumFontFamily {
 public:
  CEnumFontFamily() = default;
  virtual ~CEnumFontFamily() = default;

  // The families whose type meets the mask, each inserted at the top of
  // the list unless the combo box already holds the name (letter case
  // ignored). The device context is not needed and may be null.
  void Enumerate(CDC* pDC, CComboWnd* pCombo, BYTE charset, const char* face, int typeMask);
  // Every family of the character set added in order, unless the combo box
  // already holds exactly that name; the type value is kept and does not
  // filter.
  void FillCombo(CDC* pDC, CComboWnd* pCombo, BYTE charset, const char* face, int type);

  CComboWnd* GetCombo() const { return m_pCombo; }
  int GetFontType() const { return m_nFontType; }

  // The source used: the installed one, else the system's fonts.
  static const IFontFamilySource& Source();

 private:
  CComboWnd* m_pCombo = nullptr;
  int m_nFontType = 0;
};

// The system's fonts as a font-family source.
class CSystemFontFamilies : public IFontFamilySource {
 public:
  std::vector<FontFamilyInfo> GetFamilies(BYTE charset, const char* face) const override;
};
