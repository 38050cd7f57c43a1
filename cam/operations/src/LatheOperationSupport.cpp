/*
 * Gives lathe operations their message texts, a common way to refuse to run, a profile look-up and
 * a cut depth that lasts for one scope. A refusal shows its message and raises g_AbortFlag but
 * returns normally, so the calling code has to leave by itself. The side text and the profile
 * look-up register the string table before using it; RefuseOperation leaves that to its caller.
 */
#include "operations/LatheOperationSupport.h"

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "ncops/NcOperation.h"
#include "ncops/NcToolOps.h"
#include "operations/OperationDocument.h"
#include "toolpath/Geometry.h"

void RegisterLatheOperationMessages() {
  // The static initialiser runs the registration once per process, so any function that needs a
  // text can call this again at little cost.
  static const bool done = [] {
    RegisterOperationMessages();
    RegisterNcOpsMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33383 \"Thread cutting tool\"\n"
        "33387 \"Turning, Boring, Groove or Button tool.\"\n"
        "33409 \"Toczenie\"\n"
        "33416 \"Inside\"\n"
        "33420 \"Outside\"\n"
        "33421 \"Profil\"\n"
        "33422 \"Planowanie\"\n"
        "33667 \"\\\"%1\\\" :  is not a valid Profile name\"\n"
        "33668 \"\\\"%1\\\" : exists but is not a Profile.\"\n"
        "33676 \"%1 : The tool width is less or equal to zero\"\n"
        "33677 \"%1 : The Tool Cutting depth is less than or equal to zero\"\n"
        "33681 \"%1 : The cycle limits are invalid, either the start and end Z or X values are the same.\"\n"
        "33683 \"%1 : The Raw material profile does not entirely contain the finished part profile.\"\n"
        "33694 \"Error 206 : An unspecified error occured in function BuildGeom()\\nPlease report this problem "
        "to technical support and attach the document.\"\n"
        "33743 \"The cycle limits are invalid, they are both inside the finished part profile. (%1)\"\n"
        "33746 \"The cycle limits are invalid, they are both ouside or touching the finished part geometry "
        "limits.\\nThe cycle start point must be outside the geometry limits, the cycle end point must be inside "
        "the geometry limits.\"\n"
        "33750 \"One or more Profiles used in this program has a problem with the geometry.\\nThe Profile "
        "extends across the centerline.\\n Ombrix needs the geometry not to cross the centerline.\\n\\nDo you "
        "want Ombrix to fix this problem ?\"\n"
        "33774 \"Podaj prawidłową nazwę Profilu\"\n"
        "33873 \"Komunikaty pomocy w wierszu stanu...\"\n"
        "33874 \"Kliknij profil.\"\n"
        "33875 \"Kliknij Kontur lub kliknij i przeciągnij, aby wybrać grupę Konturów.\"\n"
        "33882 \"Kliknij, aby wskazać punkt (kliknij prawym przyciskiem myszy, aby wybrać opcje "
        "\\\"przyciągania\\\")\"\n"
        "34262 \"Proturn\"\n"
        "34288 \"Threadcut Cycle\"\n"
        "34307 \"Toczenie\"\n");
    RegisterNcToolOpsMessages();
    return true;
  }();
  (void)done;
}

void RefuseOperation(UINT id, const CString& first, const CString& second) {
  // An empty string is handed on as null, which marks the argument as absent.
  ShowErrorMessage(id, first.IsEmpty() ? nullptr : first.GetString(), second.IsEmpty() ? nullptr : second.GetString());
  g_AbortFlag = true;
}

CString LatheSideText(int side) {
  RegisterLatheOperationMessages();
  return LoadResString(side != 0 ? 33420 : 33416);
}

const CGeometry* FindLatheProfile(CNcOperationDocument* doc, const CString& name) {
  RegisterLatheOperationMessages();
  const CGeometry* profile = doc ? doc->FindGeometry(name.GetString(), CGeometry::kProfile) : nullptr;
  // The type must equal kProfile exactly; a geometry that has further type bits set is refused
  // with 33668.
  if (profile && profile->m_nType == CGeometry::kProfile) return profile;
  // The mask ~0 searches for the name among all kinds, and serves only to choose between the two
  // messages. Without a document the choice is 33667.
  const bool other = profile || (doc && doc->FindGeometry(name.GetString(), ~0));
  RefuseOperation(other ? 33668 : 33667, name);
  return nullptr;
}

// The old depth is saved in the initialiser list, before the body changes it. The machine is held
// by reference and must outlive this object.
CCutDepthScope::CCutDepthScope(CMachineTool& machine, double depth) : m_machine(machine), m_saved(machine.dblCutDepth) {
  m_machine.SetCutdepth(depth);
}

// Runs on early returns as well, so an operation can refuse halfway and still leave the previous
// depth in place.
CCutDepthScope::~CCutDepthScope() { m_machine.SetCutdepth(m_saved); }
