/*
 * Supplies what the wire operations share: their texts, the opening step of a run, the listing
 * line and the registration of their classes. The default constructor loads the texts, so they are
 * in place before an operation looks up its name. An Execute method calls BeginExecute first and
 * goes on only when that returns true. Listing and status line are both built from the derived
 * class's GetOpName and GetOpParameters, so changing those changes both.
 */
#include "wedm/operations/NcData.h"

#include <stdexcept>
#include <string>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "wedm/operations/Goround.h"
#include "wedm/operations/MoveOperations.h"
#include "wedm/operations/RepeatOperations.h"
#include "wedm/operations/TextOperations.h"

namespace wedm {

namespace {

// In a raw string the \" and \n pairs stay as two characters each, left for AddResource to
// interpret. The order of %s and %d must match the arguments of the code that formats the text.
constexpr const char kTexts[] = R"txt(33217 "Rellic has found a \"Repeat End\" operation before  a \"Repeat Start\"\nThe repeat operation should have the \"Start sequence\" button checked."
33218 "The Repeat Operation data is mis-matched.\nThere are two consecutive \"Start Repeat Sequence\" operations.\nIt is likely that the second one should have the \"Start sequence\" button cleared."
33221 "Grubość materiału (wartość Z) musi być większa od zera."
33270 "Rellic cannot create a line segment to start the contour (start on arc is not permitted) using the maximum deviation specified.\nYou should choose an alternate start point, or reduce the tolerance (in the Setup dialog, 1stSpan tab)."
33287 "Subroutine \"%1\"  cannot be opened because \"%2\" is already  open.\nYou cannot nest subroutine definitions."
33288 "There is not an open Subroutine to close."
33289 "Subroutine \"%1\" has not been defined"
33290 "Subroutine \"%1\" may not call itself"
33291 "The Subroutine name must not be empty"
33298 "The Goround commands references an unknown contour\nCannot find %1"
33308 "The Goround command references the wrong Contour"
33450 "Start Subroutine \"%s\" definition"
33451 "End Subroutine \"%s\" definition"
33452 "Call Subroutine \"%s\", Repeat %d times"
33520 "Gohome"
33521 "Goround"
33522 "Goto"
33536 "Work Offset"
33552 "Post-processor function"
33568 "Insert Text"
33569 "Step and Repeat / Mirror"
33584 "Subroutine"
33585 "Guides"
33658 "Click on a contour boundary, or click and drag to select a contour."
33659 "Click to indicate a point"
33744 "Goround"
)txt";

// The static makes this one attempt per run. If AddResource reports failure, the false is
// remembered and each later call throws again without retrying.
void LoadTexts() {
  static const bool loaded = static_cast<bool>(AppStringTable().AddResource(kTexts));
  if (!loaded) throw std::logic_error("wire-EDM operation texts");
}

}  // namespace

IMPLEMENT_SERIAL(CNC_Data, CObject, 1)

CNC_Data::CNC_Data() { LoadTexts(); }

// Takes nothing from the source's base part. The texts need no loading here, because the object
// being copied already saw to that.
CNC_Data::CNC_Data(const CNC_Data&) : CObject() {}

void CNC_Data::WriteListing(CStdioFile& file, int indent, int) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  // A negative indent counts as none.
  const CString blanks(' ', indent > 0 ? indent : 0);
  file.WriteString(
      CString::Formatted("%s%s - %s\n", blanks.GetString(), name.GetString(), parameters.GetString()).GetString());
}

bool CNC_Data::BeginExecute() {
  // A disabled operation stops here, before the machine check and without touching the status
  // line.
  if (!m_nEnabled) return false;
  CheckMachineType();
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  GetStatusSink().SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());
  return true;
}

void RegisterWireOperationClasses() {
  static const CRuntimeClass* const kClasses[] = {
      RUNTIME_CLASS(CNC_Data),    RUNTIME_CLASS(CNC_Gohome),  RUNTIME_CLASS(CNC_Goto),  RUNTIME_CLASS(CNC_Goround),
      RUNTIME_CLASS(CNC_Guides),  RUNTIME_CLASS(CNC_Origin),  RUNTIME_CLASS(CNC_Ppfun),
      RUNTIME_CLASS(CNC_Remark),  RUNTIME_CLASS(CNC_RepeatOp), RUNTIME_CLASS(CNC_Subroutine),
      RUNTIME_CLASS(CNC_Destruction)};
  // A name clash throws at the first class affected; those ahead of it in the array have been
  // registered by then.
  for (const CRuntimeClass* cls : kClasses) {
    if (!CRuntimeClass::Register(cls))
      throw std::logic_error(std::string("class name already taken by another class: ") + cls->m_lpszClassName);
  }
}

}  // namespace wedm
