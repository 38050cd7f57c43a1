// The machine set-up plug-in's module: its texts, its pictures and the four
// exports.
#include "plugin/Wizard.h"
#include "rigprep/SetupDialog.h"

namespace {

// One entry per line: id, blank, quoted text. The literals join into one string, so the \n after
// each entry keeps it apart from the next. Ids 17035 to 17040 are the tab captions that RunDialog
// passes to AddPage.
constexpr char kStrings[] = TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS
    "17024 \"Nie można odnaleźć %1\"\n"
    "17025 \"Tessaly CAM setup data is not compatible with this version of the setup dialog.\\nContact your "
    "supplier for information on how to upgrade.\"\n"
    "17035 \"Safe Position\"\n"
    "17036 \"Tool change\"\n"
    "17037 \"Clearplane\"\n"
    "17038 \"Początek\"\n"
    "17039 \"Extras\"\n"
    "17040 \"Tailstock\"\n";
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 5004, "Rigprep5004.png"},
    {kResourceBitmap, 5005, "Rigprep5005.png"},
    {kResourceBitmap, 5006, "Rigprep5006.png"},
};

}  // namespace

// The 3 is the number of entries in kResources and must change with it.
TESSALY_MODULE_INFO(kStrings, kResources, 3)
TESSALY_PLUGIN_EXPORTS(tessaly_rigprep::CSetupWorker)
