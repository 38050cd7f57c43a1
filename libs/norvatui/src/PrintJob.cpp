/*
 * Runs a print job from opening the output to closing the document, and gives page units their
 * header, footer, fonts and line spacing. GPrintJob::Print sets the DC and the page rectangle and
 * calls PrintContent, from which a GPrintUnit can print: it makes its fonts, opens a page, runs
 * PrintBody and closes the page. The unit's StartPage and EndPage wrap the job's, so that header
 * and footer land on an open page. m_nCurrentY is the unit's running position down the page.
 */
#include "norvatui/PrintJob.h"

#include <algorithm>
#include <cmath>

#include "gui/Font.h"

namespace {

constexpr double kMmPerInch = 25.4;

// Device pixels to tenths of a millimetre at dpi.
int PixelsToLoMetric(int pixels, int dpi) {
  return static_cast<int>(std::lround(pixels * kMmPerInch * 10.0 / std::max(dpi, 1)));
}

}  // namespace

GPrintJob::GPrintJob() = default;
GPrintJob::~GPrintJob() = default;

// These are distances from the four edges in device pixels, not a rectangle on the page; Print
// clamps the result to the sheet.
void GPrintJob::SetPageSetupMargins(const RECT& rcMargins) {
  m_rcMargins = rcMargins;
  m_bMargins = true;
}

BOOL GPrintJob::OpenOutput(CPrinterDC& dc) {
  if (!m_strOutputFile.IsEmpty()) return dc.CreatePdf(m_strOutputFile, m_paper, m_bLandscape);
  if (!m_strPrinter.IsEmpty() || !AsksForPrinter()) return dc.CreatePrinter(m_strPrinter, m_paper, m_bLandscape);
  return dc.CreateFromPrintDialog(nullptr);
}

// With pDC null the job opens, starts and ends a document of its own, and aborts it on failure. A
// DC passed in is used as it is: starting and ending its document stay with the caller.
BOOL GPrintJob::Print(CPrinterDC* pDC) {
  std::unique_ptr<CPrinterDC> own;
  if (!pDC) {
    own = std::make_unique<CPrinterDC>();
    if (!OpenOutput(*own) || own->StartDoc(m_strTitle) <= 0) return FALSE;
    pDC = own.get();
  }
  m_pDC = pDC;
  m_nPage = 0;
  const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
  const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
  // The default is half an inch all round: 300 pixels at 600 dpi, so a width of 4800 gives left
  // 300 and right 4500.
  const RECT margins = m_bMargins ? m_rcMargins : RECT{dpiX / 2, dpiY / 2, dpiX / 2, dpiY / 2};
  const int width = pDC->GetDeviceCaps(HORZRES);
  const int height = pDC->GetDeviceCaps(VERTRES);
  m_rectPage = RECT{std::clamp<int>(margins.left, 0, width), std::clamp<int>(margins.top, 0, height),
                    std::clamp<int>(width - margins.right, 0, width), std::clamp<int>(height - margins.bottom, 0, height)};
  if (m_rectPage.right <= m_rectPage.left || m_rectPage.bottom <= m_rectPage.top) {
    // Margins wider than the page leave nothing to print on.
    m_pDC = nullptr;
    if (own) own->AbortDoc();
    return FALSE;
  }
  pDC->SetMapMode(MM_TEXT);
  BOOL ok = PrintContent();
  // Closes a page that PrintContent left open, while m_pDC is still set.
  if (m_bInPage) EndPage();
  m_pDC = nullptr;
  if (own) {
    if (ok) ok = own->EndDoc() > 0;
    else own->AbortDoc();
  }
  return ok;
}

// The result is in tenths of a millimetre: 4200 pixels at 600 dpi give 1778. Outside Print it is
// 0.
int GPrintJob::GetPrintableWidth() const {
  return m_pDC ? PixelsToLoMetric(m_rectPage.right - m_rectPage.left, m_pDC->GetDeviceCaps(LOGPIXELSX)) : 0;
}

int GPrintJob::GetPrintableHeight() const {
  return m_pDC ? PixelsToLoMetric(m_rectPage.bottom - m_rectPage.top, m_pDC->GetDeviceCaps(LOGPIXELSY)) : 0;
}

BOOL GPrintJob::StartPage() {
  if (!m_pDC) return FALSE;
  if (m_bInPage) EndPage();
  if (m_pDC->StartPage() <= 0) return FALSE;
  m_bInPage = true;
  ++m_nPage;
  return TRUE;
}

void GPrintJob::EndPage() {
  if (!m_bInPage) return;
  m_bInPage = false;
  m_pDC->EndPage();
}

