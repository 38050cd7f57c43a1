/*
 * Supplies the common behaviour of program operations: which machine kind may run them, how
 * execution starts, how they are listed and cloned. BeginExecute is the gate: it looks up the
 * operation type in a table built at compile time, compares it with the machine the operation
 * points to, and on a mismatch sets the global abort flag. The rest reads older data and registers
 * message texts and runtime classes.
 */
#include "model/NcData.h"

#include <array>
#include <climits>
#include <cstring>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "model/ClXmlExchange.h"
#include "model/CycleTime.h"
#include "model/EstimateData.h"
#include "model/MachineTool.h"

IMPLEMENT_SERIAL(CNC_Data, CObject, 1)

namespace {

// Codes run from -1 to 48, so the table has 50 entries and a code's index is the code plus 1. A
// row outside this range needs these limits changed first.
constexpr int kFirstCode = -1;
constexpr int kLastCode = 48;

// Machine kinds by code, from the rows of the type table.
constexpr std::array<NcMachines, kLastCode - kFirstCode + 1> MakeMachineTable() {
  // The rows of the included table use these short names, so they must exist here under exactly
  // these spellings.
  constexpr NcMachines ANY = NcMachines::Any;
  constexpr NcMachines MILL = NcMachines::MillOnly;
  constexpr NcMachines LATHE = NcMachines::LatheOnly;
  // A code without a row keeps the enumerator with the value zero.
  std::array<NcMachines, kLastCode - kFirstCode + 1> table{};
#define NC_OP_TYPE(code, name, machines) table[(code) - kFirstCode] = (machines);
#define NC_OP_CODE(code, machines) table[(code) - kFirstCode] = (machines);
#include "model/NcDataTypes.def"
#undef NC_OP_TYPE
#undef NC_OP_CODE
  (void)ANY;
  (void)MILL;
  (void)LATHE;
  return table;
}

constexpr auto kMachineTable = MakeMachineTable();

}  // namespace

NcMachines GetNcOpMachines(int type) {
  // Guards the index and lets unknown types run on any machine.
  if (type < kFirstCode || type > kLastCode) return NcMachines::Any;
  return kMachineTable[static_cast<size_t>(type - kFirstCode)];
}

int NcArchiveFileVersion(const CArchive& ar) {
  if (const auto* doc = dynamic_cast<const CNcDocument*>(ar.m_pDocument)) return doc->GetFileVersion();
  // An archive without such a document counts as newest, so checks for older versions do not
  // apply.
  return INT_MAX;
}

// ---------------------------------------------------------------------------

CNC_Data::CNC_Data() : pMcn(nullptr), bEnabled(1) {}

// The machine pointer is copied, not the machine, so both operations refer to the same one.
CNC_Data::CNC_Data(const CNC_Data& other) : CObject(other), pMcn(other.pMcn), bEnabled(other.bEnabled) {}

// Null means this operation. One without a machine passes only if its type allows any machine.
BOOL CNC_Data::CheckMachineType(CNC_Data* pOperation) {
  CNC_Data* op = pOperation ? pOperation : this;
  const int kind = op->pMcn ? op->pMcn->nMachineType : MACHINE_NONE;
  UINT message = 0;
  switch (GetNcOpMachines(op->GetType())) {
    case NcMachines::Any:
      return 1;
    case NcMachines::MillOnly:
      if (kind == MACHINE_MILL) return 1;
      message = IDS_MILL_ONLY_OPERATION;
      break;
    case NcMachines::LatheOnly:
      if (kind == MACHINE_LATHE) return 1;
      message = IDS_LATHE_ONLY_OPERATION;
      break;
  }
  CString name;
  op->GetOpName(name);
  ShowErrorMessage(message, name.GetString());
  // The flag makes the failure known beyond this call.
  g_AbortFlag = true;
  return 0;
}

// The enabled test comes first, so a disabled operation of the wrong kind is skipped without an
// error. Estimate data is added only once both tests have passed.
BOOL CNC_Data::BeginExecute(CNcDocument* pDoc, BOOL withEstimate) {
  if (!bEnabled) return FALSE;
  if (!CheckMachineType(this)) return FALSE;
  if (withEstimate && pDoc) pDoc->AddEstimateData(this);
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  GetStatusSink().SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());
  return TRUE;
}

void CNC_Data::WriteStandardListing(CStdioFile& file, int indent) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  const CString blanks(' ', indent > 0 ? indent : 0);
  file.WriteString(
      CString::Formatted("%s%s - %s\n", blanks.GetString(), name.GetString(), parameters.GetString()).GetString());
}

// The plain case is one clone, and a zero in more says that no others follow.
CNC_Data* CNC_Data::CreateCloneExecutable(int& more) {
  more = 0;
  return Clone();
}

// ---------------------------------------------------------------------------

WORD GetLegacyWord(int index, const WORD* words) { return words[index]; }

// Takes up to 8 characters and cuts trailing blanks: "PART1   " becomes "PART1". The ninth byte
// stays zero as terminator. The buffer is shared, so the result must be copied before the next
// call.
const char* LegacyNameToString(const char* source) {
  static char buffer[9];
  std::memset(buffer, 0, sizeof buffer);
  if (source) std::strncpy(buffer, source, 8);
  for (int i = 7; i >= 0 && (buffer[i] == ' ' || buffer[i] == '\0'); --i) buffer[i] = '\0';
  return buffer;
}

// ---------------------------------------------------------------------------

void RegisterNcDataMessages() {
  static const char kResource[] =
      "33678 \"\\\"%1\\\" : This operation is only available on Lathes\"\n"
      "33679 \"\\\"%1\\\" : This operation is only available on Milling machines\"\n"
      "34034 \"TRYB PAUZY: naciśnij przycisk  \\\"Start \\\", aby kontynuować\"\n"
      "34547 \"Identyfikator osi obrotowej (A, B lub C) jest nieprawidłowy.\"\n"
      "34576 \"%d dni %d godzin\"\n"
      "34577 \"%d godzin %d minut\"\n"
      "34578 \"%d minut %d sekund\"\n"
      "34579 \"Nieznany\"\n";
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(kResource);
  // The CL list stack shares its overflow and underflow texts with the
  // CL-data exchange.
  RegisterClXmlMessages();
}

void RegisterNcDataClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CNC_Data), RUNTIME_CLASS(CMachineTool), RUNTIME_CLASS(CEstimateData)});
  RegisterNcDataMessages();
}
