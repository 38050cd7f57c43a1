// The drawing's line types, layers, text styles and viewports: adding,
// finding by name (without regard to case, except when a text style is
// added), merging, the current resource of each kind and the in-use marks.
#include "caddocument/VelderDoc.h"

#include <cmath>
#include <memory>
#include <vector>

#include "DocumentTexts.h"
#include "cadentities/VelderSymbol.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderSettings.h"
#include "cadmodel/Viewport.h"
#include "core/OutOfMemory.h"
#include "display/CLineType.h"

using namespace velder;

namespace {

constexpr int kSettingLineType = 0;
constexpr int kSettingTextAlign = 8;
constexpr int kSettingHatchLineType = 12;
constexpr int kValueLineWidth = 0;
constexpr int kValueCopyWidth = 38;
// The layer kind whose own width goes into the copy width.
constexpr int kKindCopies = 1190;
constexpr int kKindFirstLayer = 1072;
constexpr int kKindNcLayer = 1075;
constexpr COLORREF kNcLayerColour = 0x0000FF;

// These three bits share setting 8 with the rest of the alignment word; together they form the
// mask 0x70, which SetCurrentTextStyle clears before it sets the new style's bits.
constexpr unsigned int kTextBold = 0x10;
constexpr unsigned int kTextItalic = 0x20;
constexpr unsigned int kTextUnderline = 0x40;

// Only the first count entries of pattern are used. A positive entry is a dash length and a
// negative one a gap.
struct DefaultLineType {
  const char* name;
  const char* description;
  int count;
  double pattern[6];
};

// Order matters, because settings refer to line types by position in the list. SOLID comes first,
// so a setting of 0 selects it in a list built from this table.
constexpr DefaultLineType kDefaultLineTypes[] = {
    {"SOLID", "Continuous Line", 1, {10.0}},
    {"DASH", "Wide Dashed Line", 2, {5.0, -2.0}},
    {"DOT", "Dotted Line", 4, {1.0, -2.0, 1.0, -2.0}},
    {"DASHDOT", "Dash-Dot Line", 4, {5.0, -2.0, 1.0, -2.0}},
    {"DASHDOTDOT", "Dash-Dot-Dot Line", 6, {5.0, -2.0, 1.0, -2.0, 1.0, -2.0}},
};

// A null b matches nothing, so the finders built on this accept a null name and report no match.
bool SameName(const CString& a, const char* b) { return b && a.CompareNoCase(b) == 0; }

// Deletes every object of a list and empties it.
template <class List>
void DeleteAll(List& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// Appends to out every resource of the list whose in-use mark is set.
template <class List>
int CollectMarked(const List& list, CObList& out) {
  int count = 0;
  for (auto* resource : list)
    if (resource->IsInUse()) {
      out.AddTail(resource);
      ++count;
    }
  return count;
}

}  // namespace

// ---- Line types

BOOL CVelderDoc::AddLineType(CLineType* lineType, BOOL atHead) {
  // The list holds the caller's pointer and DeleteAllLineTypes deletes it later. On FALSE nothing
  // was added and the caller still owns the object.
  if (!CatchOutOfMemory([&] { atHead ? m_LineTypes.AddHead(lineType) : m_LineTypes.AddTail(lineType); })) {
    ShowOutOfMemoryMessage();
    return FALSE;
  }
  SetModifiedFlag();
  return TRUE;
}

CLineType* CVelderDoc::GetLineType(int index) const {
  // An index outside the list yields the last type: with the five defaults, index 9 gives
  // DASHDOTDOT. Only an empty list gives null, and this test keeps GetTail from being called on
  // one.
  if (m_LineTypes.IsEmpty()) return nullptr;
  POSITION pos = m_LineTypes.FindIndex(index);
  return pos ? m_LineTypes.GetAt(pos) : m_LineTypes.GetTail();
}

// Returns 0 both for the first type and for one that is not listed, so the result cannot serve as
// a membership test.
int CVelderDoc::GetLineTypeIndex(const CLineType* lineType) const {
  int index = 0;
  for (CLineType* t : m_LineTypes) {
    if (t == lineType) return index;
    ++index;
  }
  return 0;
}

int CVelderDoc::FindLineTypeIndex(const char* name) const {
  int index = 0;
  for (CLineType* t : m_LineTypes) {
    if (SameName(t->GetName(), name)) return index;
    ++index;
  }
  return 0;
}

// Not const, because an empty list is filled with the defaults first and the result is remembered
// in m_pLineType.
CLineType* CVelderDoc::GetCurrentLineType() {
  if (m_LineTypes.IsEmpty()) CreateDefaultLineTypes();
  m_pLineType = GetLineType(static_cast<int>(GetSetting(kSettingLineType)));
  return m_pLineType;
}

CLineType* CVelderDoc::GetHatchLineType() {
  if (m_LineTypes.IsEmpty()) CreateDefaultLineTypes();
  return GetLineType(static_cast<int>(GetSetting(kSettingHatchLineType)));
}

// Returns a type owned by this document: the current one for null, an existing one of the same
// name even if its pattern differs, or else a new copy.
CLineType* CVelderDoc::MergeLineType(const CLineType* lineType) {
  if (!lineType) return GetCurrentLineType();
  for (CLineType* t : m_LineTypes)
    if (SameName(t->GetName(), lineType->GetName())) return t;
  std::unique_ptr<CLineType> copy;
  if (!CatchOutOfMemory([&] {
        copy = std::make_unique<CLineType>();
        copy->SetName(lineType->GetName());
        copy->SetPatternName(lineType->GetPatternName());
        std::vector<double> lengths;
        // GetPosition gives running end positions whose sign marks a gap, while SetPattern takes
        // single lengths. Positions 5, -7 become 5 - 0 = 5 and 7 - 5 = 2, negated to -2, which is
        // the DASH pattern again.
        double last = 0.0;
        for (int i = 0; i < lineType->GetCount(); ++i) {
          const double end = lineType->GetPosition(i);
          const double length = std::abs(end) - last;
          lengths.push_back(end < 0.0 ? -length : length);
          last = std::abs(end);
        }
        copy->SetPattern(static_cast<int>(lengths.size()), lengths.data());
        // The append is the last step that can fail, and copy keeps ownership until release()
        // below. A failure therefore frees the copy without leaving its address in the list.
        m_LineTypes.AddTail(copy.get());
      })) {
    ShowOutOfMemoryMessage();
    return GetCurrentLineType();
  }
  SetModifiedFlag();
  return copy.release();
}

void CVelderDoc::CreateDefaultLineTypes() {
  if (!m_LineTypes.IsEmpty()) return;
  for (const DefaultLineType& d : kDefaultLineTypes) {
    auto lineType = std::make_unique<CLineType>();
    lineType->SetName(d.name);
    lineType->SetPatternName(d.description);
    lineType->SetPattern(d.count, d.pattern);
    // The type is released only once it is listed, so an exception from AddTail still frees it.
    m_LineTypes.AddTail(lineType.get());
    lineType.release();
  }
  SetModifiedFlag(FALSE);
}

void CVelderDoc::DeleteAllLineTypes() {
  DeleteAll(m_LineTypes);
  m_pLineType = nullptr;
}

// ---- Layers

POSITION CVelderDoc::AddLayer(CVelderLayer* layer) {
  POSITION pos = nullptr;
  // A null result means the layer was not taken and still belongs to the caller;
  // CreateDefaultLayers relies on this to free it.
  if (!CatchOutOfMemory([&] { pos = m_Layers.AddTail(layer); })) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  SetModifiedFlag();
  return pos;
}

CVelderLayer* CVelderDoc::FindLayer(const char* name) const {
  for (CVelderLayer* l : m_Layers)
    if (SameName(l->GetName(), name)) return l;
  return nullptr;
}

// Falls back to the current layer for an unknown name, so the result is null only when there is no
// current layer either. FindLayer is the one to use when a miss must be noticed.
CVelderLayer* CVelderDoc::GetLayerByName(const char* name) const {
  CVelderLayer* layer = FindLayer(name);
  return layer ? layer : m_pLayer;
}

// Copies only the attributes the layer is flagged to impose; a layer without its own width or line
// type leaves the earlier setting in force. The caller picks the value id that receives the width.
void CVelderDoc::StoreLayerAttributes(const CVelderLayer* layer, int widthValue) {
  if (layer->IsUseWidth()) SetValue(widthValue, layer->GetWidth());
  if (layer->IsUseLineType()) SetSetting(kSettingLineType, static_cast<unsigned int>(layer->GetLineType()));
}

// Null is allowed: it clears the current layer and leaves the width and line type settings as they
// are.
void CVelderDoc::SetCurrentLayer(CVelderLayer* layer) {
  m_pLayer = layer;
  if (layer) StoreLayerAttributes(layer, kValueLineWidth);
  ShowCurrentLayerName();
}

void CVelderDoc::SetCurrentLayerByName(const char* name) {
  if (CVelderLayer* layer = FindLayer(name)) SetCurrentLayer(layer);
}

BOOL CVelderDoc::SelectLayerForKind(int kind) {
  // With automatic layers off there is nothing to switch, and that counts as success.
  if (!m_bAutoLayers) return TRUE;
  for (CVelderLayer* layer : m_Layers) {
    // The first layer of the kind in list order wins. Without a match the current layer stays and
    // the result is FALSE.
    if (layer->GetKind() != kind) continue;
    SetCurrentLayer(layer);
    StoreLayerAttributes(layer, kind == kKindCopies ? kValueCopyWidth : kValueLineWidth);
    ShowCurrentLayerName();
    return TRUE;
  }
  return FALSE;
}

CVelderLayer* CVelderDoc::MergeLayer(const CVelderLayer* layer) {
  if (!layer) return m_pLayer;
  // A layer of the same name is taken as it is; its colour, width and line type are not brought
  // into line with the source.
  if (CVelderLayer* found = FindLayer(layer->GetName())) return found;
  std::unique_ptr<CVelderLayer> copy;
  if (!CatchOutOfMemory([&] {
        copy = std::make_unique<CVelderLayer>(*layer);
        m_Layers.AddTail(copy.get());
      })) {
    ShowOutOfMemoryMessage();
    return m_pLayer;
  }
  SetModifiedFlag();
  return copy.release();
}

// Does nothing when go is zero or there are fewer than two layers. The head layer is the survivor,
// so list order decides which one is kept.
void CVelderDoc::MergeLayersIntoFirst(int go, int keepColours) {
  if (!go || m_Layers.GetCount() < 2) return;
  CVelderLayer* first = m_Layers.GetHead();
  for (CVelderData* e : m_Entities) {
    CVelderLayer* old = e->GetLayer();
    if (old == first) continue;
    // An entity of colour -1 has none of its own, so the old layer's colour is written into it.
    // This has to happen before SetLayer, while the old layer is still known.
    if (keepColours && e->GetColour() == -1 && old) e->SetColour(static_cast<int>(old->GetColour()));
    e->SetLayer(first);
  }
  for (CVelderSymbol* symbol : m_Symbols) symbol->SetLayerAll(first, keepColours);
  // Layers are deleted only after the entities and symbols have moved to the first one. The
  // current layer and the viewports are redirected inside the loop, just before the layer they
  // name goes.
  while (m_Layers.GetCount() > 1) {
    CVelderLayer* layer = m_Layers.RemoveTail();
    if (m_pLayer == layer) m_pLayer = first;
    for (CViewport* v : m_Viewports)
      if (v->GetLayer() == layer) v->SetLayer(first);
    delete layer;
  }
  SetModifiedFlag();
}

void CVelderDoc::CreateDefaultLayers(int noNcLayer) {
  m_pLayer = nullptr;
  if (m_Layers.IsEmpty()) {
    CString first = LoadVelderString(kIdsLayerName);
    first.Replace("%1", "0");
    auto layer = std::make_unique<CVelderLayer>(first, VelderSettings().GetPenColor(), 1, kKindFirstLayer, 0, 0, 1,
                                                1, 0, 0.0f);
    // If adding fails, the unique_ptr frees the layer and the document is left without a current
    // layer.
    if (!AddLayer(layer.get())) return;
    layer.release();
    if (!noNcLayer) {
      auto nc = std::make_unique<CVelderLayer>(LoadVelderString(kIdsNcContours), kNcLayerColour, 1, kKindNcLayer, 1,
                                               0, 1, 1, 0, 0.5f);
      if (AddLayer(nc.get())) nc.release();
    }
  }
  // Also reached when layers already existed; then nothing is created and the head layer simply
  // becomes current.
  SetCurrentLayer(m_Layers.GetHead());
}

void CVelderDoc::DeleteAllLayers() {
  // Viewports must let go of the layers before these are deleted. A viewport whose layer is not in
  // this list keeps it.
  for (CViewport* v : m_Viewports)
    if (v->GetLayer() && m_Layers.Find(v->GetLayer())) v->SetLayer(nullptr);
  DeleteAll(m_Layers);
  m_pLayer = nullptr;
}

void CVelderDoc::ShowCurrentLayerName() {
  // The status bar belongs to the program's window; nothing to show here.
}

// ---- Text styles

CTextStyle* CVelderDoc::FindTextStyle(const char* name) const {
  for (CTextStyle* s : m_TextStyles)
    if (SameName(s->GetName(), name)) return s;
  return nullptr;
}

POSITION CVelderDoc::AddTextStyle(CTextStyle* style) {
  // Unlike the finders, this comparison is case-sensitive. For a name already listed, the existing
  // position is returned and the passed style is not taken, so a non-null result alone does not
  // mean that ownership has passed.
  for (POSITION pos = m_TextStyles.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (m_TextStyles.GetNext(pos)->GetName() == style->GetName()) return at;
  }
  POSITION pos = nullptr;
  if (!CatchOutOfMemory([&] { pos = m_TextStyles.AddTail(style); })) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  SetModifiedFlag();
  return pos;
}

void CVelderDoc::SetCurrentTextStyle(CTextStyle* style) {
  // Only a style from this document's list can become current, since DeleteAllTextStyles manages
  // just those pointers.
  if (!style || !m_TextStyles.Find(style)) return;
  m_pTextStyle = style;
  // The old style's bits go first so that they do not mix with the new ones. A setting of 0x17
  // with a style that is only italic becomes 0x07, then 0x27.
  unsigned int align = GetSetting(kSettingTextAlign) & ~(kTextBold | kTextItalic | kTextUnderline);
  if (style->IsBold()) align |= kTextBold;
  if (style->IsItalic()) align |= kTextItalic;
  if (style->IsUnderline()) align |= kTextUnderline;
  SetSetting(kSettingTextAlign, align);
}

void CVelderDoc::SelectTextStyleByName(const char* name) { SetCurrentTextStyle(FindTextStyle(name)); }

void CVelderDoc::SelectDimensionTextStyle(const char* name) {
  if (CTextStyle* style = FindTextStyle(name)) m_pDimStyle = style;
}

void CVelderDoc::SelectNoteTextStyle(const char* name) {
  if (CTextStyle* style = FindTextStyle(name)) m_pNoteStyle = style;
}

// The result can be null even with styles present, if the pointer for that tool kind has not been
// set.
CTextStyle* CVelderDoc::GetTextStyle(int toolKind) const {
  if (m_TextStyles.IsEmpty()) return nullptr;
  switch (toolKind) {
    case 8:
      return m_pDimStyle;
    case 10:
      return m_pNoteStyle;
    default:
      return m_pTextStyle;
  }
}

CTextStyle* CVelderDoc::MergeTextStyle(const CTextStyle* style) {
  if (!style) return nullptr;
  if (CTextStyle* found = FindTextStyle(style->GetName())) return found;
  std::unique_ptr<CTextStyle> copy;
  if (!CatchOutOfMemory([&] { copy = std::make_unique<CTextStyle>(*style); })) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  // AddTextStyle may answer with the position of an existing style, so the listed pointer is
  // compared with the copy. Only a copy that really entered the list is released; otherwise the
  // unique_ptr deletes it.
  POSITION pos = AddTextStyle(copy.get());
  if (!pos) return nullptr;
  CTextStyle* listed = m_TextStyles.GetAt(pos);
  if (listed == copy.get()) copy.release();
  return listed;
}

void CVelderDoc::DeleteAllTextStyles() {
  DeleteAll(m_TextStyles);
  // All three pointers refer to styles in the deleted list, so they are cleared together.
  m_pTextStyle = m_pDimStyle = m_pNoteStyle = nullptr;
}

// ---- In-use marks

int CVelderDoc::CollectUsedLayers(CObList& list) const { return CollectMarked(m_Layers, list); }

int CVelderDoc::CollectUsedTextStyles(CObList& list) const { return CollectMarked(m_TextStyles, list); }

int CVelderDoc::CollectUsedLineTypes(CObList& list) const { return CollectMarked(m_LineTypes, list); }

// Collecting reads the marks without resetting them, so they must be cleared before a new marking
// pass or earlier marks are counted again.
void CVelderDoc::ClearLayerMarks() {
  for (CVelderLayer* l : m_Layers) l->SetInUse(0);
}

void CVelderDoc::ClearTextStyleMarks() {
  for (CTextStyle* s : m_TextStyles) s->SetInUse(0);
}

void CVelderDoc::ClearLineTypeMarks() {
  for (CLineType* t : m_LineTypes) t->SetInUse(0);
}

// ---- Viewports

void CVelderDoc::AddViewport(CViewport* viewport) {
  if (!viewport) return;
  viewport->m_Grid.CopyFrom(m_Grid);
  viewport->m_nSnapMode = 0;
  // From here the document owns the viewport, and DeleteAllViewports deletes it.
  m_Viewports.AddTail(viewport);
  SetModifiedFlag();
}

void CVelderDoc::DeleteAllViewports() { DeleteAll(m_Viewports); }
