// The pocket of a free shape: one area-clearance command inside a contour
// of the document, leaving the chosen island contours standing. The
// contour is the document's own (picked, or made in the program's geometry
// editor from the main page), so the command records no geometry of its
// own and an edit never deletes it.
#include <cmath>
#include <vector>

#include "plugin/HostDrivers.h"
#include "plugin/MillingSteps.h"
#include "plugin/PocketDlg.h"
#include "plugin/PocketOptionDlg.h"
#include "plugin/Worker.h"

namespace {

using namespace tessaly_plugin;

// The adjacent literals join into one table at compile time. An entry is an id, its quoted text
// and a newline, so one added here has to end in its own newline.
constexpr char kStrings[] = TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS "17024 \"Nie można odnaleźć %1\"\n";
const TessalyModuleResource kResources[] = {
    {kResourceBitmap, 143, "HollowFree143.png"},     {kResourceBitmap, 144, "HollowFree144.png"},
    {kResourceBitmap, 17034, "HollowFree17034.png"}, {kResourceBitmap, 17035, "HollowFree17035.png"},
    {kResourceBitmap, 17036, "HollowFree17036.png"}, {kResourceBitmap, 17037, "HollowFree17037.png"},
};
// The members are the one copy of the settings: Parameters() ties them to stored indexes,
// RunDialog() lends them to the pages and takes them back on OK, and CreateCommands() routes what
// they then hold.
class CFreePocketWorker : public CFreeShapeWorker {
 public:
  CFreePocketWorker(int callKind, int storedVersion)
      : CFreeShapeWorker("Custom Pocket (Area Clear)", callKind, storedVersion) {}

  int CreateCommands() override {
    ContourMainValues& m = m_main;
    StartCommands();
    // m refers to m_main, so clearing the flag changes the worker's own settings and not just this
    // command. A depth of 12.5 with a cut length of 20 clears it; 30 keeps the user's choice.
    if (!(m.depth > m.toolCutLength)) m.ignoreCutDepth = 0;
    using A = COmbrixOleAreaClearDriver;
    A clear(Operation());
    clear.PutText(A::kstrContourName, m_strContour);
    clear.PutReal(A::kdblWorkSurface, m.workSurface);
    clear.PutReal(A::kdblDepth, m.depth);
    clear.PutReal(A::kdblRplane, m.rplane);
    clear.PutReal(A::kdblXYfinish, m.xyAllowance);
    clear.PutReal(A::kdblZfinish, m.zAllowance);
    clear.PutBool(A::kbClimbMill, m.direction == 1 ? TRUE : FALSE);
    clear.PutBool(A::kbFinishCut, FinishPassRouted(m));
    clear.PutBool(A::kbFinishReverse, m.reverseFinish ? TRUE : FALSE);
    clear.PutBool(A::kbFinishIgnoreCutdepth, m.ignoreCutDepth ? TRUE : FALSE);
    clear.PutReal(A::kdblCutDepth, DepthOfEachPass(m));
    clear.PutText(A::kstrIslandName, m_strIslands);
    clear.PutReal(A::kdblCutAngle, m_dCutAngle);
    // The command takes the swathe as whole percents: 0.75 goes out as 75, and a part of a percent
    // is dropped, so 0.755 gives 75 too.
    clear.PutShort(A::knSwathe, static_cast<short>(std::trunc(m_dSwathe * 100)));
    clear.PutBool(A::kbRetract, TRUE);
    // Strategies 0 and 1 route the same style, so this flag is what tells them apart.
    clear.PutBool(A::kbMachineOut, m_nStrategy == 1 ? TRUE : FALSE);
    clear.PutBool(A::kbInitialGoround, m_bInitialGoround ? TRUE : FALSE);
    clear.PutBool(A::kbRoll, TRUE);
    // A strategy without a style gives -1, and then nothing is put.
    if (const short style = AreaClearStyle(m_nStrategy); style >= 0) clear.PutShort(A::knAclearStyle, style);
    Host().RouteCommand(Operation());
    return 1;
  }

 protected:
  std::vector<ParamRow> Parameters() override {
    std::vector<ParamRow> rows = CFreeShapeWorker::Parameters();
    // The rows hold the addresses of members, so they are valid as long as the worker lives. Saved
    // commands keep their values under these indexes; renumbering would make old ones read back
    // wrongly.
    const ParamRow rest[] = {
        {22, ParamRow::kReal, &m_dSwathe, 0.75, 0.75},
        {23, ParamRow::kInt, &m_main.direction, 1, 1},
        {24, ParamRow::kText, &m_strIslands, 0, 0, ""},
        {25, ParamRow::kReal, &m_dCutAngle, 0, 0},
        {26, ParamRow::kInt, &m_bInitialGoround, 0, 0},
        {27, ParamRow::kInt, &m_nStrategy, 0, 0},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
  }

  int RunDialog() override {
    CWizardManager wizard;
    PocketDlgInfo info{"Pocket : Custom shape", "HollowFree.htm", 1010, "Swathe", true, kToolFields};
    info.swatheMax = 0.99;
    info.worker = this;
    // Declared before the two pages, the wizard is destroyed after them; the options page is built
    // on it.
    info.wizard = &wizard;
    CPocketDlg main(info);
    CPocketOptionDlg options(*this, wizard);
    main.m_values = m_main;
    main.m_dSwathe = m_dSwathe;
    main.m_strContour = m_strContour;
    wizard.m_strContourName = m_strContour;
    options.m_strIslands = m_strIslands;
    options.m_dCutAngle = m_dCutAngle;
    options.m_bInitialGoround = m_bInitialGoround;
    options.m_nStrategy = m_nStrategy;
    wizard.AddPage(&main);
    wizard.AddPage(&options);
    const int result = wizard.DoWizard();
    // Any other result leaves the members as they were, so Cancel loses what was typed on both
    // pages.
    if (result == IDOK) {
      m_main = main.m_values;
      m_dSwathe = main.m_dSwathe;
      m_strContour = main.m_strContour;
      m_strIslands = options.m_strIslands;
      m_dCutAngle = options.m_dCutAngle;
      m_bInitialGoround = options.m_bInitialGoround;
      m_nStrategy = options.m_nStrategy;
    }
    return result;
  }

 private:
  double m_dSwathe = 0.75;
  CString m_strIslands;
  double m_dCutAngle = 0;
  int m_bInitialGoround = 0;
  int m_nStrategy = 0;
};

}  // namespace

// The count is that of the rows in kResources and has to change with them.
TESSALY_MODULE_INFO(kStrings, kResources, 6)
TESSALY_PLUGIN_EXPORTS(CFreePocketWorker)
