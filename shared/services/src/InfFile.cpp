#include "services/InfFile.h"

#include <cstring>
#include <new>

#include "core/ProfileFile.h"

IMPLEMENT_DYNCREATE(CButtonData, CObject)
IMPLEMENT_DYNCREATE(CInfFile, CObject)

const InfDefault CInfFile::kDefaults[] = {
    {"Title", "Text", "Corvane Tessaly V14"},
    {"Title", "Color", "RGB(200, 200, 64)"},
    {"Title", "Position", "0,10"},
    {"Title", "Align", "Centre"},
    {"Title", "Font", "Arial"},
    {"Title", "Size", "16"},
    {"Title", "Style", "Normal"},
    {"Copyright", "Text", "Copyright © Corvane Software. All rights reserved."},
    {"Copyright", "Color", "RGB(200, 200, 64)"},
    {"Copyright", "Position", "0,100"},
    {"Copyright", "Align", "Centre"},
    {"Copyright", "Font", "Arial"},
    {"Copyright", "Size", "18"},
    {"Copyright", "Style", "Normal"},
    {"About", "Color", "RGB(0,0,0)"},
    {"About", "Position", "400,200"},
    {"About", "Align", "Left"},
    {"About", "Font", "Arial"},
    {"About", "Size", "16"},
    {"About", "Style", "Normal"},
    {"Button", "Color", "RGB(200, 200, 64)"},
    {"Button", "Size", "200,17"},
    {"ButtonText", "Font", "Arial"},
    {"ButtonText", "Size", "22"},
    {"ButtonText", "Style", "Normal"},
};
const int CInfFile::kDefaultCount = static_cast<int>(sizeof kDefaults / sizeof kDefaults[0]);

namespace {

// The button keys, in the order of CButtonData's members.
constexpr const char* kButtonKeys[] = {"Text", "Help", "Cmnd", "Args", "Color", "Position", "Align", "Size", "Enable"};
constexpr const char* kButtonColor = "RGB(0,0,255)";
constexpr int kButtonSections = 10;

bool SectionPresent(const char* file, const char* section) {
  return !GetPrivateProfileSection(section, file).empty();
}

// The decimal number at the start of text, as the C library's atoi reads it.
int LeadingNumber(const char* text) { return textnum::ToInt(text ? text : ""); }

// The text after the first occurrence of ch, or null.
const char* After(const char* text, char ch) {
  const char* p = text ? std::strchr(text, ch) : nullptr;
  return p ? p + 1 : nullptr;
}

}  // namespace

CButtonData::CButtonData(const char* text, const char* help, const char* cmnd, const char* args, const char* color,
                         const char* position, const char* align, const char* size, const char* enable)
    : m_strText(text),
      m_strHelp(help),
      m_strCmnd(cmnd),
      m_strArgs(args),
      m_strColor(color),
      m_strPosition(position),
      m_strAlign(align),
      m_strSize(size),
      m_strEnable(enable) {}

void CButtonData::HardNewLine() { m_strHelp.Replace("\\n", "\n\r"); }

CInfFile::~CInfFile() {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) delete m_buttons[i];
  m_buttons.RemoveAll();
}

void CInfFile::DecodeFile(const char* file) {
  for (int n = 1; n <= kButtonSections; ++n) DecodeSection(file, CString::Formatted("Button%d", n));
}

void CInfFile::DecodeSection(const char* file, const char* section) {
  if (!SectionPresent(file, section)) return;
  CButtonData* button = AddButton();
  if (!button) return;
  CString* members[] = {&button->m_strText,  &button->m_strHelp,     &button->m_strCmnd,
                        &button->m_strArgs,  &button->m_strColor,    &button->m_strPosition,
                        &button->m_strAlign, &button->m_strSize,     &button->m_strEnable};
  for (size_t i = 0; i < std::size(kButtonKeys); ++i) {
    const char* fallback = std::strcmp(kButtonKeys[i], "Color") == 0 ? kButtonColor : "";
    *members[i] = GetPrivateProfileString(section, kButtonKeys[i], fallback, file, kMaxButtonValueLength);
  }
}

CString CInfFile::DecodeVarious(const char* file, const char* section, const char* key, const char* defaultValue) {
  if (!SectionPresent(file, section)) return defaultValue;
  CString text = GetPrivateProfileString(section, key, defaultValue, file, kMaxTextLength);
  text.Replace("\\n", "\n");
  return text;
}

void CInfFile::DecodeDefaults(const char* file, const char* section) {
  // An older form of the files kept these keys; the dialogs take their
  // values from the sections of each text area instead.
  (void)file;
  (void)section;
}

COLORREF CInfFile::GetColor(const char* value) {
  const char* r = After(value, '(');
  if (!r) return RGB(0, 0, 0);
  const char* g = After(r, ',');
  const char* b = After(g, ',');
  return RGB(LeadingNumber(r) & 0xFF, g ? LeadingNumber(g) & 0xFF : 0, b ? LeadingNumber(b) & 0xFF : 0);
}

UINT CInfFile::GetXY(const char* value) {
  const int x = LeadingNumber(value);
  const char* after = After(value, ',');
  const int y = after ? LeadingNumber(after) : 0;
  return MAKELONG(static_cast<WORD>(x & 0xFFFF), static_cast<WORD>(y & 0xFFFF));
}

enAlign CInfFile::GetAlign(const char* value) {
  const CString word(value);
  if (word.CompareNoCase("Left") == 0) return alLeft;
  if (word.CompareNoCase("Right") == 0) return alRight;
  return alCentre;
}

InfFontStyle CInfFile::GetStyle(const char* value, int normalWeight) {
  const char* text = value ? value : "";
  InfFontStyle style;
  style.weight = std::strstr(text, "Bold") ? 750 : normalWeight;
  style.italic = std::strstr(text, "Italic") != nullptr;
  style.underline = std::strstr(text, "Underline") != nullptr;
  return style;
}

CButtonData* CInfFile::GetButton(int index) const {
  if (index < 0 || index >= GetButtonCount()) return nullptr;
  return m_buttons[index];
}

void CInfFile::AddButton(CButtonData* button) {
  if (!button) return;
  try {
    m_buttons.Add(button);
  } catch (const std::bad_alloc&) {
    delete button;  // not added: the file would never free it
  }
}

CButtonData* CInfFile::AddButton() {
  CButtonData* button = new (std::nothrow) CButtonData;
  if (!button) return nullptr;
  const INT_PTR before = m_buttons.GetSize();
  AddButton(button);
  return m_buttons.GetSize() > before ? button : nullptr;
}

const char* CInfFile::Default(const char* section, const char* key) {
  for (const InfDefault& d : kDefaults)
    if (CString(d.section).CompareNoCase(section) == 0 && CString(d.key).CompareNoCase(key) == 0) return d.value;
  return "";
}

int CInfFile::NormalWeight(const char* section) {
  struct Weight {
    const char* section;
    int weight;
  };
  static constexpr Weight kWeights[] = {{"Title", 250}, {"Copyright", 200}, {"About", 250}, {"ButtonText", 500}};
  for (const Weight& w : kWeights)
    if (CString(w.section).CompareNoCase(section) == 0) return w.weight;
  return 0;
}
