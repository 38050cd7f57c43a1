// CAreaCalcs: section properties of a closed shape by strips. The hatch
// line generation covers the shape twice with thin parallel strips,
// horizontal (pass 1) and vertical (pass 2), and hands each inside segment
// to AddStrip; Compute closes a pass. Area and centroid come from the
// strips unless the caller has given them from the shape's outline
// (SetOutline with a closed outline); the second moments, the principal
// axis and the extreme-fibre distances always come from the strips.
//
// The strips of a pass are kept in memory.
//
// The report (ReportText, ShowReport) gives fourteen lines in millimetres
// or inches; ShowReport writes it to "Calcs.txt" in the user's documents
// folder and hands it to the report seam (the results dialog; headless, a
// record of the last report).
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"

class CAreaCalcs {
 public:
  CAreaCalcs(double stripWidth, double density, int inch);
  virtual ~CAreaCalcs();
  CAreaCalcs(const CAreaCalcs&) = delete;
  CAreaCalcs& operator=(const CAreaCalcs&) = delete;

  // One strip from p1 to p2 of the strip width; FALSE once aborted.
  BOOL AddStrip(const C3dPoint& p1, const C3dPoint& p2);
  // Closes the current pass; FALSE once aborted.
  BOOL Compute();
  BOOL FinishPass() { return Compute(); }
  // Drops the strips of the pass.
  void Close();
  void RemoveTempFile() { Close(); }
  // The user stopped the run: the strips so far are dropped and no more
  // are taken.
  void Abort();
  bool IsAborted() const { return m_bAbort != 0; }

  // Perimeter, area and centroid of the shape's outline; with closed set
  // the passes keep area and centroid.
  void SetOutline(double perimeter, double area, double cx, double cy, int closed);

  int GetPass() const { return m_nPass; }
  void SetPass(int pass) { m_nPass = pass; }
  int GetStripCount() const { return static_cast<int>(m_strips.size()); }
  double GetStripWidth() const { return m_dWidth; }
  double GetPerimeter() const { return m_dPerimeter; }
  double GetArea() const { return m_dArea; }
  double GetCentroidX() const { return m_dCx; }
  double GetCentroidY() const { return m_dCy; }
  double GetIxx() const { return m_dIxx; }
  double GetIyy() const { return m_dIyy; }
  double GetIxy() const { return m_dIxy; }
  double GetI1() const { return m_dI1; }
  double GetI2() const { return m_dI2; }
  // Principal axis, degrees.
  double GetAngle() const { return m_dAngle; }
  // Extreme-fibre distances after the second pass.
  double GetFibreX() const { return m_dMaxX; }
  double GetFibreY() const { return m_dMaxY; }

  // The fourteen report lines joined by "\n" (none after the last).
  CString ReportText() const;
  // Writes "Calcs.txt" and shows the report; nothing once aborted.
  void ShowReport() const;

  // Of line (at most 127 characters), the first tab-separated field to
  // labels and the next to values (a blank when there is none), each after
  // a "\r\n" when labels is not empty.
  static void AppendResultLine(CString& labels, CString& values, const char* line);
  static void AddReportLine(CString& labels, CString& values, const char* line) {
    AppendResultLine(labels, values, line);
  }

 private:
  struct Strip {
    double midX, midY, dx, dy, area;
  };

  std::vector<Strip> m_strips;
  int m_bComputed = 0;
  int m_nPass = 1;
  int m_bAbort = 0;
  int m_bInch = 0;
  double m_dWidth;
  double m_dDensity;
  double m_dPerimeter = 0.0;
  double m_dSum1 = 0.0, m_dSum2 = 0.0;
  double m_dArea = 0.0;
  double m_dMomentX = 0.0, m_dMomentY = 0.0;
  double m_dCx = 0.0, m_dCy = 0.0;
  double m_dIxy = 0.0, m_dIxx = 0.0, m_dIyy = 0.0;
  double m_dI1 = 0.0, m_dI2 = 0.0;
  double m_dMaxX = -1e64, m_dMinX = 1e64;
  double m_dMaxY = -1e64, m_dMinY = 1e64;
  double m_dAngle = 0.0;
};

// Where the report goes: the results dialog in the program, a record in a
// headless run.
class CAreaReportSink {
 public:
  virtual ~CAreaReportSink() = default;
  // labels and values: the two columns ("\r\n" between entries); path: the
  // file the report was written to, empty when it could not be written.
  virtual void ShowAreaReport(const CString& text, const CString& labels, const CString& values,
                              const CString& path) = 0;
};

// Keeps the last report.
class CHeadlessAreaReport : public CAreaReportSink {
 public:
  void ShowAreaReport(const CString& text, const CString& labels, const CString& values,
                      const CString& path) override;
  int Reports() const { return m_reports; }
  CString m_text, m_labels, m_values, m_path;

 private:
  int m_reports = 0;
};

CAreaReportSink& GetAreaReportSink();
// Returns the replaced one; null restores the headless one.
CAreaReportSink* SetAreaReportSink(CAreaReportSink* sink);
