/*
 * Holds a symbol definition: a list of entities plus the layers, text styles and line types they
 * refer to, which it owns and deletes. AddEntity redirects an incoming entity to this symbol's own
 * styles by name before appending it, and the copy constructor goes the same way. Inserts may nest
 * one definition in another, so AddEntity and loading both search for a path back to this symbol
 * and refuse it. Drawing and the export methods then walk the entity list and rely on that nesting
 * being finite. Loading builds a complete new state aside before the old one is dropped.
 */
#include "cadentities/VelderSymbol.h"

#include <new>
#include <unordered_set>

#include "SymbolTexts.h"
#include "cadentities/VelderSymCall.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderText.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "display/CLineType.h"
#include "sornex/XMLio.h"

using namespace velder;

namespace {

using EntityList = CTypedPtrList<CObList, CVelderData*>;
using Visited = std::unordered_set<const CVelderSymbol*>;

// True when an insert in entities, or in a definition they reach, is one
// of target. Each definition is walked once, so a damaged chain ends too.
bool ListUses(const EntityList& entities, const CVelderSymbol* target, Visited& visited) {
  for (CVelderData* e : entities) {
    const auto* insert = dynamic_cast<const CVelderSymCall*>(e);
    const CVelderSymbol* nested = insert ? insert->GetSymbol() : nullptr;
    if (!nested) continue;
    // The comparison comes before the visited test, so a target that is already in the set, as
    // when Uses is asked about its own symbol, is still found.
    if (nested == target) return true;
    if (visited.insert(nested).second && ListUses(nested->GetEntities(), target, visited)) return true;
  }
  return false;
}

// Takes the head off before deleting it, so the list never holds a dead pointer. The list ends
// empty and can be filled again.
template <class T>
void DeleteAll(CTypedPtrList<CObList, T*>& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

template <class T>
T* FindByName(const CTypedPtrList<CObList, T*>& list, const CString& name) {
  // Names are compared without regard to case, so "WALLS" finds "Walls". With duplicates the first
  // in the list wins.
  for (T* item : list)
    if (item->GetName().CompareNoCase(name) == 0) return item;
  return nullptr;
}

template <class T>
BOOL Append(CTypedPtrList<CObList, T*>& list, T* item) {
  // Turns both kinds of out-of-memory exception into FALSE. The list owns the item only on TRUE;
  // after FALSE the caller still has to delete it.
  try {
    list.AddTail(item);
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  } catch (const CMemoryException&) {
    return FALSE;
  }
}

// The own object of that name, else a copy appended; null when memory runs
// out.
template <class T>
T* MapByName(CTypedPtrList<CObList, T*>& list, const T* item) {
  if (!item) return nullptr;
  // An own object wins by name alone: if the incoming "Walls" has another colour, the entity takes
  // on the colour of the "Walls" already here.
  if (T* own = FindByName(list, item->GetName())) return own;
  T* copy = new (std::nothrow) T(*item);
  if (!copy) return nullptr;
  if (Append(list, copy)) return copy;
  delete copy;
  return nullptr;
}

// The entity list of a record: the count, then each entity as an owned
// object.
void WriteEntities(CArchive& ar, const EntityList& entities) {
  ar.WriteCount(static_cast<DWORD>(entities.GetCount()));
  for (CVelderData* e : entities) ar.WriteObject(e);
}

void ReadEntities(CArchive& ar, EntityList& entities) {
  const DWORD count = ar.ReadCount(2);
  for (DWORD i = 0; i < count; ++i) {
    CObject* object = ar.ReadOwnedObject(nullptr);
    // The cast gives null for a null object as well as for one of another class, so both end in
    // badClass. Entities appended before the throw stay in the list for the caller to delete.
    auto* entity = dynamic_cast<CVelderData*>(object);
    if (!entity) {
      delete object;
      AfxThrowArchiveException(CArchiveException::badClass);
    }
    entities.AddTail(entity);
  }
}

}  // namespace

IMPLEMENT_SERIAL(CVelderSymbol, CObject, 0)

CVelderSymbol::CVelderSymbol() = default;

// A null name becomes an empty string.
CVelderSymbol::CVelderSymbol(const char* name, const C3dPoint& basePoint, double referenceScale)
    : m_ptBase(basePoint), m_dReferenceScale(referenceScale), m_strName(name ? name : "") {}

// The three style lists are not copied from other. AddEntity rebuilds them from what the copied
// entities refer to, so a layer no entity names does not come across. A copy that AddEntity
// refuses is still owned here and is deleted.
CVelderSymbol::CVelderSymbol(const CVelderSymbol& other)
    : CObject(),
      m_ptBase(other.m_ptBase),
      m_dReferenceScale(other.m_dReferenceScale),
      m_nInsertCount(other.m_nInsertCount),
      m_strName(other.m_strName),
      m_nInUseMark(other.m_nInUseMark) {
  for (CVelderData* e : other.m_Entities) {
    CVelderData* copy = e->CreateCopy();
    if (!copy) break;
    if (!AddEntity(copy)) {
      delete copy;
      break;
    }
  }
}

CVelderSymbol::~CVelderSymbol() { Clear(); }

// Entities go first because they point into the other three lists. Base point and reference scale
// keep their values; Serialize assigns them itself afterwards.
void CVelderSymbol::Clear() {
  DeleteAll(m_Entities);
  DeleteAll(m_TextStyles);
  DeleteAll(m_Layers);
  DeleteAll(m_LineTypes);
  m_strName.Empty();
  m_nInsertCount = 0;
  m_nInUseMark = 0;
}

// Storing and loading must keep the same order: version, scale, insert count, name, layers, text
// styles, line types, base point, entities. The in-use mark is not stored.
void CVelderSymbol::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kSymbolVersion << m_dReferenceScale << m_nInsertCount << m_strName;
    m_Layers.Serialize(ar);
    m_TextStyles.Serialize(ar);
    m_LineTypes.Serialize(ar);
    m_ptBase.Serialize(ar);
    WriteEntities(ar, m_Entities);
    return;
  }
  RegisterSymbolTexts();
  int32_t version = 0;
  ar >> version;
  // Both bounds are accepted versions. The throw comes before any member has changed.
  if (version < kOldestSymbolVersion || version > kSymbolVersion) {
    ErrorMessage(version < kOldestSymbolVersion ? kIdsSymbolTooOld : kIdsSymbolTooNew);
    AfxThrowUserException();
  }
  double referenceScale = 1.0;
  int32_t insertCount = 0;
  CString name;
  try {
    ar >> referenceScale >> insertCount >> name;
  } catch (const CArchiveException&) {
    ErrorMessage(kIdsSymbolReadFault);
  } catch (const CException&) {
    ErrorMessage(kIdsSymbolArchiveFault);
  }
  // Everything is read into locals, so an exception part way through the record leaves this symbol
  // as it was.
  CTypedPtrList<CObList, CVelderLayer*> layers;
  CTypedPtrList<CObList, CTextStyle*> styles;
  CTypedPtrList<CObList, CLineType*> lineTypes;
  EntityList entities;
  C3dPoint base;
  try {
    layers.Serialize(ar);
    styles.Serialize(ar);
    lineTypes.Serialize(ar);
    base.Serialize(ar);
    ReadEntities(ar, entities);
    // A definition that inserts itself would be drawn, measured and
    // exported without end.
    Visited visited;
    if (ListUses(entities, this, visited)) AfxThrowArchiveException(CArchiveException::badIndex);
  } catch (...) {
    // The lists do not delete what they point to, so the objects read so far are freed here before
    // the exception goes on.
    DeleteAll(entities);
    DeleteAll(styles);
    DeleteAll(layers);
    DeleteAll(lineTypes);
    throw;
  }
  // Nothing is dropped until the whole record has been read and checked. Clear also empties the
  // name and zeroes the insert count, so the assignments have to follow it. The in-use mark stays
  // 0 after loading.
  Clear();
  m_dReferenceScale = referenceScale;
  m_nInsertCount = insertCount;
  m_strName = name;
  m_ptBase = base;
  // AddTail with a list appends its pointers, which hands the objects over to the members. The
  // local lists then go out of scope without deleting them.
  m_Layers.AddTail(&layers);
  m_TextStyles.AddTail(&styles);
  m_LineTypes.AddTail(&lineTypes);
  m_Entities.AddTail(&entities);
}

