// Printing a report list: the rows under a header of the column headings,
// on pages that carry the job's title.
//
// CListCtrlPrintJob prints the whole list as one data page
// (CListCtrlDataPage). Mode 0 asks for the printer in the print dialog
// unless an output was set; mode 1 prints on the default printer, or on
// the context handed to Print.
//
// CListCtrlPrintJobEx cuts a list too wide for the page into strips of
// columns, each printed as a data page (CListCtrlDataPageEx) that repeats
// column 0; a data page may hand every page to a drawing of the caller's.
#pragma once

#include <functional>
#include <vector>

#include "core/CString.h"
#include "gui/ListCtrl.h"
#include "norvatui/PrintJob.h"

class CListCtrlDataPage : public GPrintUnit {
 public:
  // The data page of all columns of the list.
  CListCtrlDataPage(GPrintJob* pJob, CListCtrl* pList);

  // The list's columns printed, in order.
  const std::vector<int>& GetColumns() const { return m_columns; }

 protected:
  BOOL PrintBody() override;
  // The text printed in a cell of a printed column.
  virtual CString GetCellText(int nRow, int nListColumn) const;
  void SetColumns(std::vector<int> columns) { m_columns = std::move(columns); }

  CListCtrl* m_pList;

 private:
  // The printed widths: the columns' widths on the screen spread over the
  // page's width.
  std::vector<int> PrintedWidths() const;
  void PrintHeadings(const std::vector<int>& widths);
  void PrintRow(int nRow, const std::vector<int>& widths);

  std::vector<int> m_columns;
};

class CListCtrlPrintJob : public GPrintJob {
 public:
  CListCtrlPrintJob(CListCtrl* pList, int nMode, const char* lpszTitle);

 protected:
  BOOL PrintContent() override;
  bool AsksForPrinter() const override { return m_nMode == 0; }

  CListCtrl* m_pList;
  int m_nMode;
};

class CListCtrlDataPageEx : public CListCtrlDataPage {
 public:
  // Column 0 and the columns nFirst to nLast (none when nFirst > nLast).
  CListCtrlDataPageEx(GPrintJob* pJob, CListCtrl* pList, int nFirst, int nLast,
                      std::function<void(CDC*)> userDraw = {});

  int GetFirstColumn() const { return m_nFirst; }
  int GetLastColumn() const { return m_nLast; }

 protected:
  CString GetCellText(int nRow, int nListColumn) const override;
  void UserDraw(CDC* pDC) override;

 private:
  int m_nFirst;
  int m_nLast;
  std::function<void(CDC*)> m_userDraw;
};

class CListCtrlPrintJobEx : public CListCtrlPrintJob {
 public:
  // userDraw gets the context of every printed page.
  CListCtrlPrintJobEx(CListCtrl* pList, int nMode, const char* lpszTitle, std::function<void(CDC*)> userDraw = {});

  // The strips of columns (first, last) that print on the usable width of
  // nUsableWidth screen pixels; one strip (1, 0) for a one-column list.
  static std::vector<std::pair<int, int>> ColumnStrips(const std::vector<int>& columnWidths, double dUsableWidth);
  // The usable width in screen pixels for the page being printed.
  double GetUsableWidth() const;

 protected:
  BOOL PrintContent() override;

 private:
  std::function<void(CDC*)> m_userDraw;
};
