// CNC_Skimcut: face milling. Lowers the top of the part from the initial Z
// surface to the final one over a rectangle in equal Z passes, each pass
// covering the rectangle with parallel cuts along X or Y, one-way or
// two-way. The rectangle is given by its bounds or taken as the union of
// the extents of named contours. The whole operation goes out as one
// face-milling cycle record whose expansion holds the moves of all levels.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"

enum : UINT {
  IDS_SKIM_NAME = 34176,            // "Frezowanie czołowe"
  IDS_SKIM_NO_CONTOUR = 33497,      // "A valid Contour name must be entered."
  IDS_SKIM_CONTOUR_MISSING = 33499,  // "Either "%1" does not exist, or it is not a valid Contour name"
  IDS_SKIM_FINAL_ABOVE = 33654,     // "%1 %2\n\nThe initial Z surface must be greate than the final Z surface."
};

// The face-milling dialog "Frezowanie płaszczyzn".
struct CSkimcutFields : CNcDialogFields {
  static constexpr UINT kDialogId = 227;
  CSkimcutFields() : CNcDialogFields(kDialogId) {}
  int alongX = 1, useContours = 1, twoWay = 0, swathe = 70, passes = 1;
  double minX = 0, minY = 0, maxX = 0, maxY = 0, feedPlane = 0, workSurface = 0, finalZ = 0;
  CString contour;
};

class CNC_Skimcut : public CNC_Data {
  DECLARE_SERIAL(CNC_Skimcut)

 public:
  int32_t m_bAlongX = 1;
  int32_t m_bUseContours = 1;
  int32_t m_bTwoWay = 0;
  int32_t m_nSwathe = 70;  // width of cut, percent
  int32_t m_nPasses = 1;
  double m_dMinX = 0.0;
  double m_dMinY = 0.0;
  double m_dMaxX = 0.0;
  double m_dMaxY = 0.0;
  double m_dFeedPlane = 0.0;  // above the initial Z surface
  double m_dWorkSurface = 0.0;  // initial Z surface
  double m_dFinalZ = 0.0;
  CString m_strContour;

  CNC_Skimcut() = default;
  CNC_Skimcut(const CNC_Skimcut&) = default;
  CNC_Skimcut& operator=(const CNC_Skimcut&) = default;
  CNC_Skimcut(double feedPlane, double workSurface, double finalZ);

  int GetType() const override { return NCT_Skimcut; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  virtual void Machine(CNcDocument* pDoc);
  // Puts the bounds in order, or takes them from the named contours; 0
  // (nothing to machine) when a contour is missing or none is named.
  virtual int PrepareArea(CNcDocument* pDoc);
};
