// The wire-EDM post-processor's two tables: 219 real variables and 77 integer
// flags that the CL records fill and the rules read and change. Both are
// process-wide; the records address a row by its index (the PR_ and PF_
// enumerators), the rules by its name.
#pragma once

#include <string_view>

class C3dPoint;

namespace wedm {

enum PostRealIndex : int {
#define POST_REAL(name, kind) PR_##name,
#include "wedm/model/PostReals.def"
#undef POST_REAL
  kPostRealCount
};

enum PostFlagIndex : int {
#define POST_FLAG(name, start) PF_##name,
#include "wedm/model/PostFlags.def"
#undef POST_FLAG
  kPostFlagCount
};

// Kind bits of a real variable.
enum : int {
  PRK_XPOS = 1, PRK_YPOS = 2, PRK_ZPOS = 4,
  PRK_LENGTH = 8,
  PRK_XSCALE = 16, PRK_YSCALE = 32, PRK_ZSCALE = 64,
  PRK_SCONVERT = 128,
};

// What the loaded definition asks of the conversion between the table and
// the rules: the axis scale factors and whether the origin is added.
struct PostConversion {
  double scale[3] = {1.0, 1.0, 1.0};
  bool addOriginXY = false;
  bool addOriginZ = false;
};

// The conversion in force; the run sets it from its definition.
PostConversion& GetPostConversion();

const char* GetPostRealName(int index);
int GetPostRealKind(int index);
const char* GetPostFlagName(int index);

// The stored value, unchanged either way. The index must be 0-218.
double GetPostReal(int index);
void SetPostReal(int index, double value);
// The value as a rule sees it: origin subtracted, scaled, unit factors
// applied; FPM reads FZ when FEEDAX is 2 and RAPID is not. Anything not
// above ZERO in size reads 0; an index past the table reads 1e64.
double GetPostRealConverted(int index);
// Stores a value given as a rule sees it, converted back; indexes past the
// table are ignored.
void SetPostRealConverted(int index, double value);
// The row of the name (a leading '$' skipped; case counts), -1 for none.
int LookupPostReal(std::string_view name);

int GetPostFlag(int index);
// NUMDEC keeps 1-6 (anything else stores 6), LSTDIG 1, 2 or 5 (else 1).
void SetPostFlag(int index, int value);
int LookupPostFlag(std::string_view name);

// BLOCK += INCR; BLOCKCNT += 1.
void AdvanceBlockNumber();
// Half the chord of an arc of that radius whose sagitta is the arc
// tolerance ARCTOL. A tolerance of zero or less (a rule may set one) would
// make every chord a point, so the step takes at least kMinArcTolerance.
double GetArcHalfChord(double radius);
inline constexpr double kMinArcTolerance = 1e-6;
// Steps one arc is broken into at most.
inline constexpr int kMaxArcSteps = 1000000;

// The start values of a run.
void ResetPostVariables();
void ResetPostFlags();

// Tilt angles P and Q (degrees) of a wire from the first point to the
// second over the height, in the frame turned by the reference angle
// (radians). Both 0 unless the height is positive and the points are apart.
void CalcWireAngles(double reference, const C3dPoint& first, const C3dPoint& second, double height, double& p,
                    double& q);

}  // namespace wedm
