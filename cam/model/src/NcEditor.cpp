/*
 * Routes edit dialogs to an installed host, or to a built-in one that cancels them, so dialog code
 * also runs without a window.
 */
#include "model/NcEditor.h"

namespace {

// Without a window every dialog is cancelled.
class CHeadlessNcEditHost : public CNcEditHost {
 public:
  int RunDialog(INcEditDocument* /*pDoc*/, CNcDialogFields& /*fields*/) override { return NC_DIALOG_CANCEL; }
};

CHeadlessNcEditHost g_headlessHost;
CNcEditHost* g_host = &g_headlessHost;

}  // namespace

CNcEditHost& GetNcEditHost() { return *g_host; }

// The host is borrowed. Null restores the headless one, so g_host is never null.
CNcEditHost* SetNcEditHost(CNcEditHost* host) {
  CNcEditHost* previous = g_host;
  g_host = host ? host : &g_headlessHost;
  return previous;
}

int RunNcDialog(INcEditDocument* pDoc, CNcDialogFields& fields) { return g_host->RunDialog(pDoc, fields); }

CNcPickSource* GetNcPickSource(INcEditDocument* pDoc) { return dynamic_cast<CNcPickSource*>(pDoc); }
