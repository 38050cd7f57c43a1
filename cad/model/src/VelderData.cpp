/*
 * Holds the state that drawing entities have in common and gives default answers for operations a
 * derived type may not support. The pointer to a replaced entity and a marker bit, kIndexAside,
 * share the word m_replaced. The bit says that a replaced index other than -1 stands in a shared
 * table keyed by the entity's address. Copying, deleting, loading and changing the pointer all
 * have to keep the bit and the table in step.
 */
#include "cadmodel/VelderData.h"

#include <mutex>
#include <unordered_map>

#include "cadmodel/VelderLayer.h"
#include "core/BlockCache.h"
#include "core/CArchive.h"
#include "toolpath/Affine.h"

using namespace velder;

namespace {

// The replaced indexes other than -1, by entity.
struct IndexesAside {
  std::mutex mutex;
  std::unordered_map<const CVelderData*, int32_t> index;
};

// Never destroyed: entities may be deleted during the program's exit.
IndexesAside& Aside() {
  static IndexesAside* const aside = new IndexesAside;
  return *aside;
}

}  // namespace

// The replaced pointer is stored as a plain integer, so its kIndexAside bit must be 0; otherwise
// it would read as the marker.
CVelderData::CVelderData(CVelderData* replaced, CVelderLayer* layer, int step, WORD state)
    : m_pLayer(layer), m_replaced(reinterpret_cast<std::uintptr_t>(replaced)), m_nStep(step), m_wState(state) {}

// The marker is stripped because the table has no entry for the new address. The copy therefore
// starts with the index -1.
CVelderData::CVelderData(const CVelderData& other)
    : CObject(other),
      m_pLayer(other.m_pLayer),
      m_replaced(other.m_replaced & ~kIndexAside),
      m_nStep(other.m_nStep),
      m_wState(other.m_wState),
      m_wPick(other.m_wPick) {}

CVelderData::~CVelderData() {
  // The entry must go with the entity, or a later one at the same address would meet a stale
  // index.
  if (m_replaced & kIndexAside) SetReplacedIndex(-1);
}

// Without the marker the answer is -1 and no lock is taken. With it an entry must exist, as at()
// throws when none is found.
int CVelderData::GetReplacedIndex() const {
  if (!(m_replaced & kIndexAside)) return -1;
  IndexesAside& aside = Aside();
  const std::lock_guard<std::mutex> lock(aside.mutex);
  return aside.index.at(this);
}

void CVelderData::SetReplacedIndex(int index) {
  const bool keep = index != -1;
  if (!keep && !(m_replaced & kIndexAside)) return;
  IndexesAside& aside = Aside();
  const std::lock_guard<std::mutex> lock(aside.mutex);
  if (keep) {
    // The entry is made before the marker is set. If the map runs out of memory, the bit does not
    // point to a missing entry.
    aside.index[this] = index;
    m_replaced |= kIndexAside;
  } else {
    aside.index.erase(this);
    m_replaced &= ~kIndexAside;
  }
}

void* CVelderData::operator new(std::size_t size) { return CSizedBlockCache::New(size); }

void CVelderData::operator delete(void* p, std::size_t size) noexcept { CSizedBlockCache::Delete(p, size); }

// Takes the rounded size because an object made this way is later freed by the sized delete above,
// which hands its block to the cache.
void* CVelderData::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return ::operator new(CSizedBlockCache::Rounded(size), std::nothrow);
}

// Called by the language only when a constructor throws after the nothrow new.
void CVelderData::operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

void CVelderData::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(GetReplacedIndex());
    // State and pick share one number, the state in the low 16 bits: state 0x0001 with pick 0x0030
    // is written as 0x00300001.
    ar << static_cast<uint32_t>(m_wState | (static_cast<uint32_t>(m_wPick) << 16));
    ar << m_pLayer;
    ar << static_cast<int32_t>(m_nStep);
    ar << static_cast<int32_t>(m_nColour);
    return;
  }
  // Everything is read before anything is kept, so that a damaged record
  // leaves no half-linked entity behind.
  int32_t replaced = -1, step = -1, colour = -1;
  uint32_t statePick = 0;
  CVelderLayer* layer = nullptr;
  ar >> replaced >> statePick >> layer >> step >> colour;
  SetReplacedIndex(replaced);
  // Has to follow SetReplacedIndex: it clears the pointer bits but keeps the marker just set.
  // After loading only the index is known, and GetReplaced answers null until SetReplaced is
  // called.
  m_replaced &= kIndexAside;
  m_wState = static_cast<WORD>(statePick & 0xFFFF);
  m_wPick = static_cast<WORD>(statePick >> 16);
  m_pLayer = layer;
  m_nStep = step;
  m_nColour = colour;
}

void PackedPoint::Transform(const CAffine& transform) {
  C3dPoint p = Point();
  transform.TransformPoint(p);
  *this = p;
}

// Reads and writes through a full C3dPoint, so the record is that of an ordinary point. The packed
// value is changed only on loading.
void PackedPoint::Serialize(CArchive& ar) {
  C3dPoint p = Point();
  p.Serialize(ar);
  if (ar.IsLoading()) *this = p;
}

void CVelderData::AssertValid() const {}

void CVelderData::Dump(CDumpContext& /*dc*/) const {}

int CVelderData::Identify() const { return 0; }