GPrintUnit::GPrintUnit(GPrintJob* pJob) : m_pJob(pJob) {}

GPrintUnit::~GPrintUnit() = default;

void GPrintUnit::CreatePageFont(CFont& font, int nPointTenths, bool bBold) const {
  LOGFONT lf;
  lf.lfHeight = nPointTenths;
  lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
  SetFaceName(lf, "Arial");
  font.CreatePointFontIndirect(lf, m_pJob ? m_pJob->GetDC() : nullptr);
}

// Sets the font for line spacing: it is selected just long enough to be measured, so callers must
// also select it in the DC to draw with it. A cell of 75 gives a line of 90. Null keeps the last
// line height.
CFont* GPrintUnit::SetActiveFont(CFont* pFont) {
  CFont* old = m_pActiveFont;
  m_pActiveFont = pFont;
  if (CDC* pDC = GetDC(); pDC && pFont) {
    GSelectGdiObject select(pDC, pFont);
    // A line: the font's cell and a fifth of it between lines.
    const int cell = pDC->GetTextExtent("Ag").cy;
    m_nLineHeight = cell + cell / 5;
  }
  return old;
}

BOOL GPrintUnit::Print() {
  if (!GetDC()) return FALSE;
  // The fonts are made for the printer's resolution.
  CreatePageFont(m_fontHeader, 100, true);
  CreatePageFont(m_fontHeading, 90, true);
  CreatePageFont(m_fontBody, 90, false);
  if (!StartPage()) return FALSE;
  const BOOL ok = PrintBody();
  EndPage();
  return ok;
}

// Keeps one and a half lines free at the bottom: with a line of 90 and the page bottom at 6000,
// content must end by 5865, while the footer rule lies at 5910.
bool GPrintUnit::Fits(int nHeight) const {
  const RECT& page = m_pJob->GetPageRect();
  const int footer = m_nLineHeight + m_nLineHeight / 2;
  return m_nCurrentY + nHeight <= page.bottom - footer;
}

BOOL GPrintUnit::StartPage() {
  if (!m_pJob->StartPage()) return FALSE;
  m_nCurrentY = m_pJob->GetPageRect().top;
  PrintHeader();
  return TRUE;
}

// Does nothing without an open page, so Print may call it after a page break that failed.
void GPrintUnit::EndPage() {
  if (!m_pJob->InPage()) return;
  PrintFooter();
  UserDraw(GetDC());
  m_pJob->EndPage();
}

void GPrintUnit::PrintHeader() {
  CDC* pDC = GetDC();
  const RECT& page = m_pJob->GetPageRect();
  GSelectActivePair font(this, &m_fontHeader);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  pDC->TextOut(page.left, m_nCurrentY, m_pJob->GetTitle());
  CString number;
  number.Format("%d", m_pJob->GetPageNumber());
  pDC->SetTextAlign(TA_RIGHT | TA_TOP);
  pDC->TextOut(page.right, m_nCurrentY, number);
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  m_nCurrentY += GetLineHeight();
  CPen rule(PS_SOLID, std::max(1, pDC->GetDeviceCaps(LOGPIXELSY) / 150), RGB(0, 0, 0));
  // Declared after the pen, so it is destroyed first and takes the pen out of the DC while the pen
  // still exists.
  GSelectGdiObject pen(pDC, &rule);
  pDC->MoveTo(page.left, m_nCurrentY);
  pDC->LineTo(page.right, m_nCurrentY);
  m_nCurrentY += GetLineHeight() / 2;
}

void GPrintUnit::PrintFooter() {
  CDC* pDC = GetDC();
  const RECT& page = m_pJob->GetPageRect();
  CPen rule(PS_SOLID, 0, RGB(0x80, 0x80, 0x80));
  GSelectGdiObject pen(pDC, &rule);
  const int y = page.bottom - std::max(GetLineHeight(), 1);
  pDC->MoveTo(page.left, y);
  pDC->LineTo(page.right, y);
}

GSelectGdiObject::~GSelectGdiObject() {
  if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
  if (m_pOldPen) m_pDC->SelectObject(m_pOldPen);
  if (m_pOldBrush) m_pDC->SelectObject(m_pOldBrush);
}

GSelectActivePair::GSelectActivePair(GPrintUnit* pUnit, CFont* pFont)
    : m_pUnit(pUnit), m_select(pUnit->GetDC(), pFont), m_pOldActive(pUnit->SetActiveFont(pFont)) {}

// The line height goes back first; m_select then returns the old font to the DC.
GSelectActivePair::~GSelectActivePair() { m_pUnit->SetActiveFont(m_pOldActive); }
