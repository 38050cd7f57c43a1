/*
 * Loads named geometries into an offset engine, either each name in a list or, with sameGroup,
 * every accepted geometry in the group of one name. A refusal shows its message, and refusals and
 * failed loads alike raise g_AbortFlag and return false.
 */
#include "operations/PatternLoading.h"

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "offset/OffsetEngine.h"
#include "operations/OperationDocument.h"
#include "toolpath/Geometry.h"

namespace {

constexpr UINT kNotAPattern = 33545;
constexpr UINT kGroupNames = 33546;

void RegisterPatternLoadMessages() {
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33545 \"%1 is not a valid Pattern\"\n"
        "33546 \"Multiple Pattern names are not permitted if the \\\"Group\\\" option is checked.\"\n");
    return true;
  }();
  (void)done;
}

bool Refuse(UINT id, const CString& name) {
  ShowErrorMessage(id, name.IsEmpty() ? nullptr : name.GetString());
  g_AbortFlag = true;
  return false;
}

}  // namespace

bool LoadNamedPatterns(CNcOperationDocument* doc, COffsetEngine& engine, const CString& names, bool sameGroup,
                       const CPatternLoad& load, int& contour) {
  RegisterPatternLoadMessages();
  auto accepted = [&](const CGeometry& g) { return (g.m_nType & load.acceptedKinds) != 0; };
  auto add = [&](const CGeometry& g) {
    // The contour number belongs to the caller and moves on with each attempt, so successive loads
    // get successive numbers.
    if (engine.LoadGeometry(g, contour++, true, load.circleCentres) == 0) return true;
    engine.ClearWorkLists();
    g_AbortFlag = true;
    return false;
  };
  // The named geometry, or null with its refusal shown.
  auto find = [&](const CString& entry) -> const CGeometry* {
    // The lookup mask is separate from the accepted kinds, so a geometry that exists but is of the
    // wrong kind can be told apart from a missing one.
    const CGeometry* g = doc ? doc->FindGeometry(entry.GetString(), load.lookupKinds) : nullptr;
    if (!g) Refuse(IDS_OPS_CONTOUR_MISSING, entry);
    else if (!accepted(*g)) Refuse(kNotAPattern, entry);
    else return g;
    return nullptr;
  };
  if (sameGroup) {
    if (CountNames(names) > 1) return Refuse(kGroupNames, CString());
    const CGeometry* named = find(GetNameAt(names, 0));
    if (!named) return false;
    // The named geometry is loaded by this loop as a member of its own group, in document order. A
    // null doc cannot get here, because find would have refused it.
    const int group = named->m_nGroup;
    for (int i = 0; i < doc->GetGeometryCount(); ++i) {
      const CGeometry* g = doc->GetGeometryAt(i);
      if (accepted(*g) && g->m_nGroup == group && !add(*g)) return false;
    }
    return true;
  }
  for (int i = 0, n = CountNames(names); i < n; ++i) {
    const CGeometry* g = find(GetNameAt(names, i));
    if (!g || !add(*g)) return false;
  }
  return true;
}
