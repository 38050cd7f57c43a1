// A go-round around a rectangle or a circle, as the build names it: the
// same source makes each of the four modules.
#include "rimway/ContourWorker.h"

#define TESSALY_RIMWAY_STRING2(x) #x
#define TESSALY_RIMWAY_STRING(x) TESSALY_RIMWAY_STRING2(x)

namespace {

constexpr char kStrings[] =
    TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_CONTOUR_PAGE_TEXTS TESSALY_RIMWAY_TEXTS;
// The page pictures, files beside the modules: the main page's is the
// plug-in's own, the options panel and the lead pictures are shared.
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 133, "Rimway133.png"}, {kResourceBitmap, 134, "Rimway134.png"},
    {kResourceBitmap, 135, "Rimway135.png"}, {kResourceBitmap, 136, "Rimway136.png"},
    {kResourceBitmap, 137, "Rimway137.png"}, {kResourceBitmap, 138, "Rimway138.png"},
    {kResourceBitmap, 139, "Rimway139.png"}, {kResourceBitmap, 140, "Rimway140.png"},
    {kResourceBitmap, 141, "Rimway141.png"}, {kResourceBitmap, 142, "Rimway142.png"},
    {kResourceBitmap, 143, TESSALY_RIMWAY_STRING(TESSALY_RIMWAY_NAME) "143.png"},
    {kResourceBitmap, 144, "Rimway144.png"},
};

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 12)
TESSALY_PLUGIN_EXPORTS(tessaly_plugin::CContourWorker, tessaly_plugin::ContourShape::TESSALY_RIMWAY_SHAPE)
