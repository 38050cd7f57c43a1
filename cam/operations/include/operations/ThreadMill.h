// CNC_ThreadMill: internal or external threads milled with a single- or
// multi-point thread mill at every point of the named patterns (a circular
// contour gives its centre): at each point a half-turn helical lead-in,
// full helical turns (or the arcs of a tapered helix) and a lead-out, once
// per radial pass. The toolpath is CPathEngine::ThreadMillPath's; this class
// holds the parameters, checks the tool and loads the points.
//
// The archive record packs the start angle (tenths of a degree) into the
// high half of the internal/external word; version bit 0x10 says that the
// taper segment count follows.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"

class CNcOperationDocument;
class CPathEngine;
struct ThreadMillParameters;

enum : UINT {
  IDS_THREADMILL_NAME = 34306,          // "Frezowanie gwintu"
  IDS_THREADMILL_TOOLS = 33382,         // "Single or multi point Threadmill"
  IDS_THREADMILL_FLUTE = 33713,         // "Either the tool's flute length is zero ..."
  IDS_THREADMILL_Z_PASSES = 33714,      // "The number of Z axis passes is too small"
  IDS_THREADMILL_PITCH = 33783,         // "Skok musi być większy od zera"
  IDS_THREADMILL_DIAMETERS = 33781,     // "Średnica gwintu i średnica początkowa nie mogą być zerowe"
  IDS_THREADMILL_INTERNAL = 33779,      // "Średnica gwintu musi być większa od średnicy początkowej"
  IDS_THREADMILL_EXTERNAL = 33780,      // "Średnica gwintu musi być mniejsza od średnicy początkowej"
  IDS_THREADMILL_NOT_PATTERN = 33498,   // "Either "%1" does not exist, or is not a Pattern name"
};

// The thread-milling dialog.
struct CThreadMillFields : CNcDialogFields {
  static constexpr UINT kDialogId = 327;
  CThreadMillFields() : CNcDialogFields(kDialogId) {}
  CString patterns;
  double feedPlane = 0, workSurface = 0, depth = 0, startDia = 0, taperAngle = 0, threadDia = 0, pitch = 0;
  double includedAngle = 60, startAngle = 0;
  int cutPasses = 1, zPasses = 1, subroutineId = 100, taperSegments = 4;
  int sameGroup = 0, tapered = 0, useSubroutine = 0, traverseClearPlane = 1, rightHand = 1, climb = 1;
  int multiPoint = 1, internal = 1;
};

// The dialog's OK checks: the message id of the first that fails, 0 when
// the fields are accepted.
UINT CheckThreadMillFields(const CThreadMillFields& fields);
// The dialog's reload of the levels: message 33498 for each name that no
// pattern, contour or grid bears; the planes and depth of the first name.
void ReloadThreadMillLevels(CNcOperationDocument* doc, CThreadMillFields& fields);

class CNC_ThreadMill : public CNC_Data {
  DECLARE_SERIAL(CNC_ThreadMill)

 public:
  static constexpr int32_t kVersion = 17;
  static constexpr uint32_t kTaperSegmentsBit = 0x10;

  int32_t m_nVersion = 0;
  CString m_strPatterns;
  double m_dFeedPlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dStartDia = 0.0;
  double m_dTaperAngle = 0.0;
  double m_dThreadDia = 0.0;
  double m_dPitch = 0.0;
  double m_dIncludedAngle = 60.0;
  double m_dStartAngle = 0.0;
  int32_t m_nCutPasses = 1;
  int32_t m_nZPasses = 1;
  int32_t m_nSubroutineID = 100;
  int32_t m_nTaperSegments = 4;
  int32_t m_bSameGroup = 0;
  int32_t m_bTapered = 0;
  int32_t m_bUseSubroutine = 0;
  int32_t m_bTraverseClearPlane = 1;
  int32_t m_bRightHand = 1;
  int32_t m_bClimb = 1;
  int32_t m_bMultiPoint = 1;
  int32_t m_bInternal = 1;

  CNC_ThreadMill() = default;
  CNC_ThreadMill(const CNC_ThreadMill&) = default;
  CNC_ThreadMill& operator=(const CNC_ThreadMill&) = default;
  CNC_ThreadMill(const CString& patterns, double feedPlane, double workSurface, double depth);

  int GetType() const override { return NCT_ThreadMill; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  void Generate(CNcDocument* pDoc);
  bool LoadPatterns(CNcDocument* pDoc, CPathEngine& engine);
  // The engine's parameters; the subroutine is named after the operation's
  // place in the program list.
  ThreadMillParameters MakeParameters(CNcDocument* pDoc);

  // The internal flag and the start angle in tenths of a degree.
  uint32_t PackInternalAndAngle() const;
  void UnpackInternalAndAngle(uint32_t word);
};
