#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/Document.h"
#include "core/StringTable.h"
#include "model/RunFlags.h"

namespace {

enum : UINT {
  IDS_APPEND_MODE = 378,
  IDS_INSERT_MODE = 379,
  IDS_PAUSED = 34034,
};

void RegisterServiceMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "378 \"Append\"\n"
      "379 \"Wstaw\"\n"
      "34034 \"TRYB PAUZY: naciśnij przycisk  \\\"Start \\\", aby kontynuować\"\n"));
  (void)registered;
}

// Every open document, templates in registration order.
std::vector<CDocument*> OpenDocuments(const CWinApp& app) {
  std::vector<CDocument*> docs;
  for (const auto& tmpl : app.GetDocTemplates())
    docs.insert(docs.end(), tmpl->GetDocuments().begin(), tmpl->GetDocuments().end());
  return docs;
}

}  // namespace

void COmbrixApp::SetStatusText(const char* text) {
  COmbrixShell& shell = GetOmbrixShell();
  if (shell.HasMainWindow()) shell.SetStatusText(text ? text : "");
}

void COmbrixApp::SetStatusTextId(UINT id) {
  RegisterServiceMessages();
  SetStatusText(LoadResString(id).GetString());
}

void COmbrixApp::SetInsertModeIndicator(BOOL insert) {
  COmbrixShell& shell = GetOmbrixShell();
  if (shell.HasMainWindow()) shell.SetFrameInsertMode(insert ? 1 : 0);
}

void COmbrixApp::PumpMessages() { GetOmbrixShell().PumpMessages(); }

void COmbrixApp::WaitWhilePaused() {
  PumpMessages();
  if (!g_Paused) return;
  SetStatusTextId(IDS_PAUSED);
  while (g_Paused) PumpMessages();
  SetStatusText("");
}

BOOL COmbrixApp::CloseDocuments(BOOL firstOnly) {
  for (CDocument* doc : OpenDocuments(*this)) {
    if (!doc->SaveModified()) return FALSE;
    CDocTemplate* tmpl = doc->GetDocTemplate();
    doc->OnCloseDocument();
    if (tmpl) tmpl->RemoveDocument(doc);
    delete doc;
    if (firstOnly) break;
  }
  return TRUE;
}

int COmbrixApp::CountDocuments() const { return static_cast<int>(OpenDocuments(*this).size()); }

void COmbrixApp::UpdateAllDocuments(LPARAM hint, CObject* object) {
  for (CDocument* doc : OpenDocuments(*this)) doc->UpdateAllViews(nullptr, hint, object);
}

BOOL COmbrixApp::SaveAllBackups() {
  for (CDocument* doc : OpenDocuments(*this))
    if (auto* program = dynamic_cast<COmbrixDoc*>(doc); program && !program->AutoSave()) return FALSE;
  return TRUE;
}
