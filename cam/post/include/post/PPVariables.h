// The post-processor's predefined variables (doubles) and flags (integers):
// one process-wide table of each, filled by the CL records before they run a
// rule and read and set by the rules by name. Rows come from PPVariables.def
// and PPFlags.def; every row has a constant (PPV_X, PPF_CUTCOM, ...) that
// callers use in place of a bare number.
//
// Raw access by index never touches memory outside the tables: reading an
// index outside the table gives 0 and writing one does nothing.
#pragma once

// Variable numbers.
enum PPVariable : int {
#define PP_VARIABLE(name, value, attributes) PPV_##name,
#include "post/PPVariables.def"
#undef PP_VARIABLE
  PPV_COUNT
};

// Flag numbers.
enum PPFlag : int {
#define PP_FLAG(name, value) PPF_##name,
#include "post/PPFlags.def"
#undef PP_FLAG
  PPF_COUNT
};

// Attribute bits of a variable.
enum : unsigned {
  PPA_X = 0x01,       // X value: X origin and offsets apply
  PPA_Y = 0x02,       // Y value: Y origin and offsets apply
  PPA_Z = 0x04,       // Z value: Z origin applies
  PPA_LENGTH = 0x08,  // converted by UCONVERT
  PPA_SCALEX = 0x10,  // scaled by the definition's X scale
  PPA_SCALEY = 0x20,  // scaled by the definition's Y scale
  PPA_SCALEZ = 0x40,  // scaled by the definition's Z scale
  PPA_SPEED = 0x80,   // converted by SCONVERT
};

// The tables themselves, read for every word of every record: the raw
// access below is inline. Use the functions, not the tables.
struct CPPVariableTables {
  double variables[PPV_COUNT];
  int flags[PPF_COUNT];
  unsigned attributes[PPV_COUNT];
};
extern CPPVariableTables g_PostVariableTables;

// Raw access by index. SetPostFlag keeps NUMDEC in 1..6 (else 6) and LSTDIG
// at 1, 2 or 5 (else 1).
inline double GetPostVariable(int index) {
  return static_cast<unsigned>(index) < PPV_COUNT ? g_PostVariableTables.variables[index] : 0.0;
}
inline void SetPostVariable(int index, double value) {
  if (static_cast<unsigned>(index) < PPV_COUNT) g_PostVariableTables.variables[index] = value;
}
inline int GetPostFlag(int index) {
  return static_cast<unsigned>(index) < PPF_COUNT ? g_PostVariableTables.flags[index] : 0;
}
// The value a flag takes when set to `value`: NUMDEC outside 1-6 becomes 6,
// LSTDIG other than 1, 2 or 5 becomes 1.
inline int PostFlagValue(int index, int value) {
  if (index == PPF_NUMDEC && (value < 1 || value > 6)) return 6;
  if (index == PPF_LSTDIG && value != 1 && value != 2 && value != 5) return 1;
  return value;
}
inline void SetPostFlag(int index, int value) {
  if (static_cast<unsigned>(index) < PPF_COUNT) g_PostVariableTables.flags[index] = PostFlagValue(index, value);
}

// Index of the row of that name, -1 when there is none. A leading '$' of a
// variable name is ignored; names compare exactly (case counts).
int LookupPostVariable(const char* name);
int LookupPostFlag(const char* name);

// Row data: name ("" outside the table), attribute bits (0 outside) and the
// start-up value.
const char* GetPostVariableName(int index);
inline unsigned GetPostVariableAttributes(int index) {
  return static_cast<unsigned>(index) < PPV_COUNT ? g_PostVariableTables.attributes[index] : 0;
}
double GetPostVariableDefault(int index);
const char* GetPostFlagName(int index);
int GetPostFlagDefault(int index);

// Puts every variable and flag back to its start-up value (a new run, tests).
void ResetPostTables();
