/*
 * Holds the numbered real variables and integer flags of a post run in one process-wide table and
 * converts reals on the way in and out. Names and kinds come from the .def lists, and a variable's
 * kind bits decide which origin, scale and unit factors apply to it. The table is built at first
 * use, and values carry over from one caller to the next until the reset functions overwrite them.
 * An index outside the table reads a fallback value and writes nothing.
 */
#include "wedm/model/PostTables.h"

#include <algorithm>
#include <cmath>

#include "quadrel/C3dPoint.h"

namespace wedm {
namespace {

struct RealRow {
  const char* name;
  int kind;
};

constexpr RealRow kRealRows[] = {
#define POST_REAL(name, kind) {#name, kind},
#include "wedm/model/PostReals.def"
#undef POST_REAL
};

struct FlagRow {
  const char* name;
  int start;
};

constexpr FlagRow kFlagRows[] = {
#define POST_FLAG(name, start) {#name, start},
#include "wedm/model/PostFlags.def"
#undef POST_FLAG
};

// The row index is the variable's number, so adding a line to either list needs the total here
// changed with it.
static_assert(std::size(kRealRows) == 219 && std::size(kFlagRows) == 77);

// The values before the first run.
struct Tables {
  double reals[kPostRealCount] = {};
  int flags[kPostFlagCount] = {};
  Tables() {
    for (int i : {PR_BLOCK, PR_INCR, PR_FZMOD, PR_NOCUTS, PR_UCONVERT, PR_SCONVERT}) reals[i] = 1.0;
    reals[PR_ARCTOL] = reals[PR_PRECISION] = 0.0001;
    reals[PR_ZERO] = 0.00001;
    for (int i : {PF_CUTCOM, PF_RAPID, PF_ABSOLUTE, PF_SPIN, PF_ROTAXIS, PF_TURRET, PF_PITCHTYPE, PF_COOLANT,
                  PF_OPSKIP, PF_PSPROG, PF_FEEDAX, PF_TLAXIS, PF_LSTDIG, PF_TAILSTOCK, PF_WIN64BIT})
      flags[i] = 1;
    flags[PF_NUMDEC] = 6;
  }
};

Tables& T() {
  static Tables tables;
  return tables;
}

bool ValidReal(int i) { return i >= 0 && i < kPostRealCount; }
bool ValidFlag(int i) { return i >= 0 && i < kPostFlagCount; }

int ScaleAxis(int kind) {
  if (kind & PRK_XSCALE) return 0;
  if (kind & PRK_YSCALE) return 1;
  if (kind & PRK_ZSCALE) return 2;
  return -1;
}

// The origin to add or take away for the kind under the conversion, 0 for none.
double OriginOf(int kind, const PostConversion& c) {
  const double* r = T().reals;
  if (kind & PRK_XPOS) return c.addOriginXY ? r[PR_ORIGINX] : 0.0;
  if (kind & PRK_YPOS) return c.addOriginXY ? r[PR_ORIGINY] : 0.0;
  if (kind & PRK_ZPOS) return c.addOriginZ ? r[PR_ORIGINZ] : 0.0;
  return 0.0;
}

}  // namespace

PostConversion& GetPostConversion() {
  static PostConversion conversion;
  return conversion;
}

const char* GetPostRealName(int index) { return ValidReal(index) ? kRealRows[index].name : "end"; }
int GetPostRealKind(int index) { return ValidReal(index) ? kRealRows[index].kind : 0; }
const char* GetPostFlagName(int index) { return ValidFlag(index) ? kFlagRows[index].name : "end"; }

double GetPostReal(int index) { return ValidReal(index) ? T().reals[index] : 0.0; }
void SetPostReal(int index, double value) {
  if (ValidReal(index)) T().reals[index] = value;
}

// The origin comes off first, then axis scale, UCONVERT and SCONVERT multiply: an X length of 12
// with origin 2, scale 1 and UCONVERT 0.5 gives 5. A bad index gives 1e64, not 0.
double GetPostRealConverted(int index) {
  if (!ValidReal(index)) return 1e64;
  const double* r = T().reals;
  const PostConversion& c = GetPostConversion();
  int source = index;
  // Only the value is taken from FZ; origin, scale and unit steps still follow the kind of FPM.
  if (index == PR_FPM && T().flags[PF_FEEDAX] == 2 && T().flags[PF_RAPID] != 2) source = PR_FZ;
  const int kind = kRealRows[index].kind;
  double v = r[source] - OriginOf(kind, c);
  if (const int axis = ScaleAxis(kind); axis >= 0) v *= c.scale[axis];
  if (kind & PRK_LENGTH) v *= r[PR_UCONVERT];
  if (kind & PRK_SCONVERT) v *= r[PR_SCONVERT];
  return std::fabs(v) > r[PR_ZERO] ? v : 0.0;
}

// Undoes the getter's steps in reverse order. The factors divide here, so they must not be 0.
void SetPostRealConverted(int index, double value) {
  if (!ValidReal(index)) return;
  double* r = T().reals;
  const PostConversion& c = GetPostConversion();
  const int kind = kRealRows[index].kind;
  double v = value;
  if (kind & PRK_SCONVERT) v /= r[PR_SCONVERT];
  if (kind & PRK_LENGTH) v /= r[PR_UCONVERT];
  if (const int axis = ScaleAxis(kind); axis >= 0) v /= c.scale[axis];
  r[index] = v + OriginOf(kind, c);
}

// One leading $ is dropped, so $NAME and NAME find the same row; the rest must match exactly, case
// included.
int LookupPostReal(std::string_view name) {
  if (!name.empty() && name.front() == '$') name.remove_prefix(1);
  for (int i = 0; i < kPostRealCount; ++i)
    if (name == kRealRows[i].name) return i;
  return -1;
}

int GetPostFlag(int index) { return ValidFlag(index) ? T().flags[index] : 0; }

void SetPostFlag(int index, int value) {
  if (!ValidFlag(index)) return;
  // Unusable settings are replaced, not refused: NUMDEC 0 or 9 becomes 6, and LSTDIG 3 becomes 1.
  if (index == PF_NUMDEC && (value < 1 || value > 6)) value = 6;
  if (index == PF_LSTDIG && value != 1 && value != 2 && value != 5) value = 1;
  T().flags[index] = value;
}

int LookupPostFlag(std::string_view name) {
  for (int i = 0; i < kPostFlagCount; ++i)
    if (name == kFlagRows[i].name) return i;
  return -1;
}

void AdvanceBlockNumber() {
  T().reals[PR_BLOCK] += T().reals[PR_INCR];
  T().reals[PR_BLOCKCNT] += 1.0;
}

// Half the chord whose arc rises t above it, from Pythagoras with sides r and r - t. Radius 2 with
// t 0.0001 gives about 0.02. For a radius of t / 2 or less there is no root to take and t itself
// is returned.
double GetArcHalfChord(double radius) {
  const double t = std::max(T().reals[PR_ARCTOL], kMinArcTolerance);
  const double v = 2.0 * radius * t - t * t;
  return v > 0.0 ? std::sqrt(v) : t;
}

void ResetPostVariables() {
  double* r = T().reals;
  std::fill(r, r + kPostRealCount, 0.0);
  r[PR_BLOCK] = r[PR_INCR] = r[PR_UCONVERT] = r[PR_SCONVERT] = r[PR_NOCUTS] = r[PR_FZMOD] = 1.0;
  r[PR_ARCTOL] = r[PR_PRECISION] = 0.0001;
  r[PR_ZERO] = 0.00001;
  r[PR_PI] = 2.0 * std::asin(1.0);
  r[PR_RTODEG] = 90.0 / std::asin(1.0);
  r[PR_TANGENT] = 0.5;
  r[PR_XMAX] = r[PR_YMAX] = r[PR_ZMAX] = -1e32;
  r[PR_XMIN] = r[PR_YMIN] = r[PR_ZMIN] = 1e32;
}

void ResetPostFlags() {
  for (int i = 0; i < kPostFlagCount; ++i) T().flags[i] = kFlagRows[i].start;
}

// The reference is in radians, the results in degrees. First (0, 0), second (10, 0), height 10 and
// reference 0 give q 45 and p 0; second (0, 10) gives p -45 and q 0.
void CalcWireAngles(double reference, const C3dPoint& first, const C3dPoint& second, double height, double& p,
                    double& q) {
  p = q = 0.0;
  // The negated test turns away a NaN height as well; both angles then stay 0.
  if (!(height > 0.0)) return;
  const double d = first.Distance(second);
  if (!(d > 0.00001)) return;
  const double a = first.Absang(second) - reference;
  p = -std::atan2(std::sin(a) * d, height) * 57.295779513082;
  q = std::atan2(std::cos(a) * d, height) * 57.295779513082;
}

}  // namespace wedm
