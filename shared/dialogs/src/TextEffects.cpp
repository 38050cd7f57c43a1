/*
 * Draws multi-line text over whatever is already there, each line below the last, either plainly
 * or over a white copy set one pixel right and down.
 */
#include "dialogs/TextEffects.h"

#include "norvat/StringUtils.h"

BOOL PlainTextOut(CDC* pDC, int x, int y, const char* text, int length, COLORREF colour) {
  if (!pDC || !text || length <= 0) return FALSE;
  const CString all(text, length);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = pDC->SetTextColor(colour);
  const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
  BOOL drawn = FALSE;
  const int count = CStringUtils::GetLineCount(all, '\n');
  for (int i = 0; i < count; ++i) {
    const CString line = CStringUtils::GetLine(all, i, '\n');
    if (!line.IsEmpty()) drawn = pDC->TextOut(x, y, line) || drawn;
    // An empty line is measured as a blank, so "a\n\nb" puts b two line heights below a.
    y += pDC->GetTextExtent(line.IsEmpty() ? CString(" ") : line).cy;
  }
  pDC->SetTextAlign(oldAlign);
  pDC->SetTextColor(oldColour);
  pDC->SetBkMode(oldMode);
  return drawn;
}

BOOL WhiteTextOut(CDC* pDC, int x, int y, const char* text, int length, COLORREF colour) {
  PlainTextOut(pDC, x + 1, y + 1, text, length, RGB(255, 255, 255));
  return PlainTextOut(pDC, x, y, text, length, colour);
}
