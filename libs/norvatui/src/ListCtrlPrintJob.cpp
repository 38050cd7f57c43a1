/*
 * Prints a list control as a table scaled to the page width. A job's PrintContent builds a page
 * object and calls its Print, which opens a page and runs PrintBody; that works out the column
 * widths once, writes headings and rows, and breaks the page when a row no longer fits. The
 * extended job first cuts the columns into strips and prints one page object per strip, with
 * column 0 repeated at the left. The list is read while printing, so it must outlive the print
 * run.
 */
#include "norvatui/ListCtrlPrintJob.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kCellMarginTenthsMm = 10;  // 1 mm on each side of a cell
constexpr int kColumn0MaxChars = 200;
constexpr double kScreenToPaper = 1.5;

// The first nChars characters of a UTF-8 text.
CString FirstChars(const CString& text, int nChars) {
  // One pass takes a lead byte and then its continuation bytes (10xxxxxx), so a character is not
  // split: for "éa" and nChars 1, bytes goes to 1, then 2, and Left(2) gives "é".
  int bytes = 0;
  for (int chars = 0; bytes < text.GetLength() && chars < nChars; ++chars) {
    ++bytes;
    while (bytes < text.GetLength() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return text.Left(bytes);
}

}  // namespace

CListCtrlDataPage::CListCtrlDataPage(GPrintJob* pJob, CListCtrl* pList) : GPrintUnit(pJob), m_pList(pList) {
  for (int c = 0; pList && c < pList->GetColumnCount(); ++c) m_columns.push_back(c);
}

CString CListCtrlDataPage::GetCellText(int nRow, int nListColumn) const {
  return m_pList->GetItemText(nRow, nListColumn);
}

// Shares the page width out in proportion to the screen widths: columns of 100 and 300 on a page
// 1000 wide become 250 and 750. A zero-width column counts as 1, the product is taken in 64 bits
// against overflow, and rounding down keeps the sum within the page.
std::vector<int> CListCtrlDataPage::PrintedWidths() const {
  const RECT& page = m_pJob->GetPageRect();
  const int pageWidth = page.right - page.left;
  std::vector<int> widths;
  long long total = 0;
  for (int c : m_columns) total += std::max(m_pList->GetColumnWidth(c), 1);
  for (int c : m_columns)
    widths.push_back(static_cast<int>(std::max(m_pList->GetColumnWidth(c), 1) * static_cast<long long>(pageWidth) /
                                      std::max(total, 1LL)));
  return widths;
}

void CListCtrlDataPage::PrintHeadings(const std::vector<int>& widths) {
  CDC* pDC = GetDC();
  const RECT& page = m_pJob->GetPageRect();
  GSelectActivePair font(this, &m_fontHeading);
  // 254 tenths of a millimetre make an inch: at 600 dpi the margin is 600 * 10 / 254 = 23 pixels.
  const int margin = pDC->GetDeviceCaps(LOGPIXELSX) * kCellMarginTenthsMm / 254;
  int x = page.left;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    LVCOLUMN column;
    m_pList->GetColumn(m_columns[i], column);
    const CString text = MakeShortString(pDC, column.text, widths[i], 2 * margin);
    pDC->TextOut(x + margin, m_nCurrentY, text);
    x += widths[i];
  }
  m_nCurrentY += GetLineHeight();
  CPen rule(PS_SOLID, 0, RGB(0, 0, 0));
  GSelectGdiObject pen(pDC, &rule);
  pDC->MoveTo(page.left, m_nCurrentY);
  pDC->LineTo(page.right, m_nCurrentY);
  m_nCurrentY += GetLineHeight() / 4;
}

void CListCtrlDataPage::PrintRow(int nRow, const std::vector<int>& widths) {
  CDC* pDC = GetDC();
  const RECT& page = m_pJob->GetPageRect();
  const int margin = pDC->GetDeviceCaps(LOGPIXELSX) * kCellMarginTenthsMm / 254;
  int x = page.left;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    const CString text = MakeShortString(pDC, GetCellText(nRow, m_columns[i]), widths[i], 2 * margin);
    LVCOLUMN column;
    m_pList->GetColumn(m_columns[i], column);
    const int extent = pDC->GetTextExtent(text).cx;
    int tx = x + margin;
    if (column.fmt == LVCFMT_RIGHT) tx = x + widths[i] - margin - extent;
    if (column.fmt == LVCFMT_CENTER) tx = x + (widths[i] - extent) / 2;
    pDC->TextOut(tx, m_nCurrentY, text);
    x += widths[i];
  }
  m_nCurrentY += GetLineHeight();
}

