// The drilling plug-ins' data: the cycle record and its flag word, the
// cycle kinds (one row each: page, pictures, tool and canned-cycle names),
// the three plug-ins (one row each: description, title, help topic,
// cycles, layout) and the hole layouts of the grid and the pitch circle.
// Lengths are millimetres.
#pragma once

#include <span>
#include <vector>

#include "core/Types.h"

namespace tessaly_plugin {

// The flag word of a cycle. Bits 9-15 stay clear; bits 16-23 hold the peck
// count (1 to 100), bits 24-31 the dwell time in whole seconds (0 to 99).
enum : int {
  DCF_ENABLE = 0x1,
  DCF_SELECT_ONLY = 0x2,
  DCF_DWELL = 0x4,
  DCF_PECK = 0x8,
  DCF_COOLANT = 0x10,
  DCF_NO_REVERSE = 0x20,
  DCF_TRAVERSE_CLEAR = 0x40,
  DCF_DRILL_CYCLE = 0x80,
  DCF_CLIMB = 0x100,
};
inline int PeckCountOf(int flags) { return (flags >> 16) & 0xFF; }
inline int DwellTimeOf(int flags) { return (flags >> 24) & 0xFF; }

struct DrillCycleData {
  int nTool = 0;
  int nFlags = 0;
  double dblDepth = 0;
  double dblDiameter = 0;
  double dblLead = 0;
  double dblLength = 0;
  double dblCutDepth = 0;
  double dblSpindle = 0;
  double dblFeedPerRev = 0;
};

enum class DrillCycleKind { CentreDrill, PreDrill, Drill, Ream, Bore, BoreEx, Tap };

// What a cycle's page shows and what the cycle routes.
struct DrillCycleRow {
  DrillCycleKind kind;
  UINT templateId;
  UINT bitmapId;        // the tool's picture
  const char* toolType;  // for the tool definition
  // The program's own name of the kind, for a program that does not know
  // the plug-in's name.
  const char* programToolType;
  const char* describe;
  // The options the page has (DCF_ bits besides enable, select only and
  // coolant); the dwell time and peck count go with DCF_DWELL and DCF_PECK.
  int options;
  bool followsTotalDepth;  // the total depth moves the page's depth
  bool sendsDepth;         // the page's depth moves the total depth
};
const DrillCycleRow& DrillCycle(DrillCycleKind kind);

// The values a page edits, decoded from and encoded into a cycle word.
struct DrillPageValues {
  int enable = 0, selectOnly = 0, coolant = 0, dwell = 0, peck = 0, noReverse = 0, drillCycle = 0, climb = 0;
  int dwellTime = 0, peckCount = 0;
};
DrillPageValues DecodeCycleFlags(int flags);
// A word built from scratch: the traverse bit, then the page's checks
// (a check counts when non-zero) and, for the options the kind has, the
// dwell time and the peck count.
int EncodeCycleFlags(DrillCycleKind kind, const DrillPageValues& values, BOOL traverse);

enum class DrillLayout { Points, Grid, Ring };

struct DrillPluginRow {
  DrillLayout layout;
  const char* name;
  const char* description;
  const char* title;  // the dialog's
  const char* helpTopic;
  int paramVersion;
  std::span<const DrillCycleKind> cycles;  // in page and parameter order
};
const DrillPluginRow& DrillPlugin(DrillLayout layout);

struct HolePoint {
  double x = 0, y = 0;
};

// The grid's holes relative to the first hole, in the order they are
// drilled: in rows along the first direction when that path is not longer
// than going in columns along the second, serpentine either way. Angles in
// degrees; counts below 1 give no holes.
std::vector<HolePoint> GridHoles(int n1, int n2, double pitch1, double pitch2, double angle, double skew);
// The pitch circle's holes relative to its centre, anticlockwise from the
// first hole's angle.
std::vector<HolePoint> PitchCircleHoles(int count, double diameter, double firstAngle);

}  // namespace tessaly_plugin