// The first colour that is not -1 wins: the one asked for, then the entity's own. After those come
// the layer's colour and, without a layer, black.
COLORREF CVelderData::GetEffectiveColour(int colour, int /*printing*/) const {
  if (colour != -1) return static_cast<COLORREF>(colour);
  if (m_nColour != -1) return static_cast<COLORREF>(m_nColour);
  return m_pLayer ? m_pLayer->GetColour() : RGB(0, 0, 0);
}

void CVelderData::SetColour(int colour) { m_nColour = colour; }

CVelderData* CVelderData::GetReplaced() const { return reinterpret_cast<CVelderData*>(m_replaced & ~kIndexAside); }

void CVelderData::SetReplaced(CVelderData* replaced) {
  // The marker is carried over, since a new pointer leaves the index in the table valid.
  m_replaced = reinterpret_cast<std::uintptr_t>(replaced) | (m_replaced & kIndexAside);
}

void CVelderData::SetLayer(CVelderLayer* layer) { m_pLayer = layer; }

// Null means that no copy could be made, so callers have to test for it.
CVelderData* CVelderData::CreateCopy() const { return nullptr; }

void CVelderData::Reverse() {}

int CVelderData::GetColour() const { return m_nColour; }

void CVelderData::InvalidateExtent(C3dView* /*view*/) const {}

void CVelderData::DrawDirection(C3dView* /*view*/, const CAffine* /*transform*/, int /*reverse*/, int /*force*/,
                                int /*mode*/) const {}

void CVelderData::ReservedHook22(C3dView* /*view*/, int /*flag*/) {}

void CVelderData::DrawGrips(C3dView* /*view*/, const CAffine* /*transform*/) const {}

void CVelderData::AnimatePath(IPathAnimator& /*animator*/) const {}

int CVelderData::NearEndPoint(double& /*distance*/, const C3dPoint& /*cursor*/, C3dPoint& /*found*/) const {
  return 0;
}

int CVelderData::QuadPoint(double /*startAngle*/, const C3dPoint& /*cursor*/, C3dPoint& /*found*/) const {
  return 0;
}

int CVelderData::CntrPoint(C3dPoint& /*found*/) const { return 0; }

int CVelderData::MidPoint(C3dPoint& /*found*/) const { return 0; }

C3dPoint CVelderData::PointAt(double /*fraction*/) const { return FarPoint(); }

double CVelderData::TangentAt(double /*fraction*/) const { return kNoTangent; }

int CVelderData::PointOnSpan(const C3dPoint& /*p*/) const { return 0; }

int CVelderData::IsEndPoint(const C3dPoint& /*p*/) const { return 0; }

void CVelderData::AdjustPoint(C3dPoint& /*p*/) const {}

double CVelderData::LengthTo(const C3dPoint& /*p*/) const { return 0.0; }

int CVelderData::TrimAt(C3dPoint* /*cut*/, C3dPoint* /*side*/, int /*keep*/) { return 0; }

void CVelderData::SetStartPoint(const C3dPoint& /*p*/) {}

void CVelderData::SetEndPoint(const C3dPoint& /*p*/) {}

double CVelderData::GetStartAngle() const { return kNoDirection; }

double CVelderData::GetEndAngle() const { return kNoDirection; }

int CVelderData::IsClosed() const { return 0; }

double CVelderData::SpanLength() const { return 0.0; }

int CVelderData::IsDuplicate(const CVelderData* /*other*/, double /*tolerance*/) const { return 0; }

void CVelderData::ExportVersion4x(CVersion4x* /*writer*/, int /*layerIndex*/) const {}

void CVelderData::ExportGeoHeader(CGeoHeader& /*header*/) const {}

void CVelderData::ExportOmbrix4x(COmbrix4x* /*writer*/, C3dPoint& /*last*/) const {}

void CVelderData::ExportContourText(CStdioFile& /*file*/, int /*scale*/, int* /*first*/) const {}

void CVelderData::AddSpansTo(CGeometry& /*geometry*/) const {}

void CVelderData::ExportDXF(CDXFio* /*dxf*/) const {}

void CVelderData::ExportDXFPolyline(CDXFio* /*dxf*/, int /*separate*/) const {}

void CVelderData::ExportDXFVertex(CDXFio* /*dxf*/, C3dPoint* /*vertex*/, double /*bulge*/) const {}

void CVelderData::ExportDXFVertices(CDXFio* /*dxf*/) const {}

void CVelderData::ExportVBS(CScriptio* /*script*/) const {}

void CVelderData::ExportDXFBlock(CDXFio* /*dxf*/) const {}

int CVelderData::Is3dHuge() const { return 0; }

int CVelderData::IsShown(int printing) const {
  if (!IsLive() || !m_pLayer) return 0;
  // Printing asks only whether the layer is printable, so an entity on a hidden but printable
  // layer is still printed.
  return printing ? m_pLayer->IsPrintable() : m_pLayer->IsVisible();
}

int CVelderData::IsVisible() const { return IsLive() && m_pLayer && m_pLayer->IsVisible() ? 1 : 0; }

// A nonzero any skips the tests for a visible and editable layer, but the entity must still be
// live and have a layer.
int CVelderData::IsSelectable(int any) const {
  if (!IsLive() || !m_pLayer) return 0;
  if (any) return 1;
  return m_pLayer->IsVisible() && m_pLayer->IsEditable() ? 1 : 0;
}
