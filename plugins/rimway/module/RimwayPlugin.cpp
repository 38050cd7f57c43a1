// A go-round around a rectangle, a circle or an ellipse, as the build names
// it: the same source makes each of the five modules.
#include "rimway/ContourWorker.h"

#define TESSALY_RIMWAY_STRING2(x) #x
#define TESSALY_RIMWAY_STRING(x) TESSALY_RIMWAY_STRING2(x)

namespace {

#ifdef TESSALY_RIMWAY_OVAL
constexpr char kStrings[] =
    TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_CONTOUR_PAGE_TEXTS TESSALY_RIMWAY_OVAL_TEXTS;
// The ellipse numbers its pictures its own way: the main page, the options
// panel, then the lead pictures (lead-out kind 5 first, then lead-in kinds
// 2 to 5, lead-out kinds 1 to 4 with lead-in kind 1 last).
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 17013, "RimwayOval143.png"}, {kResourceBitmap, 17014, "Rimway144.png"},
    {kResourceBitmap, 17015, "Rimway142.png"},     {kResourceBitmap, 17016, "Rimway134.png"},
    {kResourceBitmap, 17017, "Rimway135.png"},     {kResourceBitmap, 17018, "Rimway136.png"},
    {kResourceBitmap, 17019, "Rimway137.png"},     {kResourceBitmap, 17020, "Rimway138.png"},
    {kResourceBitmap, 17021, "Rimway139.png"},     {kResourceBitmap, 17022, "Rimway140.png"},
    {kResourceBitmap, 17023, "Rimway141.png"},     {kResourceBitmap, 17024, "Rimway133.png"},
};
#else
constexpr char kStrings[] =
    TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_CONTOUR_PAGE_TEXTS TESSALY_RIMWAY_TEXTS;
// The page pictures, files beside the modules: the main page's is the
// plug-in's own, the options panel and the lead pictures are shared.
const TessalyModuleResource kResources[] = {
    TESSALY_CONTOUR_LEAD_RESOURCES,
    {kResourceBitmap, 143, TESSALY_RIMWAY_STRING(TESSALY_RIMWAY_NAME) "143.png"},
};
#endif

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 12)
TESSALY_PLUGIN_EXPORTS(tessaly_plugin::CContourWorker, tessaly_plugin::ContourShape::TESSALY_RIMWAY_SHAPE)
