// Importing a tool drawing: a drawing file copied into the user's
// "Drawings" folder, where the tools' drawing names find it.
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "norvat/Folder.h"

namespace {

constexpr UINT IDS_DRAWING_FILE_FILTER = 33937;

void RegisterDrawingMessages() {
  static const bool registered =
      static_cast<bool>(AppStringTable().AddResource("33937 \"Rysunek Tessaly (*.dra)|*.dra||\"\n"));
  (void)registered;
}

}  // namespace

void COmbrixDoc::CopyToolDrawing() {
  RegisterDrawingMessages();
  auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  COmbrixFileRequest request;
  request.file = app ? app->GetLastOpenPath() : CString("*");
  CFolder::SetExtension(request.file, "dra");
  request.defaultExtension = "*.dra";
  request.filter = LoadResString(IDS_DRAWING_FILE_FILTER);
  request.placesFolder = app ? app->GetProgramsFolder() : CString();
  if (!GetOmbrixShell().ShowFileDialog(request) || request.file.IsEmpty()) return;

  // The loaders look for ".dra": the copy takes that extension whatever the
  // source's case, so it is found on case-sensitive file systems too.
  CString target = CFolder::ChangePathTo(CFolder::GetAppDataFolder("Drawings").GetString(),
                                         CFolder::GetNameEx(request.file.GetString()).GetString());
  CFolder::SetExtension(target, "dra");
  if (CFolder::Exists(target.GetString()) == CFolder::IsFile) {
    const CString question = CString::Formatted(
        "The target file already exists, do you want to replace it ?\n \"%s\"", target.GetString());
    if (AfxMessageBox(question.GetString(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    // The old file is not removed first: the copy replaces it only once
    // it is complete, so a failed copy keeps it.
  }
  if (CFolder::MakeFileCopy(request.file.GetString(), target.GetString()) != 0)
    AfxMessageBox(CString::Formatted("Could not copy the file to the target \"%s\"", target.GetString()).GetString(),
                  MB_OK | MB_ICONEXCLAMATION);
  else
    AfxMessageBox(CString::Formatted("The file has copied to \"%s\"", target.GetString()).GetString(),
                  MB_OK | MB_ICONINFORMATION);
}
