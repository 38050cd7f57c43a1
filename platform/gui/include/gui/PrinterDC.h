// CPrinterDC: the device context of a print job, over Qt's paged painting.
// It prints to a printer of the system or into a PDF file. A PDF is built
// in memory and written when the document ends, through a temporary file
// that replaces the target only when complete; an aborted document leaves
// the file as it was.
//
// The context is a printing one (IsPrinting). GetDeviceCaps gives the page
// in device pixels (HORZRES, VERTRES) and the resolution (LOGPIXELSX,
// LOGPIXELSY); GetPageSizeMM gives the paper in millimetres. The whole
// sheet is the drawing surface: device pixel (0, 0) is its top-left corner,
// and a print job keeps its own margins.
//
// Drawing happens between StartPage and EndPage, pages between StartDoc
// and EndDoc, as with the classic printer context.
#pragma once

#include <memory>

#include "core/CString.h"
#include "core/DeviceContext.h"

class QPainter;
class QPrinter;
class CWnd;

// Page sizes a print can choose.
enum class PrintPaper { A4, A3, Letter };

class CPrinterDC : public CDC {
 public:
  CPrinterDC();
  ~CPrinterDC() override;

  // Output into the PDF file at path (written at EndDoc), dpi dots per inch.
  BOOL CreatePdf(const char* path, PrintPaper paper = PrintPaper::A4, bool bLandscape = false, int dpi = 300);
  // Output to the printer of that name (empty: the system's default one).
  // FALSE when there is no such printer.
  BOOL CreatePrinter(const char* printerName = "", PrintPaper paper = PrintPaper::A4, bool bLandscape = false);
  // Lets the user choose the printer in the system's print dialog; FALSE
  // when it is cancelled or there is no printer.
  BOOL CreateFromPrintDialog(CWnd* pParent);
  // Draws on a printer the caller keeps (the pages of a print preview);
  // FALSE for null.
  BOOL CreateOnPrinter(QPrinter* pPrinter);
  // Whether an output has been chosen.
  bool HasOutput() const;
  // Between StartDoc and EndDoc (or AbortDoc).
  bool InDocument() const;
  CString GetOutputPath() const;

  // > 0 on success, as with the classic calls; SP_ERROR (-1) otherwise.
  int StartDoc(const char* lpszDocName);
  int StartPage();
  int EndPage();
  // Writes the document; SP_ERROR when the PDF could not be written (the
  // reason in GetLastError).
  int EndDoc();
  int AbortDoc();
  // Pages begun since StartDoc.
  int GetPageCount() const;
  SIZE GetPageSizeMM() const;
  const CString& GetLastError() const;

  // The painter of the page being drawn; null outside a page.
  QPainter* GetPainter();

 protected:
  void OnLine(POINT from, POINT to) override;
  void OnRectangle(const RECT& rect) override;
  void OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) override;
  void OnText(POINT ref, const RECT& box, const CString& text) override;
  void OnInvertRect(const RECT& rect) override;
  // Pictures print copied; the inverting operations leave the paper as it is.
  void OnStretchDIBits(const RECT& destination, const RECT& source, const DIBPICTURE& picture,
                       DWORD dwRop) override;
  SIZE MeasureText(const CString& text) const override;
  SIZE GetSurfaceSize() const override;

 private:
  struct Impl;
  bool PreparePainter(bool bPen, bool bBrush);
  std::unique_ptr<Impl> m_p;
};

constexpr int SP_ERROR = -1;
