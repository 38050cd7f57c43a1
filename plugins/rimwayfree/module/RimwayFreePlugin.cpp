// The contour of a free shape: one go-round along a contour of the
// document, on the side and in the direction the user chose, as the host
// takes them. The contour is the document's own (picked, or made in the
// program's geometry editor from the main page), so the command records no
// geometry of its own and an edit never deletes it.
#include <iterator>
#include <vector>

#include "plugin/ContourPages.h"
#include "plugin/HostDrivers.h"
#include "plugin/MillingSteps.h"
#include "plugin/Worker.h"

namespace {

using namespace tessaly_plugin;

constexpr char kStrings[] = TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_CONTOUR_PAGE_TEXTS;
// The main page's picture is the plug-in's own, the options panel and the
// lead pictures are the contour plug-ins'.
const TessalyModuleResource kResources[] = {
    TESSALY_CONTOUR_LEAD_RESOURCES,
    {kResourceBitmap, 143, "RimwayFree143.png"},
};
class CFreeContourWorker : public CFreeShapeWorker {
 public:
  CFreeContourWorker(int callKind, int storedVersion) : CFreeShapeWorker("Mill a contour", callKind, storedVersion) {}

  int CreateCommands() override {
    StartCommands();
    COmbrixOleGoroundDriver go(Operation());
    PutGoroundValues(go, m_strContour, m_main, m_leads, static_cast<short>(m_main.offsetSide),
                     static_cast<short>(m_nDirection));
    PutGoroundFinish(go, m_main);
    Host().RouteCommand(Operation());
    return 1;
  }

 protected:
  std::vector<ParamRow> Parameters() override {
    std::vector<ParamRow> rows = CFreeShapeWorker::Parameters();
    ContourLeadValues& l = m_leads;
    const ParamRow rest[] = {
        {22, ParamRow::kInt, &m_main.offsetSide, -1, -1}, {23, ParamRow::kInt, &m_nDirection, 0, 0},
        {24, ParamRow::kReal, &l.inDistance, 0, 0},       {25, ParamRow::kReal, &l.inWidth, 0, 0},
        {26, ParamRow::kReal, &l.inRadius, 0, 0},         {27, ParamRow::kReal, &l.outDistance, 0, 0},
        {28, ParamRow::kReal, &l.outWidth, 0, 0},         {29, ParamRow::kReal, &l.outRadius, 0, 0},
        {30, ParamRow::kInt, &l.inKind, 1, 1},            {31, ParamRow::kInt, &l.outKind, 1, 1},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
  }

  int RunDialog() override {
    ContourPageInfo info{"Contour : Custom shape", "Contour_custom.htm", "Contour_circle_options.htm", kToolFields};
    info.worker = this;
    // The page's first direction button runs forward (0), its second in
    // reverse (1).
    ContourMainValues main = m_main;
    main.direction = m_nDirection == 1 ? -1 : m_nDirection == 0 ? 1 : 0;
    CString contour = m_strContour;
    const int result = RunContourPages(info, main, m_leads, &contour);
    if (result == IDOK) {
      m_main = main;
      if (main.direction == 1 || main.direction == -1) m_nDirection = main.direction == 1 ? 0 : 1;
      m_strContour = contour;
    }
    return result;
  }

 private:
  int m_nDirection = 0;  // 0 forward, 1 reverse
  ContourLeadValues m_leads;
};

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 12)
TESSALY_PLUGIN_EXPORTS(CFreeContourWorker)
