/*
 * Sums thin strips of a section into its area, centroid, second moments and principal axes, and
 * shows them as a report. AddStrip keeps the strips because the second moments need the centroid,
 * which Compute settles first. m_nPass tells two scans apart: pass 1 yields Ixx and the y
 * extremes, the other yields Iyy, the x extremes and the principal axes, so ShowReport belongs
 * after the second Compute. After Abort, AddStrip, Compute and ShowReport do nothing.
 */
#include "cadmodel/AreaCalcs.h"

#include <cmath>
#include <string>
#include <string_view>

#include "HatchStrings.h"
#include "cadmodel/VelderMessages.h"
#include "core/CFile.h"
#include "core/Folders.h"
#include "core/SafeSave.h"
#include "core/StringTable.h"
#include "quadrel/C3dPoint.h"

namespace {

constexpr double kRadToDeg = 57.295779513082;
constexpr double kHalfPi = 1.5707963267948966;
// Inch factors: lengths, areas, section moduli, second moments.
constexpr double kInchL1 = 0.03937007874015748;
// The length factor squared; the next two are its third and fourth powers, so all four must change
// together.
constexpr double kInchL2 = 0.0015500031000062;
constexpr double kInchL3 = 0.00006102374409473229;
constexpr double kInchL4 = 2.4025096100288307e-6;
// Kilograms per metre to pounds per foot.
constexpr double kInchWeight = 0.06342974;
constexpr size_t kLongestLine = 127;

// Stands in whenever g_report is null, so GetAreaReportSink has a sink to return even before one
// is set.
CHeadlessAreaReport* g_headless = new CHeadlessAreaReport;
CAreaReportSink* g_report = nullptr;

}  // namespace

CAreaCalcs::CAreaCalcs(double stripWidth, double density, int inch)
    : m_bInch(inch ? 1 : 0), m_dWidth(stripWidth), m_dDensity(density) {}

CAreaCalcs::~CAreaCalcs() = default;

BOOL CAreaCalcs::AddStrip(const C3dPoint& p1, const C3dPoint& p2) {
  if (m_bAbort) return FALSE;
  Strip s;
  s.dx = std::fabs(p2.x - p1.x);
  s.dy = std::fabs(p2.y - p1.y);
  s.midX = (p1.x + p2.x) / 2.0;
  s.midY = (p1.y + p2.y) / 2.0;
  s.area = std::sqrt(s.dx * s.dx + s.dy * s.dy) * m_dWidth;
  if (m_nPass == 1) {
    m_dMomentY += s.area * s.midY;
    m_dMomentX += s.area * s.midX;
    m_dSum1 += s.area;
    if (s.midY > m_dMaxY) m_dMaxY = s.midY;
    if (s.midY < m_dMinY) m_dMinY = s.midY;
  } else {
    if (s.midX > m_dMaxX) m_dMaxX = s.midX;
    if (s.midX < m_dMinX) m_dMinX = s.midX;
    m_dSum2 += s.area;
  }
  try {
    m_strips.push_back(s);
  } catch (const std::bad_alloc&) {
    velder::MemoryExceptionMessage("Calcs", TRUE);
    return FALSE;
  }
  return TRUE;
}

