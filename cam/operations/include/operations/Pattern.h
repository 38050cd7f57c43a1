// CNC_Pattern: a hole pattern. It moves no tool and emits no CL record:
// when the program runs it makes (or refreshes) the geometry of kind 8 of
// its own name with one point per hole, evenly spread on an arc of a pitch
// circle, or on a rectangular grid taken row by row or column by column,
// whichever travels less. Drilling operations then name that geometry.
#pragma once

#include <cstdint>
#include <span>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "operations/PatternGrid.h"

class CGeometry;

enum : UINT {
  IDS_PATTERN_NAME = 34258,        // "Szyk"
  IDS_PATTERN_NAME_IN_USE = 33594,  // "GRID/PCD :The name "%1" is in use by geometry imported ..."
};

// The pattern dialog "Zdefiniuj okrąg otworów pod śruby".
struct CPatternFields : CNcDialogFields {
  static constexpr UINT kDialogId = 262;
  CPatternFields() : CNcDialogFields(kDialogId) {}
  CString name;
  double feedPlane = 0, workSurface = 0, depth = 0, centreX = 0, centreY = 0, diameter = 0;
  double startAngle = 0, endAngle = 0, startX = 0, startY = 0, incX = 0, incY = 0;
  uint32_t countX = 0, countY = 0, circleCount = 0;
  int pitchCircle = 0;
};

class CNC_Pattern : public CNC_Data, public IPatternGridOwner {
  DECLARE_SERIAL(CNC_Pattern)

 public:
  CString m_strName;
  double m_dFeedPlane = 0.0;  // kept and stored; the run does not use it
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dCentreX = 0.0;
  double m_dCentreY = 0.0;
  double m_dDiameter = 0.0;
  double m_dStartAngle = 0.0;  // degrees
  double m_dEndAngle = 0.0;    // degrees
  double m_dStartX = 0.0;
  double m_dStartY = 0.0;
  double m_dIncX = 0.0;
  double m_dIncY = 0.0;
  uint32_t m_nCountX = 0;
  uint32_t m_nCountY = 0;
  uint32_t m_nCircleCount = 0;
  int32_t m_bPitchCircle = 0;

  CNC_Pattern() = default;
  CNC_Pattern(const CNC_Pattern&) = default;
  CNC_Pattern& operator=(const CNC_Pattern&) = default;
  CNC_Pattern(const char* name, double feedPlane, double workSurface, double depth);
  // From a record of a version-4 program; lengths times scale.
  CNC_Pattern(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_Pattern; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  void GetGridName(CString& name) const override { name = m_strName; }

  // The hole points in drilling order, Z at the work surface.
  void AddPoints(CGeometry& geometry) const;

  static std::span<const NcField> Fields();
};
