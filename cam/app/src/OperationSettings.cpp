/*
 * Answers settings queries by forwarding them to the application object m_app, so no value is
 * cached here and whatever a setter changes is held by the application. Two settings are reshaped
 * on the way: the engraving font travels as one comma-separated text, and two bits of the setup
 * file option are repacked into a small option word. The arc tolerance is read from a global
 * instead of the application.
 */
#include "camapp/OperationSettings.h"

#include <cstdlib>

#include "camapp/OmbrixApp.h"
#include "toolpath/Span.h"

int COmbrixOperationSettings::GetRetractToClearplane() const { return m_app.GetRetractToClearplane(); }
int COmbrixOperationSettings::GetApproach() const { return m_app.GetApproach(); }
int COmbrixOperationSettings::GetStackedTabs() const { return m_app.GetStackedTabs(); }
int COmbrixOperationSettings::GetPspWarning() const { return m_app.GetPspWarning(); }
void COmbrixOperationSettings::SetPspWarning(int value) { m_app.SetPspWarning(value); }

// The field order kind, face, width, height, justify, charset is the one SetEngraveFont reads back
// by position, so the two must change together.
CString COmbrixOperationSettings::GetEngraveFont() const {
  CString face;
  int kind = 0, justify = 0;
  double width = 0.0, height = 0.0;
  BYTE charset = 0;
  m_app.GetEngraveFont(face, kind, width, height, justify, charset);
  return CString::Formatted("%d,%s,%f,%f,%d,%d", kind, face.GetString(), width, height, justify, charset);
}

void COmbrixOperationSettings::SetEngraveFont(const char* text) {
  const CString all(text ? text : "");
  // A text with fewer than six fields leaves the stored font as it was.
  if (CountNames(all) < 6) return;
  auto field = [&all](int i) { return GetNameAt(all, i); };
  m_app.SetEngraveFont(field(1).GetString(), std::atoi(field(0).GetString()), std::strtod(field(2).GetString(), nullptr),
                       std::strtod(field(3).GetString(), nullptr), std::atoi(field(4).GetString()),
                       std::atoi(field(5).GetString()));
}

void COmbrixOperationSettings::SetEngraveFontCharset(int charset) { m_app.SetEngraveFontCharset(charset); }

int COmbrixOperationSettings::GetUnicodeEnable() const { return m_app.GetUnicodeEnable(); }
void COmbrixOperationSettings::SetUnicodeEnable(int value) { m_app.SetUnicodeEnable(value); }

DWORD COmbrixOperationSettings::GetOptionWord() const {
  const int job = m_app.GetSetupFileOption();
  // Bit 32 becomes bit 1 and bit 64 becomes bit 2: an option of 96 gives 3, and 64 alone gives 2.
  return ((job & 32) ? 1u : 0u) | ((job & 64) ? 2u : 0u);
}

double COmbrixOperationSettings::GetArcTolerance() const { return g_dArcTolerance; }
