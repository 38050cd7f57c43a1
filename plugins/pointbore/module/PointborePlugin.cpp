// Drilling at free points, on a grid or on a pitch circle, as the build
// names it: the same source makes each of the three modules.
#include "plugin/DrillWorker.h"

#define TESSALY_POINTBORE_STRING2(x) #x
#define TESSALY_POINTBORE_STRING(x) TESSALY_POINTBORE_STRING2(x)

namespace {

#define TESSALY_POINTBORE_IS_Points 1
#define TESSALY_POINTBORE_IS_Grid 0
#define TESSALY_POINTBORE_IS_Ring 0
#define TESSALY_POINTBORE_CAT2(a, b) a##b
#define TESSALY_POINTBORE_CAT(a, b) TESSALY_POINTBORE_CAT2(a, b)
#if TESSALY_POINTBORE_CAT(TESSALY_POINTBORE_IS_, TESSALY_POINTBORE_LAYOUT)
#define TESSALY_POINTBORE_TABS TESSALY_DRILL_TABS_POINTS
#else
#define TESSALY_POINTBORE_TABS TESSALY_DRILL_TABS_LAYOUT
#endif

constexpr char kStrings[] =
    TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_DRILL_TEXTS TESSALY_POINTBORE_TABS;
// The tool pictures are shared; the background is the plug-in's own.
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 130, "Pointbore130.png"}, {kResourceBitmap, 131, "Pointbore131.png"},
    {kResourceBitmap, 132, "Pointbore132.png"}, {kResourceBitmap, 133, "Pointbore133.png"},
    {kResourceBitmap, 134, TESSALY_POINTBORE_STRING(TESSALY_POINTBORE_NAME) "134.png"},
    {kResourceBitmap, 135, "Pointbore135.png"}, {kResourceBitmap, 136, "Pointbore136.png"},
};

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 7)
TESSALY_PLUGIN_EXPORTS(tessaly_plugin::CDrillWorker, tessaly_plugin::DrillLayout::TESSALY_POINTBORE_LAYOUT)
