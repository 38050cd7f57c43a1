// A pocket in a rectangle, a circle or an ellipse, as the build names it:
// the same source makes each of the five modules.
#include <span>

#include "plugin/PocketWorker.h"

#define TESSALY_HOLLOW_STRING2(x) #x
#define TESSALY_HOLLOW_STRING(x) TESSALY_HOLLOW_STRING2(x)

namespace {

constexpr char kStrings[] = TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_POCKET_TEXTS;
// The dialog's picture, a file beside the modules.
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 143, TESSALY_HOLLOW_STRING(TESSALY_HOLLOW_NAME) "143.png"},
};
// The unlabelled fields of every plug-in's dialog, as the picture generator
// placed them.
const tessaly_plugin::ContourShapeField kLayouts[] = {
#include "PocketLayouts.inc"
};

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 1)
TESSALY_PLUGIN_EXPORTS(tessaly_plugin::CPocketWorker, tessaly_plugin::PocketShape::TESSALY_HOLLOW_SHAPE,
                       std::span<const tessaly_plugin::ContourShapeField>(kLayouts))
