#include "post/PPVariables.h"

#include <iterator>
#include <string_view>
#include <unordered_map>

namespace {

struct VariableRow {
  const char* name;
  double value;
  unsigned attributes;
};

constexpr VariableRow kVariableRows[] = {
#define PP_VARIABLE(name, value, attributes) {#name, value, attributes},
#include "post/PPVariables.def"
#undef PP_VARIABLE
};

struct FlagRow {
  const char* name;
  int value;
};

constexpr FlagRow kFlagRows[] = {
#define PP_FLAG(name, value) {#name, value},
#include "post/PPFlags.def"
#undef PP_FLAG
};

static_assert(std::size(kVariableRows) == PPV_COUNT);
static_assert(std::size(kFlagRows) == PPF_COUNT);
// Rows whose numbers compiled definitions and CL records rely on.
static_assert(PPV_X == 144 && PPV_UCONVERT == 125 && PPV_SCONVERT == 177 && PPV_IMAGEY == 217);
static_assert(PPV_XYGUIDE == 218 && PPV_UVGUIDE == 219);
static_assert(PPF_NUMDEC == 56 && PPF_LSTDIG == 57 && PPF_MACHINETYPE == 74 && PPF_end == 75);
static_assert(PPF_WIREGUIDE == 76);

constexpr CPPVariableTables StartTables() {
  CPPVariableTables tables{};
  for (int i = 0; i < PPV_COUNT; ++i) tables.variables[i] = kVariableRows[i].value;
  for (int i = 0; i < PPV_COUNT; ++i) tables.attributes[i] = kVariableRows[i].attributes;
  for (int i = 0; i < PPF_COUNT; ++i) tables.flags[i] = kFlagRows[i].value;
  return tables;
}

bool IsVariable(int index) { return index >= 0 && index < PPV_COUNT; }
bool IsFlag(int index) { return index >= 0 && index < PPF_COUNT; }

}  // namespace

// Filled when the program is loaded, before any code runs: the rows are
// read for every word of every record, with no first-use check.
constinit CPPVariableTables g_PostVariableTables = StartTables();

namespace {

// Names to row numbers, built once: rules read variables by name for every
// record they post. A name listed twice keeps its first row.
template <class Row, size_t N>
std::unordered_map<std::string_view, int> IndexByName(const Row (&rows)[N]) {
  std::unordered_map<std::string_view, int> index;
  index.reserve(N);
  for (size_t i = 0; i < N; ++i) index.emplace(rows[i].name, static_cast<int>(i));
  return index;
}

int Find(const std::unordered_map<std::string_view, int>& index, const char* name) {
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}

}  // namespace

int LookupPostVariable(const char* name) {
  if (name == nullptr) return -1;
  if (*name == '$') ++name;
  static const auto index = IndexByName(kVariableRows);
  return Find(index, name);
}

int LookupPostFlag(const char* name) {
  if (name == nullptr) return -1;
  static const auto index = IndexByName(kFlagRows);
  return Find(index, name);
}

const char* GetPostVariableName(int index) { return IsVariable(index) ? kVariableRows[index].name : ""; }
double GetPostVariableDefault(int index) { return IsVariable(index) ? kVariableRows[index].value : 0.0; }
const char* GetPostFlagName(int index) { return IsFlag(index) ? kFlagRows[index].name : ""; }
int GetPostFlagDefault(int index) { return IsFlag(index) ? kFlagRows[index].value : 0; }

void ResetPostTables() { g_PostVariableTables = StartTables(); }
