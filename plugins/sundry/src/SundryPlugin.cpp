// One command of the NC program (feed, spindle, block skip, coolant or a
// machine stop), as the build names it: the same source makes each of the
// five modules.
#include "plugin/MiscCommand.h"

namespace {

constexpr char kStrings[] = TESSALY_PLUGIN_SHARED_TEXTS TESSALY_MISC_TEXTS;
// The dialog's skin, a picture beside the modules.
const TessalyModuleResource kResources[] = {{kResourceBitmap, tessaly_plugin::IDB_MISC_SKIN, "SundrySkin.png"}};

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 1)
TESSALY_PLUGIN_EXPORTS(tessaly_plugin::CMiscWorker, tessaly_plugin::MiscKind::TESSALY_SUNDRY_KIND)