BOOL CAreaCalcs::Compute() {
  if (m_bAbort) return FALSE;
  const double w3 = m_dWidth * m_dWidth * m_dWidth;
  // An outline that SetOutline marked as closed has already fixed the area and centroid, so the
  // strip sums must not replace them.
  if (!m_bComputed) {
    if (m_nPass == 1) {
      m_dArea = m_dSum1;
      if (m_dArea != 0.0) {
        m_dCx = m_dMomentX / m_dArea;
        m_dCy = m_dMomentY / m_dArea;
      }
    } else {
      m_dArea = (m_dSum1 + m_dSum2) / 2.0;
      if (m_dArea != 0.0) {
        m_dCx = (m_dMomentX / m_dArea + m_dCx) / 2.0;
        m_dCy = (m_dMomentY / m_dArea + m_dCy) / 2.0;
      }
    }
  }
  // Each strip counts as a thin rectangle: its own length·w³/12 plus its area times the squared
  // distance from the centroid. Ixy is summed in both passes, hence the halving further down.
  for (const Strip& s : m_strips) {
    const double dxc = s.midX - m_dCx, dyc = s.midY - m_dCy;
    m_dIxy += dxc * dyc * s.area;
    if (m_nPass == 1)
      m_dIxx += dyc * dyc * s.area + w3 * s.dx / 12.0;
    else
      m_dIyy += s.dy * w3 / 12.0 + dxc * dxc * s.area;
  }
  m_strips.clear();
  if (m_nPass == 1) return TRUE;

  m_dIxy /= 2.0;
  // The closed form divides by Iyy - Ixx: moments that are equal to a few
  // parts in a million (a square, a circle) take the axes as they are.
  const double spread = std::fabs(m_dIyy - m_dIxx);
  if (std::fabs(m_dIxy) >= 0.1 && spread > 1e-6 * (std::fabs(m_dIxx) + std::fabs(m_dIyy))) {
    // With Ixx = 100, Iyy = 300 and Ixy = 100 the angle is atan(1) / 2 = 22.5 degrees and I1 is
    // about 58.6. Ixx + Iyy is the same for all axes through the centroid, so I2 follows as 341.4.
    double t = std::atan(2.0 * m_dIxy / (m_dIyy - m_dIxx)) / 2.0;
    if (t < 0.0) t += kHalfPi;
    const double s = std::sin(t), c = std::cos(t);
    m_dI1 = s * s * m_dIyy + c * c * m_dIxx - std::sin(2.0 * t) * m_dIxy;
    m_dAngle = t * kRadToDeg;
  } else {
    m_dI1 = m_dIxx;
    m_dAngle = kHalfPi * kRadToDeg;
  }
  m_dI2 = m_dIxx + m_dIyy - m_dI1;
  // The extremes change here from coordinates to distances from the centroid, which ReportText
  // divides by. Running this step twice would take those distances for coordinates.
  m_dMaxX = std::fmax(std::fabs(m_dMaxX - m_dCx), std::fabs(m_dMinX - m_dCx));
  m_dMaxY = std::fmax(std::fabs(m_dMaxY - m_dCy), std::fabs(m_dMinY - m_dCy));
  return TRUE;
}

void CAreaCalcs::Close() { m_strips.clear(); }

void CAreaCalcs::Abort() {
  m_strips.clear();
  m_bAbort = 1;
}

// Must come before Compute to have effect on the area and centroid: with closed set they are kept,
// otherwise a non-zero strip area replaces them.
void CAreaCalcs::SetOutline(double perimeter, double area, double cx, double cy, int closed) {
  m_dPerimeter = perimeter;
  m_dArea = area;
  m_dCx = cx;
  m_dCy = cy;
  m_bComputed = closed ? 1 : 0;
}

// ---- Report -----------------------------------------------------------------------------

