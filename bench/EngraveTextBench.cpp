// Engraving a text: 300 characters of mixed upper- and lower-case letters,
// digits and blanks in the stroke font "futural", 5 mm high in lines of 60
// characters, each glyph profiled on the stroke (no offset) by its own
// profile operation into the document's machine tool. Goal: the whole text
// in under 1 s. `glyphs` is the number of glyphs machined, `cl_records`
// the CL records one generation writes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/AbortFlag.h"
#include "machine/MachineTools.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "operations/OperationDocument.h"
#include "operations/TextCurve.h"
#include "testing/OperationTestDocument.h"
#include "tooling/DefinedTool.h"
#include "tooling/Tool.h"

namespace {

struct CountingDocument : OpsTestDocument {
  long glyphs = 0;
  void DrawGeometryNow(CGeometry*) override { ++glyphs; }
};

void BM_EngraveStrokeText300(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("engrave-bench-" + std::to_string(::getpid()));
  fs::create_directories(data / "Fonts");
  fs::copy_file(fs::path(TESSALY_SHIPPED_FONTS) / "futural.strk", data / "Fonts" / "futural.strk",
                fs::copy_options::overwrite_existing);
  ::setenv("TESSALY_DATA_DIR", data.c_str(), 1);

  RegisterToolingClasses();
  RegisterMachineToolClasses();
  RegisterOperationMessages();
  CountingDocument doc;
  CMachineTool mt;
  doc.tool = &mt;
  mt.Reset(FALSE, TRUE);
  mt.SetMachineType(MACHINE_MILL);
  CTool tool;
  tool.m_nKind = TOOL_EndMill;
  tool.m_dDiameter = 0.5;
  tool.m_dLength = 40;
  tool.m_dCutDepth = 5;
  tool.m_strDescription = "engraver";
  mt.DefineTool(1, tool, 0, 0, 0, 0, 0);
  mt.SelectTool(1, 0, 0, FALSE);
  mt.SetSpindleAndFeed(12000.0, 0, 0, 0, 600.0, 200.0, 1, 0.0);
  mt.SetClearPlane(20.0);

  std::u16string text;
  const std::u16string letters = u"The quick brown fox jumps over 1234567890 lazy DOGS ";
  for (int i = 0; i < 300; ++i) {
    if (i > 0 && i % 60 == 0) text += u'\n';
    text += letters[static_cast<size_t>(i) % letters.size()];
  }

  long records = 0;
  for (auto _ : state) {
    DeleteClList(mt.clList);
    g_ClOutputOn = 1;
    g_Running = 1;
    g_AbortFlag = false;
    doc.glyphs = 0;
    CTextCurve engraving;
    engraving.m_bStrokeFont = 1;
    engraving.SetFontName("futural.strk");
    engraving.SetTextW(text.c_str());
    engraving.m_dHeight = 5.0;
    engraving.m_nLineSpacing = 150;
    engraving.m_dDepth = 0.2;
    engraving.m_dFeedChangePlane = 2.0;
    engraving.m_dTolerance = 0.01;
    engraving.Generate(&doc);
    records = static_cast<long>(mt.clList.GetCount());
  }
  if (g_AbortFlag) state.SkipWithError("the engraving was refused");
  state.counters["glyphs"] = static_cast<double>(doc.glyphs);
  state.counters["cl_records"] = static_cast<double>(records);
  DeleteClList(mt.clList);
  g_ClOutputOn = 0;
  g_Running = 0;
  ::unsetenv("TESSALY_DATA_DIR");
  fs::remove_all(data);
}
BENCHMARK(BM_EngraveStrokeText300)->Unit(benchmark::kMillisecond);

}  // namespace
