/*
 * Provides the groundwork the NC operations share: reads from legacy records, name and parameter
 * text, the hand-over of a work offset to the machine tool, and start-up registration.
 * RegisterNcOpsClasses is the entry point for registration and ends by calling
 * RegisterNcOpsMessages, which also pulls in the tool and subroutine texts. Both expand the same
 * operation list, NcOperations.def, so an entry there reaches the class table and the string table
 * together.
 */
#include "ncops/NcOperation.h"

#include <bit>
#include <string>

#include "core/CArchive.h"
#include "core/StringTable.h"
#include "machine/MachineTools.h"
#include "model/MachineTool.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"
#include "quadrel/C3dPoint.h"

bool NcArchiveIsStoring(const CArchive& ar) { return ar.IsStoring(); }

// ---------------------------------------------------------------------------

WORD CNcLegacyRecord::Word(int index) const {
  // An absent table or an index outside it reads as 0, so a short record yields zeros instead of a
  // read past its end.
  if (!pWords || index < 0 || index >= nWords) return 0;
  return GetLegacyWord(index, pWords);
}

int16_t CNcLegacyRecord::Flag(int index) const {
  if (!pFlags || index < 0 || index >= nFlags) return 0;
  return pFlags[index];
}

float CNcLegacyRecord::Float(int index) const {
  // Float n occupies words 2n and 2n+1, low half first. Words 0x0000 and 0x3F80 combine to
  // 0x3F800000, which is 1.0f.
  const uint32_t bits = static_cast<uint32_t>(Word(2 * index)) | (static_cast<uint32_t>(Word(2 * index + 1)) << 16);
  return std::bit_cast<float>(bits);
}

// ---------------------------------------------------------------------------

CString LoadNcOperationName(UINT id) { return LoadResString(id); }

CString NcNameAndParameters(CNC_Data& op) {
  CString name, parameters;
  op.GetOpName(name);
  op.GetOpParameters(parameters);
  return CString::Formatted("%s %s", name.GetString(), parameters.GetString());
}

void ApplyNcWorkOffset(CNcDocument* pDoc, CMachineTool* pMcn) {
  // Without a document, a machine tool or at least one work group, the machine tool keeps the
  // origin it has.
  if (!pDoc || !pMcn || pDoc->GetWorkGroupCount() < 1) return;
  C3dPoint point;
  int number = 0;
  pDoc->GetWorkOffset(point, number);
  pMcn->SetOrigin(point, number);
}

// ---------------------------------------------------------------------------

void RegisterNcOpsMessages() {
  std::string resource =
      "33408 \"Aclw\"\n"
      "33412 \"Clw\"\n"
      "33658 \"%1 : The programmed feedrate is zero. Machining will take forever.\"\n"
      "33700 \"Arc To : The arc start and end points are coincident\\nUse two arcs to machine 360 degrees\"\n"
      "33701 \"Arc To : The specified radius is too small\"\n"
      "33740 \"The cycle limits contain a reference to an unknown variable, or contatin a syntax error."
      "\\nPlease review the cycle limits now.\"\n"
      "33762 \"Nie określono osi A, B lub C\"\n"
      "33763 \"Współrzędne muszą być bezwzględne lub przyrostowe\"\n"
      "33764 \"Kierunek poruszania się osi musi być zgodny z ruchem wskazówek zegara lub przeciwny do ruchu "
      "wskazówek zegara\"\n";
// The # operator does not expand its argument, so nameId enters the text exactly as the list
// spells it. nameText must be a string literal, because it is joined to its neighbours at compile
// time.
#define NC_OPERATION(cls, type, nameId, nameText) resource += #nameId " \"" nameText "\"\n";
#include "ncops/NcOperations.def"
#undef NC_OPERATION
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(resource);
  RegisterNcToolOpsMessages();
  RegisterNcSubroutineMessages();
}

void RegisterNcOpsClasses() {
  RegisterNcDataClasses();
  // The operations define, select and ask about tools through the machine
  // tool, which hands those calls on to the tool library's table.
  RegisterMachineToolClasses();
// Here the same list becomes the elements of one initializer list, hence the trailing comma. The
// earlier definition had to be undefined first, since a macro may not be redefined with a
// different body.
#define NC_OPERATION(cls, type, nameId, nameText) RUNTIME_CLASS(cls),
  CRuntimeClass::Register({
#include "ncops/NcOperations.def"
  });
#undef NC_OPERATION
  RegisterNcOpsMessages();
}