CString CAreaCalcs::ReportText() const {
  const double l1 = m_bInch ? kInchL1 : 1.0;
  const double l2 = m_bInch ? kInchL2 : 1.0;
  const double l3 = m_bInch ? kInchL3 : 1.0;
  const double l4 = m_bInch ? kInchL4 : 1.0;
  const CString unit = hatchtext::Text(m_bInch ? hatchtext::kUnitInch : hatchtext::kUnitMm);
  const CString weightUnit = hatchtext::Text(m_bInch ? hatchtext::kUnitPound : hatchtext::kUnitKg);
  // The section modulus is the second moment over the farthest distance from the centroid; a
  // distance of 0 gives 0 instead of a division by zero.
  const double modulusX = m_dMaxY != 0.0 ? m_dIxx / m_dMaxY : 0.0;
  const double modulusY = m_dMaxX != 0.0 ? m_dIyy / m_dMaxX : 0.0;
  // I1 can be the larger or the smaller principal moment, so the maximum and minimum are chosen by
  // value. In metric units, a density of 7850 and an area of 200 give a weight of 1.57.
  const struct {
    UINT id;
    double value;
  } lines[] = {
      {hatchtext::kPerimeter, m_dPerimeter * l1},
      {hatchtext::kArea, m_dArea * l2},
      {hatchtext::kCentroidX, m_dCx * l1},
      {hatchtext::kCentroidY, m_dCy * l1},
      {hatchtext::kAxisAngle, m_dAngle},
      {hatchtext::kProduct, m_dIxy * l4},
      {hatchtext::kMaximum, std::fmax(m_dI1, m_dI2) * l4},
      {hatchtext::kMinimum, std::fmin(m_dI1, m_dI2) * l4},
      {hatchtext::kMomentX, m_dIxx * l4},
      {hatchtext::kMomentY, m_dIyy * l4},
      {hatchtext::kPolar, (m_dIxx + m_dIyy) * l4},
      {hatchtext::kModulusX, modulusX * l3},
      {hatchtext::kModulusY, modulusY * l3},
      {m_bInch ? hatchtext::kWeightFoot : hatchtext::kWeightMetre,
       m_dDensity * m_dArea / 1000000.0 * (m_bInch ? kInchWeight : 1.0)},
  };
  CString text;
  bool first = true;
  for (const auto& line : lines) {
    CString number;
    number.Format(m_bInch ? "%10.6f" : "%14.2f", line.value);
    const bool weight = line.id == hatchtext::kWeightFoot || line.id == hatchtext::kWeightMetre;
    const char* inserts[] = {weight ? weightUnit.GetString() : unit.GetString(), number.GetString()};
    // The break goes before each line but the first, so ShowReport finds no empty line at the end.
    if (!first) text += "\n";
    first = false;
    text += FormatInserts(hatchtext::Text(line.id).str(), inserts, 2);
  }
  return text;
}

// Adds one row to two columns that are shown side by side, so a row break goes into both. "Area",
// two tabs and "12.5" give the label "Area" and the value "12.5"; further fields are dropped.
void CAreaCalcs::AppendResultLine(CString& labels, CString& values, const char* line) {
  if (!labels.IsEmpty()) {
    labels += "\r\n";
    values += "\r\n";
  }
  std::string_view rest(line ? line : "");
  if (rest.size() > kLongestLine) rest = rest.substr(0, kLongestLine);
  // Fields are separated by runs of tabs.
  auto nextField = [&rest]() -> std::string_view {
    const size_t start = rest.find_first_not_of('\t');
    if (start == std::string_view::npos) {
      rest = {};
      return {};
    }
    rest = rest.substr(start);
    const size_t end = rest.find('\t');
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return field;
  };
  const std::string_view label = nextField();
  if (label.empty()) return;
  labels += CString(std::string(label).c_str());
  const std::string_view value = nextField();
  values += value.empty() ? CString(" ") : CString(std::string(value).c_str());
}

void CAreaCalcs::ShowReport() const {
  if (m_bAbort) return;
  const CString text = ReportText();
  CString labels, values;
  // This view points into text, which must stay unchanged until the loop ends.
  std::string_view all(text.GetString());
  while (true) {
    const size_t end = all.find('\n');
    AppendResultLine(labels, values, std::string(all.substr(0, end)).c_str());
    if (end == std::string_view::npos) break;
    all = all.substr(end + 1);
  }
  CString path = folders::JoinPath(folders::PersonalFolder().GetString(), "Calcs.txt");
  try {
    SafeSaveText(path.GetString(), [&text](CStdioFile& file) { file.WriteString(text); });
  } catch (...) {
    // The copy on disk is a convenience; the report is shown all the same.
    path.Empty();
  }
  GetAreaReportSink().ShowAreaReport(text, labels, values, path);
}

// ---- Report seam -------------------------------------------------------------------------

void CHeadlessAreaReport::ShowAreaReport(const CString& text, const CString& labels, const CString& values,
                                         const CString& path) {
  m_text = text;
  m_labels = labels;
  m_values = values;
  m_path = path;
  ++m_reports;
}

CAreaReportSink& GetAreaReportSink() { return g_report ? *g_report : *g_headless; }

// Returns the sink used until now, the headless one included, so a caller can put it back later;
// null selects the headless one. The sink is not owned and must stay alive while it is set.
CAreaReportSink* SetAreaReportSink(CAreaReportSink* sink) {
  CAreaReportSink* previous = g_report ? g_report : g_headless;
  g_report = sink;
  return previous;
}