// ---- Membership -------------------------------------------------------------------

bool CVelderSymbol::Uses(const CVelderSymbol* target) const {
  // Starting with this symbol in the set keeps a chain that leads back here from walking its
  // entities again.
  Visited visited{this};
  return ListUses(m_Entities, target, visited);
}

// Deletes the direct inserts of target and returns how many there were. Inserts deeper down,
// inside nested definitions, stay. A null target matches inserts that have no symbol.
int CVelderSymbol::RemoveInsertsOf(const CVelderSymbol* target) {
  int removed = 0;
  for (POSITION pos = m_Entities.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the entry's own position is kept for RemoveAt and pos stays valid
    // after the removal.
    const POSITION at = pos;
    CVelderData* entity = m_Entities.GetNext(pos);
    const auto* insert = dynamic_cast<const CVelderSymCall*>(entity);
    if (!insert || insert->GetSymbol() != target) continue;
    m_Entities.RemoveAt(at);
    delete entity;
    ++removed;
  }
  return removed;
}

// Takes ownership of the entity on TRUE; on FALSE it stays with the caller.
BOOL CVelderSymbol::AddEntity(CVelderData* entity) {
  if (!entity) return FALSE;
  if (const auto* insert = dynamic_cast<const CVelderSymCall*>(entity)) {
    const CVelderSymbol* nested = insert->GetSymbol();
    // Refuses direct and indirect loops. If A already inserts B, adding an insert of A to B finds
    // that A uses B and returns FALSE.
    if (nested && (nested == this || nested->Uses(this))) return FALSE;
  }
  double width = 0.0;
  CLineType* lineType = nullptr;
  CVelderLayer* layer = nullptr;
  int colour = -1;
  entity->GetAttributes(width, lineType, layer, colour);
  if (lineType) lineType = MapLineType(lineType);
  if (layer) layer = MapLayer(layer);
  // Width and colour go back unchanged; only the two pointers may now lead to this symbol's own
  // objects.
  entity->SetAttributes(width, lineType, layer, colour);
  const int type = entity->Identify();
  // The text style is not among the attributes handled above, so texts and notes have it mapped
  // separately.
  if (type == kTypeText || type == kTypeNote) {
    auto* text = dynamic_cast<CVelderText*>(entity);
    if (text && text->GetStyle()) text->SetStyleEx(MapTextStyle(text->GetStyle()), 0);
  }
  return Append(m_Entities, entity);
}

