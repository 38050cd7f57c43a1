// CNC_PocketCycle: pockets through the machine's canned pocket cycles. A
// named contour that is a full circle or a rectangle becomes one circular
// or rectangular pocket cycle; any other closed shape is cut as a convex
// pocket by the offset engine in equal depth passes. In counterbore mode it
// cuts one circular pocket at a given centre and diameter, with no contour.
//
// The archive record holds three value slots whose meaning follows the
// counterbore bit of its flags word.
#pragma once

#include <cstdint>
#include <span>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "operations/Goround.h"
#include "quadrel/C3dPoint.h"

class CGeometry;
class CPathEngine;

enum : UINT {
  IDS_POCKET_NAME = 34260,       // "Kieszeń"
  IDS_POCKET_NOT_A_SHAPE = 33557,  // "%1 Is does not define a Circular or a Rectangular pocket."
};

// The pocket dialog "Cykl kieszeni".
struct CPocketFields : CNcDialogFields {
  static constexpr UINT kDialogId = 263;
  CPocketFields() : CNcDialogFields(kDialogId) {}
  double feedPlane = 0, workSurface = 0, depth = 0, finishXY = 0, finishZ = 0, widthOfCut = 0.7;
  int passes = 1, cutDirection = 1, cutterComp = 0;
  CString contour;
};

// The counterbore dialog "Pogłębianie walcowo-czołowe".
struct CCounterboreFields : CNcDialogFields {
  static constexpr UINT kDialogId = 264;
  CCounterboreFields() : CNcDialogFields(kDialogId) {}
  double feedPlane = 0, workSurface = 0, depth = 0, centreX = 0, centreY = 0, diameter = 0;
  int passes = 1, cutterComp = 0, cutDirection = 1;
};

class CNC_PocketCycle : public CNC_Data {
  DECLARE_SERIAL(CNC_PocketCycle)

 public:
  double m_dFeedPlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dFinishXY = 0.0;
  double m_dFinishZ = 0.0;
  int32_t m_nPasses = 1;
  double m_dWidthOfCut = 0.7;
  CString m_strContour;
  int32_t m_nCutDirection = 1;
  int32_t m_bCutterComp = 0;
  int32_t m_bCounterbore = 0;
  double m_dDiameter = 0.0;
  C3dPoint m_ptCentre;

  CNC_PocketCycle() = default;
  CNC_PocketCycle(const CNC_PocketCycle&) = default;
  CNC_PocketCycle& operator=(const CNC_PocketCycle&) = default;
  CNC_PocketCycle(const CString& contour, double feedPlane, double workSurface, double depth);
  // From a record of a version-4 program; lengths times scale.
  CNC_PocketCycle(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_PocketCycle; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  virtual int EditCounterbore(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew);

  void MachineContour(CNcDocument* pDoc, CPathEngine& engine, CGeometry& geometry);
  void MachineRectangle(CNcDocument* pDoc, CPathEngine& engine, C3dPoint centre, double width, double height,
                        double angle);
  void MachineCircle(CNcDocument* pDoc, CPathEngine& engine, C3dPoint centre, double radius);
  void MachineFreeShape(CNcDocument* pDoc, CPathEngine& engine, CGeometry& geometry, int passes);

  static std::span<const OptionBit<CNC_PocketCycle>> FlagBits();

 private:
  // Counterbore mode: no allowances, a width of cut of 0.75.
  void SetCounterboreValues();
};
