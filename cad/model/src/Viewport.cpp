/*
 * Keeps a viewport's geometry, name and layer reference, and moves them through an archive. Init
 * starts from Reset, so nothing of an earlier use survives. The layer is normally borrowed; only
 * one read from an archive is owned, through m_readLayer, and m_pLayer then points at it. Writing
 * and reading must keep the same field order.
 */
#include "cadmodel/Viewport.h"

#include <cstdint>

#include "cadmodel/VelderLayer.h"
#include "core/CArchive.h"

IMPLEMENT_SERIAL(CViewport, CObject, 0)

CViewport::CViewport() = default;
CViewport::~CViewport() = default;

void CViewport::Reset() {
  m_strName.Empty();
  m_ptCentre = C3dPoint();
  m_ptSecond = C3dPoint();
  m_dWidth = m_dHeight = 0.0;
  m_dFactor = 1.0;
  m_nSnapMode = 0;
  m_Grid = CGrid();
  m_nNumber = 0;
  m_nColour = 0;
  SetLayer(nullptr);
}

BOOL CViewport::Init(int number, const C3dPoint& centre, double width, double height) {
  Reset();
  m_nNumber = number;
  m_strName = CString::Formatted("Viewport %d", number);
  m_ptCentre = centre;
  m_dWidth = width;
  m_dHeight = height;
  return width > 0.0 && height > 0.0 ? TRUE : FALSE;
}

BOOL CViewport::SetFromDxf(int id, const C3dPoint& centre, double width, double height) {
  return Init(id, centre, width, height);
}

void CViewport::SetLayer(CVelderLayer* layer) {
  m_pLayer = layer;
  // Passing the owned layer again must not free it, since m_pLayer points at it.
  if (m_readLayer && layer != m_readLayer.get()) m_readLayer.reset();
}

void CViewport::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t(0) << int32_t(m_nNumber) << m_strName << m_dWidth << m_dHeight << m_dFactor
       << int32_t(m_nSnapMode);
    if (m_pLayer) {
      m_pLayer->Serialize(ar);
    } else {
      // A blank layer fills the slot because the reader always expects one; a viewport saved
      // without a layer therefore comes back with an owned one.
      CVelderLayer none;
      none.Serialize(ar);
    }
    m_ptSecond.Serialize(ar);
    m_ptCentre.Serialize(ar);
    m_Grid.Serialize(ar);
    return;
  }
  int32_t zero = 0, number = 0, snapMode = 0;
  CString name;
  double width = 0.0, height = 0.0, factor = 0.0;
  ar >> zero >> number >> name >> width >> height >> factor >> snapMode;
  auto layer = std::make_unique<CVelderLayer>();
  layer->Serialize(ar);
  C3dPoint second, centre;
  second.Serialize(ar);
  centre.Serialize(ar);
  CGrid grid;
  grid.Serialize(ar);
  m_nNumber = number;
  m_strName = name;
  m_dWidth = width;
  m_dHeight = height;
  m_dFactor = factor;
  m_nSnapMode = snapMode;
  m_ptSecond = second;
  m_ptCentre = centre;
  m_Grid = grid;
  m_readLayer = std::move(layer);
  m_pLayer = m_readLayer.get();
}
