// What the job dialogs take from the program in a window: the question
// picture beside a Yes / No / Yes to all text, the distributor's simulator
// and post-processor file patterns from the suite services, and the folder
// browser of the post-process dialog.
#include "dialogs/DialogHost.h"
#include "forms/JobForms.h"
#include "forms/PostForms.h"
#include "gui/FolderDialog.h"
#include "norvat/Folder.h"
#include "gui/Bitmap.h"
#include "services/Cv32Exports.h"

void RegisterJobDialogs() {
  static const bool done = [] {
    RegisterJobForms();
    RegisterBitmapResource(IDI_QUESTION, ":/cam/question349.png");
    SetSimulatorPatternSource([] {
      CString patterns;
      Cv32_GetOemSimulator(Cv32_GetOemID(), &patterns);
      return patterns;
    });
    SetPostPatternSource([] {
      CString patterns;
      Cv32_GetOemPosts(Cv32_GetOemID(), &patterns);
      return patterns;
    });
    SetPostFolderBrowser([](CString& folder) {
      CFolderDialog dialog(nullptr, folder.GetString());
      dialog.SetNotFoundMessage("Folder does not exist");
      if (dialog.DoModal() != IDOK) return false;
      folder = dialog.GetFolderPath();
      return true;
    });
    return true;
  }();
  (void)done;
}
