// What the job dialogs take from the program in a window: the question
// picture beside a Yes / No / Yes to all text, and the distributor's
// simulator file patterns from the suite services.
#include "dialogs/DialogHost.h"
#include "forms/JobForms.h"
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
    return true;
  }();
  (void)done;
}
