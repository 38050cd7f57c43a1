// A slot, as the build names it: the same source makes each of the nine
// modules (arc, straight and through slots, each given three ways).
#include <span>

#include "plugin/SlotCommand.h"

#define TESSALY_KERF_STRING2(x) #x
#define TESSALY_KERF_STRING(x) TESSALY_KERF_STRING2(x)

namespace {

constexpr char kStrings[] =
    TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_SLOT_TEXTS TESSALY_KERF_CHECK_TEXT;
// The dialog's picture, a file beside the modules.
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 5002, TESSALY_KERF_STRING(TESSALY_KERF_NAME) "5002.png"},
};
// The fields drawn on the pictures, as the picture generator placed them.
const tessaly_plugin::SlotLayoutField kLayout[] = {
#include "SlotLayouts.inc"
};

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 1)
TESSALY_PLUGIN_EXPORTS(tessaly_plugin::CSlotWorker, tessaly_plugin::SlotPlugin::TESSALY_KERF_PLUGIN,
                       std::span<const tessaly_plugin::SlotLayoutField>(kLayout))
