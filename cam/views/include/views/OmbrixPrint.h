// Printing of the CAM document from the graphics view: what to print (the
// option word), the record of one print run, the print dialog with its
// margins and choices, and the data page that prints the document's data
// above the geometry.
#pragma once

#include <utility>
#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Types.h"
#include "gui/Dialog.h"
#include "gui/ViewPrint.h"

class CDC;
class COmbrixDoc;
class COmbrixView;

namespace printopt {
// The choices of a print run, one word.
constexpr UINT kCurrentWindow = 0x01;  // "Geometria - Bieżące okno"
constexpr UINT kFullWindow = 0x02;     // "Geometria - Pełne Okno"
constexpr UINT kVisibleOnly = 0x04;    // "Geometria - tylko widoczne obiekty"
constexpr UINT kToolpaths = 0x08;      // "Dołącz ścieżki narzędzia"
constexpr UINT kToolFile = 0x10;       // "Plik narzędzia"
constexpr UINT kSummary = 0x20;        // "Podsumowanie programu"
constexpr UINT kNcProgram = 0x40;      // "Program CNC"
constexpr UINT kDataPage = 0x4000;     // the data block above the geometry
// The one-of choices.
constexpr UINT kChoices = kCurrentWindow | kFullWindow | kVisibleOnly | kToolFile | kSummary | kNcProgram;

// The word a run starts with: the data page; toolpaths, tool file and
// summary when the program has operations and this is no preview; the
// visible objects when some but not all geometries are shown, else the
// current window when the user zoomed, else the full window.
UINT StartOptions(bool hasOperations, bool preview, int shownGeometries, int geometries, bool userZoomed);
// A click on a choice sets it and clears the others; the toolpaths bit
// toggles.
UINT Choose(UINT options, UINT bit);
// The dialog's first show: the controls enabled (id, enabled) and the word
// after it (the data page set, toolpaths, tool file and summary cleared).
std::pair<UINT, std::vector<std::pair<int, bool>>> FirstShow(UINT startOptions);
}  // namespace printopt

// One print run's record, kept in the print information.
struct COmbrixPrintRecord {
  UINT m_nOptions = 0;
  double m_dLeft = 0, m_dRight = 0, m_dTop = 0, m_dBottom = 0;  // mm
  double m_dHeaderBand = 65.0;                                  // mm kept for the data block
  double m_dFooterBand = 5.0;
  double m_xMin = 0, m_yMin = 0, m_xMax = 0, m_yMax = 0;  // world window of the geometry
  double m_dWidth = 0, m_dHeight = 0;
};

// The margins in device pixels, the rectangle the tool and summary lists
// print with (hints 31 and 32).
class CPrintMarginsHint : public CObject {
 public:
  RECT m_rect{0, 0, 0, 0};
};

// Margins (mm) to device pixels: left, top, right, bottom.
RECT MarginsToDevice(double left, double right, double top, double bottom, int dpiX, int dpiY);
// The geometry's area on a page of the size (device pixels, dpi) in
// hundredths of a millimetre, y down: the page less the margins, the header
// band and the footer band. Empty (right <= left or bottom <= top) when the
// margins leave no room.
RECT GeometryArea(const COmbrixPrintRecord& record, int pageWidth, int pageHeight, int dpiX, int dpiY);

// The print dialog of the graphics view (template 283 "Drukuj"): the
// printer (or a PDF file), the copies, the four margins and what to print.
class CPrintDialogXP : public CPrintDialog {
 public:
  enum : UINT {
    IDD = 283,
    IDC_PRINTER = 1139,
    IDC_STATUS = 1095,
    IDC_TYPE = 1096,
    IDC_WHERE = 1097,
    IDC_COMMENT = 1098,
    IDC_PDF_FILE = 1152,
    IDC_COPIES = 1154,
    IDC_TOOLPATHS = 1232,
    IDC_LEFT = 1236,
    IDC_RIGHT = 1237,
    IDC_TOP = 1238,
    IDC_BOTTOM = 1239,
    IDC_FULL_WINDOW = 1240,
    IDC_CURRENT_WINDOW = 1241,
    IDC_VISIBLE_ONLY = 1242,
    IDC_TOOL_FILE = 1243,
    IDC_SUMMARY = 1244,
    IDC_NC_PROGRAM = 1245,
    IDC_EDIT_LAYOUT = 1246,
  };
  // The printer list's entry that prints into a PDF file.
  static constexpr const char* kPdfEntry = "Plik PDF";

  CPrintDialogXP(COmbrixDoc* pDoc, CWnd* pParent = nullptr);
  int DoModal() override;
  static DlgTemplate Template();

  double m_dLeft = 25.4, m_dRight = 12.7, m_dTop = 12.7, m_dBottom = 12.7;
  UINT m_nOptions = printopt::kDataPage;
  COmbrixDoc* m_pDocument;
  BOOL m_bFirstShow = TRUE;
};

// The data page: the document's data as a two-column list (label, value)
// printed in the band above the geometry (dialog 282 "Drukuj dane", never
// shown).
class CPrintDataDlg {
 public:
  static constexpr UINT IDD = 282;
  CPrintDataDlg(COmbrixDoc* pDoc, COmbrixView* pView, const RECT& marginsPx);

  // The ten rows of label and value.
  static std::vector<std::pair<CString, CString>> Rows(const COmbrixDoc& doc);
  // Prints the rows as a table in the band above rcArea (device pixels),
  // then lets the view draw the geometry.
  void PrintPage(CDC* pDC, int headerBandPx);

 private:
  COmbrixDoc* m_pDoc;
  COmbrixView* m_pView;
  RECT m_rcMargins;
};
