/*
 * Helps the text dialogs with three jobs: changing line ends between field and record form,
 * drawing the face preview, and filling the face and character set combos. The dialogs own the
 * values, such as the LOGFONT that PreviewFont builds and DrawFacePreview uses; the functions here
 * keep no state between calls.
 */
#include "glyphery/TextFields.h"

#include <string>

#include "core/CodePage.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/Resources.h"
#include "gui/CommonControls.h"
#include "norvat/Charset.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/EnumFontFamily.h"
#include "unicodex/UnicodeExchange.h"

namespace glyphery {

namespace {

constexpr int kTrueTypeFonts = 4;
constexpr BYTE kTrueTypePrecision = 4;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the pattern, such
  // as \r\n for \n, is not found again and the loop ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

CString ToField(const CString& text) { return CString(Replaced(text.GetString(), "\r\n", "\n")); }
// Goes through ToField first so that breaks already in record form do not gain a second \r:
// "a\r\nb\nc" turns into "a\r\nb\r\nc".
CString ToRecord(const CString& text) { return CString(Replaced(ToField(text).GetString(), "\n", "\r\n")); }

int StoreRecordText(char16_t* text, size_t capacity, const char* value) {
  SetRecordText(text, capacity, value);
  // Measures the field after the write, not the value passed in.
  return static_cast<int>(unicodex::FixedText(text, capacity).size());
}

LOGFONT PreviewFont(const CString& face, BYTE charset, bool italic) {
  LOGFONT lf{};
  lf.lfHeight = 24;
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = kTrueTypePrecision;
  SetFaceName(lf, face);
  return lf;
}

void DrawFacePreview(const DRAWITEMSTRUCT& dis, const LOGFONT& lf, const CString& face, int justify) {
  CDC& dc = *dis.pDC;
  const RECT frame{dis.rcItem.left + 2, dis.rcItem.top + 2, dis.rcItem.right - 2, dis.rcItem.bottom - 2};
  {
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&white);
    dc.Rectangle(frame);
    // Pen and brush must leave the device context before the end of this block destroys them.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
  if (face.IsEmpty()) return;
  const RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  CFont font;
  font.CreateFontIndirect(lf);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const int room = inner.right - inner.left;
  std::u16string units = codepage::ToUtf16(face.GetString());
  CString shown = face;
  // Drops one UTF-16 unit at a time from the end and adds three dots until the name fits; one unit
  // is kept even if that is still too wide.
  while (dc.GetTextExtent(shown).cx > room && units.size() > 1) {
    units.pop_back();
    shown = CString(codepage::FromUtf16(units) + "...");
  }
  const SIZE size = dc.GetTextExtent(shown);
  // With room 100 and a text 60 wide, centred starts 20 in, left 0 and right 40.
  int x = inner.left + (room - size.cx) / 2;
  if (justify == kJustifyLeft) x = inner.left;
  else if (justify == kJustifyRight) x = inner.right - size.cx;
  dc.TextOut(x, inner.top + (inner.bottom - inner.top - size.cy) / 2, shown);
  dc.SelectObject(oldFont);
}

void FillFaceCombo(CEnumFontFamily& fonts, CComboWnd& combo, BYTE charset, const CString& face) {
  combo.ResetContent();
  fonts.FillCombo(nullptr, &combo, charset, nullptr, kTrueTypeFonts);
  // CB_ERR clears the selection, which happens for an empty name and for one that is not in the
  // list.
  combo.SetCurSel(face.IsEmpty() ? CB_ERR : combo.FindStringExact(-1, face));
}

void FillCharsetCombo(CComboWnd& combo, BYTE charset) {
  CCharset table;
  table.Load(IDS_CHARSET_FIRST);
  combo.ResetContent();
  table.FillCombo(combo);
  const char* name = table.GetName(charset);
  combo.SetCurSel(name ? combo.FindStringExact(-1, name) : CB_ERR);
}

BYTE SelectedCharset(const CComboWnd& combo) {
  CCharset table;
  table.Load(IDS_CHARSET_FIRST);
  const int index = combo.GetCurSel();
  // Looks the code up by name, not by row, so the order of the combo need not match the table.
  return table.GetCode(index >= 0 ? combo.GetLBText(index).GetString() : "");
}

}  // namespace glyphery
