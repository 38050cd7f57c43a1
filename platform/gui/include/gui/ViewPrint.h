// The print loop of a view: a view that prints derives from CPrintableView
// beside its window class and overrides the hooks, which the loop calls in
// this order:
//
//   OnPreparePrinting   sets the page range and may replace the print
//                       dialog; calls DoPreparePrinting, which shows it
//   OnBeginPrinting     once, with the printer context
//   OnPrepareDC, OnPrint for each page; OnPrepareDC may stop the run by
//                       clearing m_bContinuePrinting
//   OnEndPrinting       once, also after a failure
//
// OnFilePrint runs it on a printer (or into a PDF file, the dialog's
// choice); OnFilePrintPreview shows the pages in the print-preview window,
// which stays open by itself. A cancelled dialog ends the run before
// OnBeginPrinting (OnEndPrinting still runs, so the view frees its data).
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "gui/PrinterDC.h"

class CDC;
class CWnd;
class QWidget;

// The system's printers by name; the default one's name in defaultName
// (empty when there is none).
std::vector<CString> GetPrinterNames(CString& defaultName);

// What the print dialog shows of a printer: its state ("Gotowa",
// "Drukuje", "Wstrzymana", "Błąd"), make and model, place and the
// system's description; all empty for a name that is no printer.
struct PrinterDetails {
  CString status;
  CString type;
  CString where;
  CString comment;
};
PrinterDetails GetPrinterDetails(const CString& printerName);

// The print dialog: the printer (or the PDF file) and the pages to print.
// The base shows the system's dialog; a view may replace it by its own.
class CPrintDialog {
 public:
  // Flags of the classic dialog the views pass on.
  enum : DWORD { PD_NOSELECTION = 0x4, PD_USEDEVMODECOPIESANDCOLLATE = 0x40000, PD_RETURNDC = 0x100 };

  explicit CPrintDialog(BOOL bPrintSetupOnly = FALSE, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  virtual ~CPrintDialog();
  CPrintDialog(const CPrintDialog&) = delete;
  CPrintDialog& operator=(const CPrintDialog&) = delete;

  // IDOK with an output chosen, IDCANCEL otherwise.
  virtual int DoModal();
  // The chosen output: a PDF when a file is set, else the printer of that
  // name (empty: the default one).
  BOOL CreatePrinterDC(CPrinterDC& dc) const;

  CString m_strPdfPath;
  CString m_strPrinterName;
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = 0xFFFF;
  UINT m_nFromPage = 1;
  UINT m_nToPage = 0xFFFF;
  int m_nCopies = 1;
  DWORD m_dwFlags = 0;
  BOOL m_bPrintSetupOnly = FALSE;
  CWnd* m_pParentWnd = nullptr;
};

struct CPrintInfo {
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT nPage) { m_pPD->m_nMinPage = nPage; }
  void SetMaxPage(UINT nPage) { m_pPD->m_nMaxPage = nPage; }
  UINT GetMinPage() const { return m_pPD->m_nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_nMaxPage; }
  UINT GetFromPage() const { return m_pPD->m_nFromPage; }
  UINT GetToPage() const { return m_pPD->m_nToPage; }
  // Replaces the dialog (the old one is deleted).
  void SetPrintDialog(std::unique_ptr<CPrintDialog> pDialog) { m_pPD = std::move(pDialog); }

  std::unique_ptr<CPrintDialog> m_pPD;
  BOOL m_bPreview = FALSE;
  // Print on the default printer without the dialog.
  BOOL m_bDirect = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  // The page in device pixels, set before each OnPrint.
  RECT m_rectDraw{0, 0, 0, 0};
  // The view's own data for one run.
  void* m_lpUserData = nullptr;
};

class CPrintableView {
 public:
  CPrintableView() = default;
  virtual ~CPrintableView();
  CPrintableView(const CPrintableView&) = delete;
  CPrintableView& operator=(const CPrintableView&) = delete;

  // The print command: FALSE when nothing was printed (cancelled, no
  // printer, or the output failed; the reason in GetPrintError).
  BOOL OnFilePrint(BOOL bDirect = FALSE);
  // The preview window over the view's pages; it stays open and is deleted
  // when closed. Null when the pages cannot be prepared.
  QWidget* OnFilePrintPreview();
  const CString& GetPrintError() const { return m_strPrintError; }

  // The pages of one run into a context already opened (a preview's or a
  // test's); FALSE when OnPreparePrinting refused.
  BOOL PrintPages(CPrinterDC& dc, CPrintInfo& info, const char* lpszDocName);

 protected:
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
  virtual void OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
  virtual void OnPrepareDC(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) = 0;
  virtual void OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
  // The title of the printed document and the dialog's parent.
  virtual CString GetPrintTitle() const { return CString(); }
  virtual CWnd* GetPrintParent() const { return nullptr; }

  // Shows the dialog (not in a preview; the default printer when direct).
  // FALSE when it was cancelled.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);

 private:
  BOOL RunPages(CPrinterDC& dc, CPrintInfo& info, const char* lpszDocName);

  CString m_strPrintError;
  // The open preview window; closed with the view.
  QWidget* m_pPreview = nullptr;
};