CLineType* CVelderSymbol::MapLineType(const CLineType* lineType) { return MapByName(m_LineTypes, lineType); }
CVelderLayer* CVelderSymbol::MapLayer(const CVelderLayer* layer) { return MapByName(m_Layers, layer); }
CTextStyle* CVelderSymbol::MapTextStyle(const CTextStyle* style) { return MapByName(m_TextStyles, style); }
// The three Add methods append without looking for the name, unlike the Map methods above, so a
// second object of the same name can enter the list.
BOOL CVelderSymbol::AddLineType(CLineType* lineType) { return Append(m_LineTypes, lineType); }
BOOL CVelderSymbol::AddLayer(CVelderLayer* layer) { return Append(m_Layers, layer); }
BOOL CVelderSymbol::AddTextStyle(CTextStyle* style) { return Append(m_TextStyles, style); }

void CVelderSymbol::MarkUsed() {
  m_nInUseMark = 1;
  for (CVelderData* e : m_Entities)
    if (auto* insert = dynamic_cast<CVelderSymCall*>(e)) insert->MarkUsed();
}

// ---- Geometry and drawing ---------------------------------------------------------

C3dRect CVelderSymbol::GetExtent() const {
  C3dRect extent;
  // The first box is assigned rather than added, so the default rectangle takes no part in the
  // union. Without entities that default is returned.
  bool first = true;
  for (CVelderData* e : m_Entities) {
    if (first) extent = e->GetExtent();
    else extent += e->GetExtent();
    first = false;
  }
  return extent;
}

C3dRect CVelderSymbol::BoxSpan() const {
  C3dRect box;
  bool first = true;
  for (CVelderData* e : m_Entities) {
    if (first) box = e->BoxSpan();
    else box += e->BoxSpan();
    first = false;
  }
  return box;
}

void CVelderSymbol::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour,
                         int drawAttributes) const {
  if (!view) return;
  for (CVelderData* e : m_Entities) {
    if (!drawAttributes && dynamic_cast<const CVelderAttribute*>(e)) continue;
    e->Draw(view, transform, mode, printing, colour);
  }
}

