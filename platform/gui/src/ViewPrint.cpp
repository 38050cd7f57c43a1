#include "gui/ViewPrint.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include "gui/Wnd.h"

std::vector<CString> GetPrinterNames(CString& defaultName) {
  defaultName = QPrinterInfo::defaultPrinterName().toUtf8().constData();
  std::vector<CString> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.emplace_back(name.toUtf8().constData());
  return names;
}

PrinterDetails GetPrinterDetails(const CString& printerName) {
  PrinterDetails details;
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromUtf8(printerName.GetString()));
  if (info.isNull()) return details;
  switch (info.state()) {
    case QPrinter::Idle: details.status = "Gotowa"; break;
    case QPrinter::Active: details.status = "Drukuje"; break;
    case QPrinter::Aborted: details.status = "Wstrzymana"; break;
    case QPrinter::Error: details.status = "Błąd"; break;
  }
  details.type = info.makeAndModel().toUtf8().constData();
  details.where = info.location().toUtf8().constData();
  details.comment = info.description().toUtf8().constData();
  return details;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : m_dwFlags(dwFlags), m_bPrintSetupOnly(bPrintSetupOnly), m_pParentWnd(pParentWnd) {}

CPrintDialog::~CPrintDialog() = default;

int CPrintDialog::DoModal() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
  dialog.setMinMax(static_cast<int>(m_nMinPage), static_cast<int>(std::min<UINT>(m_nMaxPage, 0x7FFF)));
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    m_strPdfPath = printer.outputFileName().toUtf8().constData();
  } else {
    m_strPdfPath.Empty();
    m_strPrinterName = printer.printerName().toUtf8().constData();
  }
  m_nCopies = printer.copyCount();
  if (printer.printRange() == QPrinter::PageRange) {
    m_nFromPage = static_cast<UINT>(std::max(1, printer.fromPage()));
    m_nToPage = static_cast<UINT>(std::max(printer.fromPage(), printer.toPage()));
  }
  return IDOK;
}

BOOL CPrintDialog::CreatePrinterDC(CPrinterDC& dc) const {
  if (!m_strPdfPath.IsEmpty()) return dc.CreatePdf(m_strPdfPath);
  return dc.CreatePrinter(m_strPrinterName);
}

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(FALSE)) {}
CPrintInfo::~CPrintInfo() = default;

CPrintableView::~CPrintableView() { delete m_pPreview; }

BOOL CPrintableView::DoPreparePrinting(CPrintInfo* pInfo) {
  if (pInfo->m_bPreview) return TRUE;
  if (pInfo->m_bDirect) {
    // The default printer, unless the dialog already names an output.
    return pInfo->m_pPD->m_strPdfPath.IsEmpty() && pInfo->m_pPD->m_strPrinterName.IsEmpty()
               ? !QPrinterInfo::defaultPrinter().isNull()
               : TRUE;
  }
  return pInfo->m_pPD->DoModal() == IDOK;
}

BOOL CPrintableView::OnFilePrint(BOOL bDirect) {
  m_strPrintError.Empty();
  CPrintInfo info;
  info.m_bDirect = bDirect;
  if (!OnPreparePrinting(&info)) {
    OnEndPrinting(nullptr, &info);
    return FALSE;
  }
  CPrinterDC dc;
  if (!info.m_pPD->CreatePrinterDC(dc)) {
    m_strPrintError = "Drukarka jest niedostępna.";
    OnEndPrinting(nullptr, &info);
    return FALSE;
  }
  return RunPages(dc, info, GetPrintTitle());
}

BOOL CPrintableView::PrintPages(CPrinterDC& dc, CPrintInfo& info, const char* lpszDocName) {
  m_strPrintError.Empty();
  if (!OnPreparePrinting(&info)) {
    OnEndPrinting(nullptr, &info);
    return FALSE;
  }
  return RunPages(dc, info, lpszDocName);
}

BOOL CPrintableView::RunPages(CPrinterDC& dc, CPrintInfo& info, const char* lpszDocName) {
  if (dc.StartDoc(lpszDocName) <= 0) {
    m_strPrintError = dc.GetLastError();
    OnEndPrinting(&dc, &info);
    return FALSE;
  }
  OnBeginPrinting(&dc, &info);
  const UINT first = std::max(info.GetFromPage(), info.GetMinPage());
  const UINT last = std::min(info.GetToPage(), info.GetMaxPage());
  bool ok = true;
  for (UINT page = first; page <= last && ok; ++page) {
    info.m_nCurPage = page;
    OnPrepareDC(&dc, &info);
    if (!info.m_bContinuePrinting) break;
    if (dc.StartPage() <= 0) {
      ok = false;
      break;
    }
    info.m_rectDraw = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    OnPrint(&dc, &info);
    // A view whose pages another job printed ends this document itself.
    if (!dc.InDocument()) break;
    dc.EndPage();
    if (!info.m_bContinuePrinting) break;
  }
  if (dc.InDocument()) {
    if (!ok) {
      m_strPrintError = dc.GetLastError();
      dc.AbortDoc();
    } else if (dc.EndDoc() <= 0) {
      m_strPrintError = dc.GetLastError();
      ok = false;
    }
  }
  OnEndPrinting(&dc, &info);
  return ok ? TRUE : FALSE;
}

QWidget* CPrintableView::OnFilePrintPreview() {
  CWnd* pParent = GetPrintParent();
  auto* dialog = new QPrintPreviewDialog(pParent ? pParent->GetSafeHwnd() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QString::fromUtf8("Podgląd wydruku"));
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [this](QPrinter* printer) {
    printer->setFullPage(true);
    CPrinterDC dc;
    if (!dc.CreateOnPrinter(printer)) return;
    CPrintInfo info;
    info.m_bPreview = TRUE;
    PrintPages(dc, info, GetPrintTitle());
  });
  delete m_pPreview;
  m_pPreview = dialog;
  QObject::connect(dialog, &QObject::destroyed, [this, dialog] {
    if (m_pPreview == dialog) m_pPreview = nullptr;
  });
  dialog->show();
  return dialog;
}