BOOL CListCtrlDataPage::PrintBody() {
  if (!m_pList) return FALSE;
  CDC* pDC = GetDC();
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  const std::vector<int> widths = PrintedWidths();
  PrintHeadings(widths);
  GSelectActivePair font(this, &m_fontBody);
  for (int row = 0; row < m_pList->GetItemCount(); ++row) {
    // After the break the row is printed without a second check, so a row too tall for a page
    // still moves the loop on.
    if (!Fits(GetLineHeight())) {
      EndPage();
      if (!StartPage()) return FALSE;
      PrintHeadings(widths);
      // The headings took their own font; the rows go on in theirs.
      GetDC()->SelectObject(&m_fontBody);
      // This renews the line height that Fits and PrintRow use; selecting the font in the DC alone
      // would not.
      SetActiveFont(&m_fontBody);
    }
    PrintRow(row, widths);
  }
  return TRUE;
}

CListCtrlPrintJob::CListCtrlPrintJob(CListCtrl* pList, int nMode, const char* lpszTitle)
    : m_pList(pList), m_nMode(nMode) {
  SetTitle(lpszTitle);
}

BOOL CListCtrlPrintJob::PrintContent() {
  CListCtrlDataPage page(this, m_pList);
  return page.Print();
}

CListCtrlDataPageEx::CListCtrlDataPageEx(GPrintJob* pJob, CListCtrl* pList, int nFirst, int nLast,
                                         std::function<void(CDC*)> userDraw)
    : CListCtrlDataPage(pJob, pList), m_nFirst(nFirst), m_nLast(nLast), m_userDraw(std::move(userDraw)) {
  std::vector<int> columns{0};
  for (int c = nFirst; c <= nLast; ++c) columns.push_back(c);
  SetColumns(std::move(columns));
}

CString CListCtrlDataPageEx::GetCellText(int nRow, int nListColumn) const {
  const CString text = CListCtrlDataPage::GetCellText(nRow, nListColumn);
  return nListColumn == 0 ? FirstChars(text, kColumn0MaxChars) : text;
}

void CListCtrlDataPageEx::UserDraw(CDC* pDC) {
  if (m_userDraw) m_userDraw(pDC);
}

CListCtrlPrintJobEx::CListCtrlPrintJobEx(CListCtrl* pList, int nMode, const char* lpszTitle,
                                         std::function<void(CDC*)> userDraw)
    : CListCtrlPrintJob(pList, nMode, lpszTitle), m_userDraw(std::move(userDraw)) {}

// Column 0 is on every strip, so its width starts each sum. A strip closes with the column that
// takes the sum past the limit, that column included; PrintedWidths later scales the strip to the
// page. Widths 50, 100, 100, 100 and a limit of 200 give (1, 2), as 50 + 100 + 100 = 250, then (3,
// 3). A list with one column gives the empty range (1, 0), which prints column 0 alone.
std::vector<std::pair<int, int>> CListCtrlPrintJobEx::ColumnStrips(const std::vector<int>& columnWidths,
                                                                  double dUsableWidth) {
  std::vector<std::pair<int, int>> strips;
  const int count = static_cast<int>(columnWidths.size());
  if (count == 0) return strips;
  if (count == 1) {
    strips.emplace_back(1, 0);
    return strips;
  }
  int first = 1;
  double sum = columnWidths[0];
  for (int c = 1; c < count; ++c) {
    sum += columnWidths[static_cast<size_t>(c)];
    if (sum > dUsableWidth || c == count - 1) {
      strips.emplace_back(first, c);
      first = c + 1;
      sum = columnWidths[0];
    }
  }
  return strips;
}

// The printable width is known only while Print runs. At 96 dpi and 1900 tenths of a millimetre
// (19 cm), 37.8 * 19 / 1.5 gives about 479 screen pixels.
double CListCtrlPrintJobEx::GetUsableWidth() const {
  // Screen pixels per centimetre of the list's screen.
  int dpi = 96;
  if (m_pList && m_pList->IsWindow()) {
    CDC* screen = m_pList->GetDC();
    dpi = screen->GetDeviceCaps(LOGPIXELSX);
    m_pList->ReleaseDC(screen);
  }
  const double pixelsPerCm = dpi / 2.54;
  return pixelsPerCm * (GetPrintableWidth() / 100.0) / kScreenToPaper;
}

BOOL CListCtrlPrintJobEx::PrintContent() {
  if (!m_pList) return FALSE;
  std::vector<int> widths;
  for (int c = 0; c < m_pList->GetColumnCount(); ++c) widths.push_back(m_pList->GetColumnWidth(c));
  // A strip begins on a new page and gets its own copy of m_userDraw; the job's page number runs
  // on across strips.
  for (const auto& [first, last] : ColumnStrips(widths, GetUsableWidth())) {
    CListCtrlDataPageEx page(this, m_pList, first, last, m_userDraw);
    if (!page.Print()) return FALSE;
  }
  return TRUE;
}
