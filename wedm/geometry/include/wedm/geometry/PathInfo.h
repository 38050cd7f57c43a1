// wedm::CPathInfo: what ties a contour to its wire path -- its number and
// name, how its start is defined (start kind, pilot point, first path
// point, datum point) and the Z value of its start. Every setter also sets
// the field's bit in the flags word, so that an unset value can be told
// from a value.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "quadrel/C3dPoint.h"

namespace wedm {

class CGeometry;

class CPathInfo : public CObject {
  DECLARE_SERIAL(CPathInfo)

 public:
  enum : uint32_t {
    kHasNumber = 0x1,
    kHasZ = 0x2,
    kHasPilot = 0x4,
    kHasFirst = 0x8,
    kHasContour = 0x10,
    kHasDatum = 0x20,
    kHasState = 0x40,
  };

  CPathInfo() { Reset(); }
  CPathInfo(const CPathInfo& other) : CObject() { *this = other; }
  CPathInfo& operator=(const CPathInfo& other);

  // Unset everything but the points, which keep their values.
  void Reset();

  // The record: version 0, flags, reserved, number, Z, the contour as an
  // object reference (dropped on load: found again by name), state, name,
  // reserved again (the copy kept), then pilot, first and datum points.
  void Serialize(CArchive& ar) override;

  uint32_t GetFlags() const { return m_nFlags; }
  int GetState() const { return m_nState; }
  void SetState(int state) { m_nState = state, m_nFlags |= kHasState; }
  bool HasState() const { return (m_nFlags & kHasState) != 0; }
  int GetContourNumber() const { return m_nContourNumber; }
  void SetContourNumber(int n) { m_nContourNumber = n, m_nFlags |= kHasNumber; }
  bool HasContourNumber() const { return (m_nFlags & kHasNumber) != 0; }
  double GetZValue() const { return m_dZ; }
  void SetZValue(double z) { m_dZ = z, m_nFlags |= kHasZ; }
  const C3dPoint& GetPilotPoint() const { return m_ptPilot; }
  void SetPilotPoint(const C3dPoint& p) { m_ptPilot = p, m_nFlags |= kHasPilot; }
  bool HasPilotPoint() const { return (m_nFlags & kHasPilot) != 0; }
  const C3dPoint& GetFirstPoint() const { return m_ptFirst; }
  void SetFirstPoint(const C3dPoint& p) { m_ptFirst = p, m_nFlags |= kHasFirst; }
  C3dPoint GetDatumPoint() const { return m_ptDatum; }
  void SetDatumPoint(const C3dPoint& p) { m_ptDatum = p, m_nFlags |= kHasDatum; }
  bool HasDatumPoint() const { return (m_nFlags & kHasDatum) != 0; }
  CGeometry* GetContour() const { return m_pContour; }
  void SetContour(CGeometry* contour) { m_pContour = contour, m_nFlags |= kHasContour; }
  CString GetName() const { return m_strName; }
  void SetName(const CString& name) { m_strName = name; }
  int GetReserved() const { return m_nReserved; }
  void SetReserved(int value) { m_nReserved = value; }
  // The reserved value of a record a cut has been made for.
  static constexpr int kUsed = 1;

 private:
  int m_nState = 0;
  uint32_t m_nFlags = 0;
  int m_nContourNumber = -1;
  double m_dZ = 1e32;
  C3dPoint m_ptPilot;
  C3dPoint m_ptFirst;
  C3dPoint m_ptDatum;
  CGeometry* m_pContour = nullptr;  // not owned
  CString m_strName;
  int m_nReserved = 0;
};

}  // namespace wedm
