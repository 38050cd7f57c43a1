// The cycle-time estimate of the machine tool: every tracked move adds its
// length over the applicable rate, every dwell its duration. The running
// total counts feed moves and dwells; each operation's record counts its
// rapid moves as well.
#include "model/CycleTime.h"

#include <cmath>
#include <string_view>

#include "core/StringTable.h"
#include "model/EstimateData.h"
#include "model/MachineTool.h"
#include "model/MachineToolStatus.h"
#include "quadrel/C3dArc.h"

namespace {

// A whole number for a "%d": truncated, and kept within int so that huge or
// invalid times cannot overflow.
int Truncated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

// The message's "%d" places take the two numbers in order; the pattern is
// never handed to printf, so a language module's text cannot read beyond
// them. "%%" is a percent sign; any other '%' stays as it is.
CString FormatTwoCounts(UINT id, int first, int second) {
  const CString pattern = LoadResString(id);
  const std::string_view text = pattern;
  const int values[2] = {first, second};
  int used = 0;
  CString out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 'd' && used < 2) {
        out.AppendFormat("%d", values[used++]);
        ++i;
        continue;
      }
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

CString FormatCycleTimeText(double minutesTotal) {
  double minutes = std::floor(minutesTotal);
  const double seconds = (minutesTotal - minutes) * 60.0;
  double hours = 0.0;
  double days = 0.0;
  if (minutes > 59.0) {
    hours = std::floor(minutes / 60.0);
    minutes -= 60.0 * hours;
    if (hours > 23.0) {
      days = std::floor(hours / 24.0);
      hours -= 24.0 * days;
    }
  }
  if (days > 0.0) return FormatTwoCounts(IDS_CYCLE_TIME_DAYS, Truncated(days), Truncated(hours));
  if (hours > 0.0) return FormatTwoCounts(IDS_CYCLE_TIME_HOURS, Truncated(hours), Truncated(minutes));
  return FormatTwoCounts(IDS_CYCLE_TIME_MINUTES, Truncated(minutes), Truncated(seconds));
}

void CMachineTool::ResetCycleTime() {
  dblCycleTime = 0.0;
  bCycleTimeValid = 0;
  pEstimate = nullptr;
}

void CMachineTool::AddMoveTime(const C3dPoint& start, const C3dPoint& p2, const C3dPoint& end, int direction,
                               int rapid) {
  double planar = 0.0;
  double dz = 0.0;
  if (direction == 0) {
    planar = start.Distance(end);  // the line's span length (XY)
    dz = end.z - start.z;
  } else {
    const C3dArc arc(direction, start, p2, end);
    planar = arc.SpanLength();
    dz = arc.end.z - arc.start.z;
  }
  const double length = std::sqrt(dz * dz + planar * planar);

  double time = 0.0;
  if (rapid) {
    // Rapid moves count for the operation's record only.
    if (dblRapidFeed != 0.0) time = length / dblRapidFeed;
  } else {
    if (planar == 0.0 && dz < 0.0) {
      // A straight plunge runs at the plunge feed.
      if (dblPlungeFeed != 0.0) time = std::fabs(dz) / dblPlungeFeed;
    } else if (dblFeed != 0.0) {
      time = length / dblFeed;
    }
    dblCycleTime += time;
  }
  if (pEstimate) pEstimate->AddMove(length, time, rapid);
  bCycleTimeValid = 1;
}

void CMachineTool::AddDwellTime(double seconds) {
  bCycleTimeValid = 1;
  dblCycleTime += seconds / 60.0;
}

void CMachineTool::FormatCycleTime(CString& text) const {
  text = bCycleTimeValid ? FormatCycleTimeText(dblCycleTime) : LoadResString(IDS_CYCLE_TIME_UNKNOWN);
}

void CMachineTool::ShowCycleTime() const {
  CString text;
  FormatCycleTime(text);
  GetMachineStatus().SetCycleTime(text.GetString());
}
