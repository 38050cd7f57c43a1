// The suite's main job for now: a small milling example through the finished
// parts of the engine. A part contour (a slot with one rounded end) is
// offset outwards by the cutter radius through the offset engine, the
// toolpath becomes CL records whose listing is printed, the CL data is
// post-processed with the standard milling definition into an NC program,
// and contour and toolpath are drawn into a PNG.
//
//   tessaly-example [output.png [output.nc]]
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/Exceptions.h"
#include "display/C3dView.h"
#include "display/Picture.h"
#include "display/ScreenStyle.h"
#include "gui/QtImageDC.h"
#include "model/CLdata.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/ClRecordingPostContext.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "offset/OffsetEngine.h"
#include "post/PPRdata.h"
#include "postrun/PostDriver.h"
#include "quadrel/Quadrel.h"
#include "toolpath/LinkList.h"
#include "toolpath/Span.h"

namespace {

constexpr double kCutterRadius = 5.0;
constexpr double kClearZ = 5.0;
constexpr double kCutZ = -3.0;
constexpr double kHomeZ = 50.0;  // tool change and home height

// Anticlockwise contour: bottom edge, rounded right end, top edge, left edge.
std::vector<CSpan> MakeContour() {
  const C3dPoint a(0, 0, kCutZ), b(80, 0, kCutZ), c(80, 40, kCutZ), d(0, 40, kCutZ);
  return {CSpan(a, b), CSpan(quadrel::kArcCCW, b, C3dPoint(80, 20, kCutZ), c), CSpan(c, d), CSpan(d, a)};
}

// The cutter's path around the contour, as a profiling operation makes it:
// the offset engine's outward offset by the cutter radius, with the convex
// corners rolled round; the slot gives one closed loop. Empty when the
// engine refuses the contour.
std::vector<CSpan> MakeToolpath(const std::vector<CSpan>& contour) {
  COffsetEngine engine;
  engine.m_bNoProgress = 1;
  engine.m_dToolDiameter = 2 * kCutterRadius;
  for (const CSpan& s : contour) {
    CLinkNode* node = engine.m_lstContour.AddTail(s);
    if (!node) return {};
    node->pSpan->m_nID = 1;
  }
  if (engine.CheckContour() != 0 || engine.OffsetContour(kCutterRadius) != 1) return {};
  if (engine.SplitAndSelect(kCutterRadius) <= 0) return {};
  std::vector<CSpan> path;
  for (const CLinkNode* n = engine.m_lstPasses.GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->m_nState & COffsetEngine::kOutput) path.push_back(*n->pSpan);
  }
  return path;
}

// The CL data of the job as a milling operation leaves it: units, tool 1,
// spindle and feeds, coolant, a rapid above the start, a plunge, the path
// once round, a rapid back up, coolant and spindle off and a return home.
std::vector<std::unique_ptr<CCLdata>> MakeClRecords(const std::vector<CSpan>& path) {
  std::vector<std::unique_ptr<CCLdata>> cl;
  const C3dPoint home(0, 0, kHomeZ);
  cl.push_back(std::make_unique<CCL_Partno>("SLOT-EXAMPLE"));
  cl.push_back(std::make_unique<CCL_Units>(0));
  cl.push_back(std::make_unique<CCL_SelectTool>(1, 1, 1, 1, home));
  // 3000 rpm clockwise, 600 mm/min along the contour, 200 mm/min plunging.
  cl.push_back(std::make_unique<CCL_Spindle>(0, 3000.0, 0.0, 0, 6, 600.0, 0.0, 200.0, 0.0));
  cl.push_back(std::make_unique<CCL_Coolant>(1));
  const C3dPoint start = path.front().m_ptStart;
  C3dPoint above(start.x, start.y, kClearZ);
  cl.push_back(std::make_unique<CCL_Goto>(home, above, 1));
  cl.push_back(std::make_unique<CCL_Goto>(above, start, 0));
  for (const CSpan& s : path) {
    if (s.IsArc())
      cl.push_back(std::make_unique<CCL_Gocirc>(s.m_ptStart, s.m_ptCentre, s.m_ptEnd, s.m_nDir));
    else
      cl.push_back(std::make_unique<CCL_Goto>(s.m_ptStart, s.m_ptEnd, 0));
  }
  cl.push_back(std::make_unique<CCL_Goto>(path.back().m_ptEnd, above, 1));
  cl.push_back(std::make_unique<CCL_Coolant>(0));
  cl.push_back(std::make_unique<CCL_Spindle>(0, 3000.0, 0.0, 2, 6, 600.0, 0.0, 200.0, 0.0));
  cl.push_back(std::make_unique<CCL_Gohome>(home, 1));
  return cl;
}

void DrawSpans(C3dView& view, const std::vector<CSpan>& spans) {
  for (const CSpan& s : spans) {
    if (s.IsArc())
      view.DrawArc(s.m_ptStart, s.m_ptCentre, s.m_ptEnd, s.m_nDir);
    else
      view.DrawLine(s.m_ptStart, s.m_ptEnd);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* pngPath = argc > 1 ? argv[1] : "tessaly-example.png";
  const char* ncPath = argc > 2 ? argv[2] : "tessaly-example.nc";
  try {
    RegisterClRecordClasses();
    const std::vector<CSpan> contour = MakeContour();
    RegisterOffsetMessages();
    const std::vector<CSpan> path = MakeToolpath(contour);
    if (path.empty()) {
      std::fprintf(stderr, "tessaly-example: the contour could not be offset\n");
      return 1;
    }

    std::vector<std::unique_ptr<CCLdata>> records = MakeClRecords(path);
    CClRecordingPostContext listing;
    for (const auto& record : records) record->ListLine(listing);
    std::printf("CL data of a %.1f mm cutter around the contour:\n", 2 * kCutterRadius);
    for (const std::string& line : listing.m_listing) std::printf("%s\n", line.c_str());

    // The CL list owns nothing; the records stay owned here.
    CCLdataList list;
    for (const auto& record : records) list.AddTail(record.get());
    PostRunSettings settings;
    settings.outputFile = ncPath;
    settings.machineKind = 1;
    settings.partNumber = "SLOT-EXAMPLE";
    CPostProcessor pp;
    std::unique_ptr<CPPRdata> definition = LoadPostDefinition(TESSALY_MILLING_DEFINITION);
    if (!definition || !PostClList(pp, std::move(definition), list, settings)) {
      std::fprintf(stderr, "tessaly-example: post-processing failed\n");
      return 1;
    }
    std::printf("\nNC program written to %s:\n", ncPath);
    if (FILE* nc = std::fopen(ncPath, "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, nc)) std::fputs(line, stdout);
      std::fclose(nc);
    }

    CQtImageDC dc(800, 480);
    C3dView view;
    view.m_pDC = &dc;
    SetUpPicture(view, C3dPoint(-15, -15, kCutZ), C3dPoint(115, 55, kClearZ), 1);
    CPen contourPen, pathPen;
    contourPen.CreatePen(PS_SOLID, 2, CScreenStyle::GetColor(SCREEN_CONTOURS));
    pathPen.CreatePen(PS_SOLID, 1, CScreenStyle::GetColor(SCREEN_FEED_MOVES));
    view.SelectPen(&contourPen);
    DrawSpans(view, contour);
    view.SelectPen(&pathPen);
    DrawSpans(view, path);
    dc.WritePng(pngPath);
    std::printf("Contour and toolpath drawn into %s\n", pngPath);
  } catch (const CException& e) {
    std::fprintf(stderr, "tessaly-example: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaly-example: %s\n", e.what());
    return 1;
  }
  return 0;
}
