// CViewport: a named, saved view of a drawing (filled by the DXF reader
// from its VIEWPORT entities). Adding one to a drawing copies the drawing's
// grid and records its snap mode.
//
// Archive record, in order: a 32-bit 0 (ignored when read), the number,
// the name, width, height, the factor, the snap mode, the layer's own
// record (a default layer's when there is none), the second point, the
// centre, the grid's 52-byte record.
#pragma once

#include <memory>

#include "cadmodel/Grid.h"
#include "core/CObject.h"
#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class CVelderLayer;

class CViewport : public CObject {
  DECLARE_SERIAL(CViewport)

 public:
  // The reset record: number 0, no name, points at the origin, width and
  // height 0, factor 1.0, snap mode 0, an undefined grid, no layer,
  // colour 0.
  CViewport();
  ~CViewport() override;
  CViewport(const CViewport&) = delete;
  CViewport& operator=(const CViewport&) = delete;

  // Resets the record, names it "Viewport %d" after the number and stores
  // centre, width and height. TRUE when width and height are both
  // positive; the name and the centre are kept either way.
  BOOL Init(int number, const C3dPoint& centre, double width, double height);
  // The DXF reader's form: the viewport's id is its number.
  BOOL SetFromDxf(int id, const C3dPoint& centre, double width, double height);

  // A damaged record raises CArchiveException and leaves the viewport as
  // it was. A layer read back is kept by the viewport until another layer
  // is set.
  void Serialize(CArchive& ar) override;

  CVelderLayer* GetLayer() const { return m_pLayer; }
  void SetLayer(CVelderLayer* layer);
  // An RGB value, or -1 for the layer's colour.
  int GetColour() const { return m_nColour; }
  void SetColour(int colour) { m_nColour = colour; }

  CString m_strName;
  C3dPoint m_ptCentre;
  C3dPoint m_ptSecond;
  double m_dWidth = 0.0;
  double m_dHeight = 0.0;
  double m_dFactor = 1.0;
  int m_nSnapMode = 0;
  CGrid m_Grid;
  int m_nNumber = 0;
  int m_nColour = 0;

 private:
  void Reset();

  CVelderLayer* m_pLayer = nullptr;           // not owned, unless read back
  std::unique_ptr<CVelderLayer> m_readLayer;  // the layer of the record read
};
