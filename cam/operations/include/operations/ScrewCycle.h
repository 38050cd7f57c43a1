// The lathe's screw-cutting cycle: an external or internal thread,
// straight or tapered, between two points, cut with a threading tool or,
// for a buttress thread of a given width, with a grooving tool. The
// operation checks the thread against the tool, programs the feed as the
// thread's lead per revolution and hands the thread to
// CPathEngine::ScrewCycle, which writes one thread-cycle record for each
// start with its passes.
//
// Lathe points: x holds the Z coordinate, y the X coordinate (a radius).
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "quadrel/C3dPoint.h"

struct CNcLegacyRecord;

enum : UINT {
  IDS_SCREW_NAME = 34288,        // "Threadcut Cycle"
  IDS_SCREW_TOOLS = 33383,       // "Thread cutting tool"
  IDS_SCREW_TOOL_WIDTH = 33676,  // "%1 : The tool width is less or equal to zero"
};

// How the pitch value is given.
enum : int {
  SCREW_PITCH_LEAD = 2,
  SCREW_PITCH_PITCH = 3,
  SCREW_PITCH_TPI = 4,
};

// "Cykl stały obróbka gwintu".
struct CScrewcutFields : CNcDialogFields {
  static constexpr UINT kDialogId = 300;
  CScrewcutFields() : CNcDialogFields(kDialogId) {}
  C3dPoint start, end;
  double depth = 0, width = 0, feedAngle = 0, runoff = 0, pitch = 1.0;
  int roughCuts = 2, finishCuts = 1, starts = 1, pitchMode = SCREW_PITCH_PITCH, side = 1;
};

// The feed per revolution of a thread: the lead.
double ScrewLead(double pitch, int pitchMode, int starts);

class CNC_ScrewCycle : public CNC_Data {
  DECLARE_SERIAL(CNC_ScrewCycle)

 public:
  static constexpr uint32_t kWidthBit = 0x1;

  C3dPoint m_ptThreadStart;
  C3dPoint m_ptThreadEnd;
  double m_dThreadDepth = 0.0;
  double m_dThreadWidth = 0.0;  // buttress threads with a grooving tool; 0 none
  double m_dFeedAngle = 0.0;    // degrees, 0 straight infeed
  double m_dRunoff = 0.0;
  int32_t m_nRoughCuts = 2;
  int32_t m_nFinishCuts = 1;
  int32_t m_nStarts = 1;
  double m_dPitch = 1.0;
  int32_t m_nPitchMode = SCREW_PITCH_PITCH;
  int32_t m_nSide = 1;  // 1 external, 0 internal

  CNC_ScrewCycle() = default;
  explicit CNC_ScrewCycle(int side) : m_ptThreadStart(0, 0, 0), m_ptThreadEnd(0, 0, 0), m_nSide(side) {}
  CNC_ScrewCycle(const CNC_ScrewCycle&) = default;
  CNC_ScrewCycle& operator=(const CNC_ScrewCycle&) = default;
  CNC_ScrewCycle(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_ScrewCycle; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override { GetOpName(text); }
  CNC_Data* Clone() override;
};