void CVelderSymbol::DrawMarkers(C3dView* view, const CAffine* transform, COLORREF colour, int value) {
  for (CVelderData* e : m_Entities) {
    if (auto* point = dynamic_cast<CVelderPoint*>(e)) point->DrawMarker(view, transform, colour, value);
    else if (auto* insert = dynamic_cast<CVelderSymCall*>(e)) insert->DrawMarkers(view, transform, colour, value);
  }
}

void CVelderSymbol::SetLayerAll(CVelderLayer* layer, int keepColour) {
  for (CVelderData* e : m_Entities) {
    CVelderLayer* old = e->GetLayer();
    if (old == layer) continue;
    // Colour -1 stands for the layer's colour. With keepColour the old layer's colour is written
    // into the entity, so it looks the same on the new layer; an entity with a colour of its own
    // keeps it either way.
    if (keepColour && e->GetColour() == -1 && old) e->SetColour(static_cast<int>(old->GetColour()));
    e->SetLayer(layer);
  }
}

// ---- Interchange forms ----------------------------------------------------------------

void CVelderSymbol::ExportNestedDXFBlocks(CDXFio* dxf) const {
  for (CVelderData* e : m_Entities) {
    const auto* insert = dynamic_cast<const CVelderSymCall*>(e);
    if (insert && insert->IsLive() && insert->GetSymbol()) insert->GetSymbol()->ExportDXFBlock(dxf);
  }
}

void CVelderSymbol::ExportDXFBlock(CDXFio* dxf) const {
  // A symbol already mapped has its block written, so one inserted twice still gives a single
  // BLOCK.
  if (!dxf || dxf->IsBlockMapped(this)) return;
  // Nested blocks are written first, so a definition precedes the blocks that insert it. This
  // symbol is mapped only afterwards, so the recursion ends because definitions cannot contain
  // themselves, not because of the test above.
  ExportNestedDXFBlocks(dxf);
  dxf->MapSymbol(const_cast<CVelderSymbol*>(this), m_strName);
  dxf->WriteGroupString(0, "BLOCK");
  dxf->WriteGroupString(2, dxf->GetBlockName(this));
  dxf->WriteGroupInt(70, 2);
  // Groups 10, 20 and 30 carry the base point in file units: with m_dScale 1000, an x of 2.5 is
  // written as 2500.
  dxf->WriteGroupDouble(10, m_ptBase.x * dxf->m_dScale);
  dxf->WriteGroupDouble(20, m_ptBase.y * dxf->m_dScale);
  dxf->WriteGroupDouble(30, m_ptBase.z * dxf->m_dScale);
  for (CVelderData* e : m_Entities)
    if (e->IsLive()) e->ExportDXF(dxf);
  dxf->WriteGroupString(0, "ENDBLK");
}

// Lets the live entities write the blocks they need, without writing a block for this symbol
// itself.
void CVelderSymbol::ExportEntityBlocks(CDXFio* dxf) const {
  if (!dxf) return;
  for (CVelderData* e : m_Entities)
    if (e->IsLive()) e->ExportDXFBlock(dxf);
}

void CVelderSymbol::ExportDXFBlockRecord(CDXFio* dxf) const {
  if (!dxf) return;
  dxf->MapSymbol(const_cast<CVelderSymbol*>(this), m_strName);
  dxf->WriteGroupString(0, "BLOCK_RECORD");
  dxf->WriteGroupString(2, dxf->GetBlockName(this));
}

void CVelderSymbol::ExportXML(XML* doc, XMLElement* parent) const {
  XMLElement* block = XMLio::NewElement(doc, parent, "Block", nullptr);
  if (!block) return;
  for (CVelderData* e : m_Entities) e->ExportXML(doc, block, C3dPoint(), 1);
}

void CVelderSymbol::ExportAscii(CStdioFile& file, int indent) const {
  // A negative indent counts as 0 for this line, but is passed on to the entities as given.
  CString line(' ', indent > 0 ? indent : 0);
  line += "\nSymbol : \"";
  line += m_strName;
  line += "\" \n";
  file.WriteString(line);
  for (CVelderData* e : m_Entities) e->ExportAscii(file, indent);
}
