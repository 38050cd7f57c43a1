// The engraving plug-in's module: its texts, its pictures and the four
// exports.
#include "engraving/EngraveWorker.h"
#include "plugin/Wizard.h"

namespace {

// One run of adjacent literals that the language joins into a single text, with one entry to a
// line: the id, a space, the quoted message and a newline.
constexpr char kStrings[] = TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS
    "17033 \"Przepraszamy: plik pomocy nie istnieje.\"\n"
    "17034 \"The diameter value must be greater than zero\"\n"
    "17035 \"The base circle diameter is too small\"\n"
    "17036 \"The tool diameter must be greater than zero.\"\n"
    "17053 \"Engraved text\"\n"
    "17054 \"Position\"\n"
    "17055 \"Base line\"\n"
    "17056 \"Engraving tool\"\n";
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 131, "Engraving131.png"},
    {kResourceBitmap, 134, "Engraving134.png"},
};

}  // namespace

// The count 2 matches the two rows of kResources above.
TESSALY_MODULE_INFO(kStrings, kResources, 2)
TESSALY_PLUGIN_EXPORTS(tessaly_engraving::CEngraveWorker)
