#include "gearsdoc/GearsShell.h"

#include "core/MessageHelpers.h"

namespace zovor {

void CGearsShell::ShowError(UINT id, const char* insert) { ShowErrorMessage(id, insert); }

namespace {
CGearsShell g_DefaultShell;
CGearsShell* g_pShell = &g_DefaultShell;
}  // namespace

CGearsShell& GearsShell() { return *g_pShell; }

void SetGearsShell(CGearsShell* shell) { g_pShell = shell ? shell : &g_DefaultShell; }

}  // namespace zovor
