// The print framework: a print job (GPrintJob) runs a whole document on a
// printer context; print units (GPrintUnit) print pieces of it, each
// starting on a page of its own, with a header (the job's title and the
// page number) and a footer line on every page.
//
// A job prints into the context it is given, into the PDF file or on the
// printer it was told of, or it asks for the printer in the print dialog.
// Lengths of the page are device pixels of the printer context; the
// printable width and height are in tenths of a millimetre.
//
// GSelectGdiObject and GSelectActivePair select a font into the page until
// they are destroyed.
#pragma once

#include <memory>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "gui/PrinterDC.h"

class CWnd;

class GPrintJob {
 public:
  GPrintJob();
  virtual ~GPrintJob();
  GPrintJob(const GPrintJob&) = delete;
  GPrintJob& operator=(const GPrintJob&) = delete;

  // Where the job prints when no context is handed to Print.
  void SetOutputFile(const char* lpszPdfPath) { m_strOutputFile = lpszPdfPath ? lpszPdfPath : ""; }
  void SetPrinterName(const char* lpszPrinter) { m_strPrinter = lpszPrinter ? lpszPrinter : ""; }
  void SetPaper(PrintPaper paper, bool bLandscape) {
    m_paper = paper;
    m_bLandscape = bLandscape;
  }
  void SetTitle(const char* lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
  const CString& GetTitle() const { return m_strTitle; }
  // Margins of the page: left, top, right, bottom in device pixels of the
  // printer context. Without them the job keeps half an inch on each side.
  void SetPageSetupMargins(const RECT& rcMargins);

  // Runs the whole job: into pDC when given (a document already started
  // there: pages are added to it), else into the chosen output. FALSE when
  // no output could be had, the print dialog was cancelled or printing
  // failed (the document is then aborted).
  BOOL Print(CPrinterDC* pDC = nullptr);

  // During printing: the context, the page area inside the margins (device
  // pixels) and its size in tenths of a millimetre.
  CPrinterDC* GetDC() const { return m_pDC; }
  const RECT& GetPageRect() const { return m_rectPage; }
  int GetPrintableWidth() const;
  int GetPrintableHeight() const;
  int GetPageNumber() const { return m_nPage; }
  // Starts a page, ends it; FALSE when the printer failed.
  BOOL StartPage();
  void EndPage();
  bool InPage() const { return m_bInPage; }

 protected:
  // The job's content, printed by its units.
  virtual BOOL PrintContent() = 0;
  // Whether Print, without a context or an output, asks in the print
  // dialog (else it takes the default printer).
  virtual bool AsksForPrinter() const { return true; }

 private:
  BOOL OpenOutput(CPrinterDC& dc);

  CString m_strOutputFile;
  CString m_strPrinter;
  CString m_strTitle;
  PrintPaper m_paper = PrintPaper::A4;
  bool m_bLandscape = false;
  bool m_bMargins = false;
  RECT m_rcMargins;
  CPrinterDC* m_pDC = nullptr;
  RECT m_rectPage;
  int m_nPage = 0;
  bool m_bInPage = false;
};

class GPrintUnit {
 public:
  explicit GPrintUnit(GPrintJob* pJob);
  virtual ~GPrintUnit();
  GPrintUnit(const GPrintUnit&) = delete;
  GPrintUnit& operator=(const GPrintUnit&) = delete;

  // Prints the unit from a new page; FALSE when the printer failed.
  virtual BOOL Print();

  GPrintJob* GetJob() const { return m_pJob; }
  CDC* GetDC() const { return m_pJob->GetDC(); }
  // Height of a line of the active font, in device pixels.
  int GetLineHeight() const { return m_nLineHeight; }
  // Makes the font the one lines are measured with; the previous one.
  CFont* SetActiveFont(CFont* pFont);
  CFont* GetActiveFont() const { return m_pActiveFont; }

 protected:
  // The unit's content after its first page was started.
  virtual BOOL PrintBody() = 0;
  // Starts a page with its header; ends one with its footer and the user
  // drawing. FALSE when the printer failed.
  BOOL StartPage();
  void EndPage();
  virtual void PrintHeader();
  virtual void PrintFooter();
  // Drawing of the unit's own on every page, after its content.
  virtual void UserDraw(CDC* pDC) {}
  // Whether a band of nHeight pixels still fits above the footer.
  bool Fits(int nHeight) const;

  // A font of the page: tenths of a point, bold or not.
  void CreatePageFont(CFont& font, int nPointTenths, bool bBold) const;

  GPrintJob* m_pJob;
  // The next free line of the page, device pixels.
  int m_nCurrentY = 0;
  CFont m_fontHeader;
  CFont m_fontHeading;
  CFont m_fontBody;

 private:
  CFont* m_pActiveFont = nullptr;
  int m_nLineHeight = 0;
};

// Selects a pen, brush or font into the context until destroyed.
class GSelectGdiObject {
 public:
  GSelectGdiObject(CDC* pDC, CFont* pFont) : m_pDC(pDC), m_pOldFont(pDC->SelectObject(pFont)) {}
  GSelectGdiObject(CDC* pDC, CPen* pPen) : m_pDC(pDC), m_pOldPen(pDC->SelectObject(pPen)) {}
  GSelectGdiObject(CDC* pDC, CBrush* pBrush) : m_pDC(pDC), m_pOldBrush(pDC->SelectObject(pBrush)) {}
  ~GSelectGdiObject();
  GSelectGdiObject(const GSelectGdiObject&) = delete;
  GSelectGdiObject& operator=(const GSelectGdiObject&) = delete;

 private:
  CDC* m_pDC;
  CFont* m_pOldFont = nullptr;
  CPen* m_pOldPen = nullptr;
  CBrush* m_pOldBrush = nullptr;
};

// Selects a font into the unit's page and makes it the unit's active font
// (the one its lines are measured with), both until destroyed.
class GSelectActivePair {
 public:
  GSelectActivePair(GPrintUnit* pUnit, CFont* pFont);
  ~GSelectActivePair();
  GSelectActivePair(const GSelectActivePair&) = delete;
  GSelectActivePair& operator=(const GSelectActivePair&) = delete;

 private:
  GPrintUnit* m_pUnit;
  GSelectGdiObject m_select;
  CFont* m_pOldActive;
};
