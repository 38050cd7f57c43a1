/*
 * Draws GDI-style output onto paper through one QPainter, either to a printer or to a PDF. One of
 * the Create calls picks the output, then StartDoc, StartPage, drawing, EndPage and EndDoc must
 * follow in that order. The painter is opened by the first page and stays open until the document
 * ends or is aborted. Drawing hooks turn logical coordinates into device ones before they paint. A
 * PDF grows in memory and reaches its path only in EndDoc, so an aborted document leaves the file
 * alone.
 */
#include "gui/PrinterDC.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstdlib>

#include "core/Exceptions.h"
#include "core/SafeSave.h"
#include "gui/Font.h"
#include "gui/Wnd.h"
#include "DibPaint.h"
#include "QtConvert.h"

namespace {

// Zero margins put the origin at the corner of the paper. A paper other than A3 or Letter is laid
// out as A4.
QPageLayout MakeLayout(PrintPaper paper, bool bLandscape) {
  QPageSize::PageSizeId id = QPageSize::A4;
  if (paper == PrintPaper::A3) id = QPageSize::A3;
  if (paper == PrintPaper::Letter) id = QPageSize::Letter;
  return QPageLayout(QPageSize(id), bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

}  // namespace

struct CPrinterDC::Impl {
  // One of the two outputs.
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPdfWriter> pdf;
  // Not owned: the caller's printer must outlive its use here.
  QPrinter* external = nullptr;
  QByteArray pdfBytes;
  std::unique_ptr<QBuffer> pdfBuffer;
  CString pdfPath;
  // Declared after the devices, so it is destroyed before the ones it may still be painting on.
  QPainter painter;
  // A page is open only inside an open document; ending or aborting the document clears both
  // flags.
  bool inDoc = false;
  bool inPage = false;
  int pages = 0;
  CString lastError;

  // The Create calls reset first, so at most one output is set; null means none has been chosen
  // yet.
  QPagedPaintDevice* Device() const {
    if (pdf) return pdf.get();
    if (printer) return printer.get();
    return external;
  }
  void Reset() {
    // The painter must let go of its device before the device is deleted, and the PDF writer goes
    // before the buffer it writes into.
    if (painter.isActive()) painter.end();
    printer.reset();
    pdf.reset();
    external = nullptr;
    pdfBuffer.reset();
    pdfBytes.clear();
    pdfPath.Empty();
    inDoc = inPage = false;
    pages = 0;
  }
};

CPrinterDC::CPrinterDC() : m_p(new Impl) {
  EnsureWidgetApplication();
  EnsureFontSubstitutes();
  SetPrinting(true);
}

CPrinterDC::~CPrinterDC() {
  // A document still open here is dropped, not finished, so a half-made PDF is not saved.
  if (m_p->inDoc) AbortDoc();
}

// Only stores the path; the disk is not touched until EndDoc.
BOOL CPrinterDC::CreatePdf(const char* path, PrintPaper paper, bool bLandscape, int dpi) {
  if (m_p->inDoc || !path || !*path) return FALSE;
  m_p->Reset();
  m_p->pdfPath = path;
  m_p->pdfBuffer = std::make_unique<QBuffer>(&m_p->pdfBytes);
  m_p->pdfBuffer->open(QIODevice::WriteOnly);
  m_p->pdf = std::make_unique<QPdfWriter>(m_p->pdfBuffer.get());
  // A dpi of 50 becomes 72 and 2400 becomes 1200. The value read back from the writer, not the
  // argument, then goes to the base class.
  m_p->pdf->setResolution(std::clamp(dpi, 72, 1200));
  m_p->pdf->setPageLayout(MakeLayout(paper, bLandscape));
  SetResolution(m_p->pdf->resolution());
  return TRUE;
}

BOOL CPrinterDC::CreatePrinter(const char* printerName, PrintPaper paper, bool bLandscape) {
  if (m_p->inDoc) return FALSE;
  const QString name = QString::fromUtf8(printerName ? printerName : "");
  const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
  // Checked before Reset, so an unknown printer name leaves the former output in place. A null or
  // empty name asks for the default printer.
  if (info.isNull()) return FALSE;
  m_p->Reset();
  m_p->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  m_p->printer->setFullPage(true);
  m_p->printer->setPageLayout(MakeLayout(paper, bLandscape));
  SetResolution(m_p->printer->resolution());
  return TRUE;
}

BOOL CPrinterDC::CreateFromPrintDialog(CWnd* pParent) {
  if (m_p->inDoc) return FALSE;
  // The dialog works on a printer of its own, so cancelling it keeps the former output. The paper
  // and orientation chosen there are kept.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), pParent ? pParent->GetSafeHwnd() : nullptr);
  if (dialog.exec() != QDialog::Accepted) return FALSE;
  m_p->Reset();
  printer->setFullPage(true);
  m_p->printer = std::move(printer);
  SetResolution(m_p->printer->resolution());
  return TRUE;
}

// The caller's page layout and margins are used as they stand.
BOOL CPrinterDC::CreateOnPrinter(QPrinter* pPrinter) {
  if (m_p->inDoc || !pPrinter) return FALSE;
  m_p->Reset();
  m_p->external = pPrinter;
  SetResolution(pPrinter->resolution());
  return TRUE;
}

bool CPrinterDC::HasOutput() const { return m_p->Device() != nullptr; }
bool CPrinterDC::InDocument() const { return m_p->inDoc; }
CString CPrinterDC::GetOutputPath() const { return m_p->pdfPath; }
int CPrinterDC::GetPageCount() const { return m_p->pages; }
const CString& CPrinterDC::GetLastError() const { return m_p->lastError; }
// The painter stays active between pages, so the page flag decides whether it is handed out.
QPainter* CPrinterDC::GetPainter() { return m_p->inPage && m_p->painter.isActive() ? &m_p->painter : nullptr; }

SIZE CPrinterDC::GetPageSizeMM() const {
  const QPagedPaintDevice* device = m_p->Device();
  if (!device) return SIZE{};
  const QSizeF mm = device->pageLayout().fullRect(QPageLayout::Millimeter).size();
  // Adding a half rounds to the nearest millimetre: Letter, 215.9 by 279.4, gives 216 by 279.
  return SIZE{static_cast<LONG>(mm.width() + 0.5), static_cast<LONG>(mm.height() + 0.5)};
}

SIZE CPrinterDC::GetSurfaceSize() const {
  const QPagedPaintDevice* device = m_p->Device();
  if (!device) return SIZE{};
  return SIZE{device->width(), device->height()};
}

// Opens nothing yet. A printer that cannot be opened shows up in the first StartPage.
int CPrinterDC::StartDoc(const char* lpszDocName) {
  QPagedPaintDevice* device = m_p->Device();
  if (!device || m_p->inDoc) return SP_ERROR;
  const QString title = QString::fromUtf8(lpszDocName ? lpszDocName : "");
  if (m_p->pdf) m_p->pdf->setTitle(title);
  if (m_p->printer) m_p->printer->setDocName(title);
  m_p->inDoc = true;
  m_p->pages = 0;
  m_p->lastError.Empty();
  return 1;
}

int CPrinterDC::StartPage() {
  if (!m_p->inDoc || m_p->inPage) return SP_ERROR;
  QPagedPaintDevice* device = m_p->Device();
  if (m_p->pages == 0) {
    // The painter begins the first page itself; later pages are new ones.
    if (!m_p->painter.begin(device)) {
      m_p->lastError = "The printer cannot be opened.";
      return SP_ERROR;
    }
  } else if (!device->newPage()) {
    m_p->lastError = "The printer refused a new page.";
    return SP_ERROR;
  }
  // Reached only on success, so after a failed first page the count is still 0 and the next call
  // tries to begin the painter again.
  m_p->inPage = true;
  ++m_p->pages;
  return 1;
}

// Only marks the page as closed. The real page break comes with the next StartPage, so no blank
// page trails the last one.
int CPrinterDC::EndPage() {
  if (!m_p->inPage) return SP_ERROR;
  m_p->inPage = false;
  return 1;
}

int CPrinterDC::EndDoc() {
  if (!m_p->inDoc) return SP_ERROR;
  m_p->inPage = false;
  m_p->inDoc = false;
  if (m_p->pages == 0) {
    // A document without pages still makes an empty page, as a file of no
    // pages is no document at all.
    m_p->painter.begin(m_p->Device());
    m_p->pages = 1;
  }
  // Ending the painter writes the rest of the PDF into the buffer, so it has to come before the
  // bytes are saved.
  if (m_p->painter.isActive()) m_p->painter.end();
  if (!m_p->pdf) return 1;
  m_p->pdfBuffer->close();
  try {
    SafeSave(m_p->pdfPath, [&](CFile& file) {
      file.Write(m_p->pdfBytes.constData(), static_cast<UINT>(m_p->pdfBytes.size()));
    });
  } catch (const CException& e) {
    // The document counts as closed even when saving fails; the reason and the path can be read
    // with GetLastError.
    m_p->lastError = e.GetErrorMessage() + " (" + m_p->pdfPath + ")";
    return SP_ERROR;
  }
  return 1;
}

int CPrinterDC::AbortDoc() {
  if (!m_p->inDoc) return SP_ERROR;
  m_p->inDoc = m_p->inPage = false;
  // The job is aborted while the painter is still active, because ending the painter would finish
  // the job normally.
  if (m_p->printer && m_p->painter.isActive()) m_p->printer->abort();
  if (m_p->painter.isActive()) m_p->painter.end();
  // Nothing of the aborted document reaches the file; a later StartDoc
  // begins an empty one.
  if (m_p->pdf) {
    // Path, resolution and layout are copied out first, since Reset clears the path and deletes
    // the writer.
    const CString path = m_p->pdfPath;
    const int dpi = m_p->pdf->resolution();
    const QPageLayout layout = m_p->pdf->pageLayout();
    m_p->Reset();
    // Paper and orientation here only fill the arguments; the saved layout replaces them on the
    // next line.
    CreatePdf(path, PrintPaper::A4, false, dpi);
    m_p->pdf->setPageLayout(layout);
  }
  m_p->pages = 0;
  return 1;
}

// Sets both pen and brush on each call, because the painter remembers what the last drawing left,
// such as the text colour set by OnText. False means draw nothing: no open page, or a raster mode
// that leaves the paper as it is.
bool CPrinterDC::PreparePainter(bool bPen, bool bBrush) {
  QPainter& p = m_p->painter;
  if (!m_p->inPage || !p.isActive() || GetROP2() == R2_NOP) return false;
  const LOGPEN& lp = GetCurrentLogPen();
  COLORREF penColor = lp.lopnColor;
  COLORREF brushColor = GetCurrentBrushColor();
  if (GetROP2() == R2_BLACK) penColor = brushColor = RGB(0, 0, 0);
  if (GetROP2() == R2_WHITE) penColor = brushColor = RGB(255, 255, 255);
  if (bPen && lp.lopnStyle != PS_NULL) {
    SIZE width{lp.lopnWidth, lp.lopnWidth};
    // The pen width is logical and is scaled like a size, so lines keep their proportion at any
    // resolution.
    LPtoDP(&width);
    QPen pen(ToQColor(penColor));
    pen.setStyle(ToQtStyle(lp.lopnStyle));
    // A zero width is the thinnest line the device draws.
    pen.setWidth(std::max(1, static_cast<int>(std::abs(width.cx))));
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  if (bBrush && !IsBrushHollow()) p.setBrush(ToQColor(brushColor));
  else p.setBrush(Qt::NoBrush);
  return true;
}

void CPrinterDC::OnLine(POINT from, POINT to) {
  POINT pts[2] = {from, to};
  LPtoDP(pts, 2);
  if (pts[0] == pts[1] || !PreparePainter(true, false)) return;
  m_p->painter.drawLine(QPoint(pts[0].x, pts[0].y), QPoint(pts[1].x, pts[1].y));
}

void CPrinterDC::OnRectangle(const RECT& rect) {
  RECT d = rect;
  LPtoDP(&d);
  const QRect r = QRect(QPoint(d.left, d.top), QPoint(d.right, d.bottom)).normalized();
  // A QRect made from two points counts both corners, so an empty rectangle has a width or height
  // of 1 and is dropped here. Normalizing comes first because the mapping can flip an axis.
  if (r.width() < 2 || r.height() < 2 || !PreparePainter(true, true)) return;
  m_p->painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// The figures share one path so that the fill rule can cut holes where they overlap. Each must
// hold at least one point, as the path starts from it. With filling on, an open figure is closed
// too, and its outline gets the closing edge.
void CPrinterDC::OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) {
  QPainterPath path;
  path.setFillRule(GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  for (const Figure& f : figures) {
    std::vector<POINT> pts = f.points;
    LPtoDP(pts.data(), static_cast<int>(pts.size()));
    path.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x, pts[i].y);
    if (f.closed || bFill) path.closeSubpath();
  }
  if (PreparePainter(bStroke, bFill)) m_p->painter.drawPath(path);
}

SIZE CPrinterDC::MeasureText(const CString& text) const {
  const QFont font = QFontFromLogFont(GetCurrentLogFont(), 1.0 / LogicalPerPixel());
  const QPagedPaintDevice* device = m_p->Device();
  // Metrics of the output device give the widths that OnText will really use; without an output
  // the screen's metrics stand in.
  const QFontMetrics fm = device ? QFontMetrics(font, device) : QFontMetrics(font);
  SIZE size{fm.horizontalAdvance(QString::fromUtf8(text.GetString(), text.GetLength())), fm.height()};
  DPtoLP(&size);
  // A mapping with a flipped axis gives negative sizes, hence the absolute values.
  return SIZE{std::abs(size.cx), std::abs(size.cy)};
}

void CPrinterDC::OnText(POINT /*ref*/, const RECT& box, const CString& text) {
  QPainter& p = m_p->painter;
  if (!m_p->inPage || !p.isActive()) return;
  const QFont font = QFontFromLogFont(GetCurrentLogFont(), 1.0 / LogicalPerPixel());
  RECT d = box;
  LPtoDP(&d);
  const QRect r = QRect(QPoint(d.left, d.top), QPoint(d.right, d.bottom)).normalized();
  if (GetBkMode() == OPAQUE) p.fillRect(r, ToQColor(GetBkColor()));
  p.setFont(font);
  p.setPen(ToQColor(GetTextColor()));
  const QFontMetrics fm(font, m_p->Device());
  // Qt places text by its baseline, so the ascent is added to the top: a box at 100 with an ascent
  // of 12 draws at 112.
  p.drawText(QPoint(r.left(), r.top() + fm.ascent()), QString::fromUtf8(text.GetString(), text.GetLength()));
}

void CPrinterDC::OnInvertRect(const RECT& /*rect*/) {
  // Paper cannot be inverted; rubber bands and cursors do not print.
}

void CPrinterDC::OnStretchDIBits(const RECT& destination, const RECT& source, const DIBPICTURE& picture,
                                 DWORD dwRop) {
  // Only a plain copy is printed; other raster operations draw nothing.
  if (dwRop != SRCCOPY) return;
  POINT corners[2] = {POINT{destination.left, destination.top}, POINT{destination.right, destination.bottom}};
  LPtoDP(corners, 2);
  PaintDibPicture(m_p->painter, corners[0], corners[1], source, picture, dwRop);
}
