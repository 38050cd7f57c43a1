// CVelderSymbol: a symbol definition (a DXF block) -- a named group of
// entities with a base point, drawn by inserts (CVelderSymCall) at a
// position with an angle, a scale and a mirror. It is not an entity: the
// drawing keeps its definitions in a list of their own and owns them.
//
// A definition owns its entities and its own copies of the layers, line
// types and text styles they use, so that it can be written alone into a
// symbol file and merged into another drawing without touching that
// drawing's resources. It may hold inserts of other definitions (nested
// symbols), but never, directly or through nested inserts, one of itself:
// AddEntity refuses such an insert and reading one fails.
//
// Archive record: version 12 (int32), reference scale (double), insert
// count (int32), name, the layer, text-style and line-type lists (object
// lists), the base point's C3dPoint record, the entity list. Versions 10 to
// 12 are read alike.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class CAffine;
class CDumpContext;
class CDXFio;
class CLineType;
class CStdioFile;
class CTextStyle;
class CVelderData;
class CVelderLayer;
class C3dView;
class XML;
struct XMLElement;

namespace velder {

// String ids of the symbol records.
enum SymbolString : UINT {
  kIdsSymbolTooOld = 34310,     // version below 10
  kIdsSymbolTooNew = 34311,     // version above 12
  kIdsSymbolReadFault = 34478,  // archive fault in scale, count or name
  kIdsSymbolArchiveFault = 34479,
};

inline constexpr int32_t kSymbolVersion = 12;
inline constexpr int32_t kOldestSymbolVersion = 10;

}  // namespace velder

class CVelderSymbol : public CObject {
  DECLARE_SERIAL(CVelderSymbol)

 public:
  // Empty, for reading from an archive.
  CVelderSymbol();
  // Lists empty, insert count and in-use mark 0. The program passes 1.0
  // as reference scale but for the definitions of an older drawing.
  CVelderSymbol(const char* name, const C3dPoint& basePoint, double referenceScale);
  // Base point, reference scale, insert count, name and mark, then a copy of
  // each entity added through AddEntity, so that the copy makes its own
  // layers, line types and styles and shares nothing with the source. When
  // memory runs out the copying stops and the part copied remains.
  CVelderSymbol(const CVelderSymbol& other);
  CVelderSymbol& operator=(const CVelderSymbol&) = delete;
  ~CVelderSymbol() override;

  // A version outside 10-12 shows 34310 or 34311 and throws the user
  // exception, having read nothing further. Reading keeps the definition as
  // it was until the whole record has been read; a record whose entities
  // insert the definition itself (directly or nested) fails with an archive
  // exception.
  void Serialize(CArchive& ar) override;
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext& /*dc*/) const {}

  // Draws the entities in list order through the transform (may be null);
  // attribute definitions only with drawAttributes set.
  virtual void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour,
                    int drawAttributes) const;
  // "Symbol : "name"" and the entities' listing lines.
  virtual void ExportAscii(CStdioFile& file, int indent) const;
  // The blocks of the definitions that live inserts among the entities use.
  virtual void ExportNestedDXFBlocks(CDXFio* dxf) const;
  // The block of the definition, once per writer, after its nested blocks.
  virtual void ExportDXFBlock(CDXFio* dxf) const;
  // A "Block" element under parent holding the entities' elements.
  virtual void ExportXML(XML* doc, XMLElement* parent) const;
  virtual void ExportDXFBlockRecord(CDXFio* dxf) const;
  // The anonymous blocks of the notes, dimensions and hatches inside.
  virtual void ExportEntityBlocks(CDXFio* dxf) const;
  // Every entity not on layer moves onto it; with keepColour an entity of
  // colour -1 first takes its old layer's colour.
  virtual void SetLayerAll(CVelderLayer* layer, int keepColour);
  // The markers of points (their DrawMarker) and of inserts inside.
  virtual void DrawMarkers(C3dView* view, const CAffine* transform, COLORREF colour, int value);

  // Deletes entities, text styles, layers and line types (in that order),
  // empties the name and clears insert count and mark.
  void Clear();

  // Points the entity's layer, line type and (for texts and notes) style at
  // the definition's own copies, then appends it; the definition owns it.
  // FALSE when memory runs out, and for an insert whose definition is this
  // one or holds an insert of it: the caller keeps the entity.
  BOOL AddEntity(CVelderData* entity);
  // The own object of the same name (without regard to case), else a copy
  // appended; null when memory runs out.
  CLineType* MapLineType(const CLineType* lineType);
  CVelderLayer* MapLayer(const CVelderLayer* layer);
  CTextStyle* MapTextStyle(const CTextStyle* style);
  BOOL AddLineType(CLineType* lineType);
  BOOL AddLayer(CVelderLayer* layer);
  BOOL AddTextStyle(CTextStyle* style);

  CString GetName() const { return m_strName; }
  BOOL IsEmpty() const { return m_Entities.IsEmpty(); }
  C3dPoint GetBasePoint() const { return m_ptBase; }
  double GetReferenceScale() const { return m_dReferenceScale; }
  int GetInsertCount() const { return m_nInsertCount; }
  // Inserts made by the placing constructors count themselves here.
  void CountInsert() { ++m_nInsertCount; }
  int GetInUseMark() const { return m_nInUseMark; }
  void SetInUseMark(int mark) { m_nInUseMark = mark; }
  // Marks this definition and, through its inserts, the nested ones.
  void MarkUsed();
  // True when an insert among the entities, or inside a nested definition,
  // is one of target.
  bool Uses(const CVelderSymbol* target) const;
  // Takes the inserts of target out of the entities and deletes them; the
  // number removed.
  int RemoveInsertsOf(const CVelderSymbol* target);

  // Unions of the entities' extents and boxes, live or not, in symbol
  // co-ordinates; an empty rectangle for an empty definition.
  C3dRect GetExtent() const;
  C3dRect BoxSpan() const;

  const CTypedPtrList<CObList, CVelderData*>& GetEntities() const { return m_Entities; }
  const CTypedPtrList<CObList, CVelderLayer*>& GetLayers() const { return m_Layers; }
  const CTypedPtrList<CObList, CLineType*>& GetLineTypes() const { return m_LineTypes; }
  const CTypedPtrList<CObList, CTextStyle*>& GetTextStyles() const { return m_TextStyles; }

 private:
  C3dPoint m_ptBase;
  double m_dReferenceScale = 1.0;
  int32_t m_nInsertCount = 0;
  CString m_strName;
  int m_nInUseMark = 0;  // not stored
  CTypedPtrList<CObList, CLineType*> m_LineTypes;
  CTypedPtrList<CObList, CVelderData*> m_Entities;
  CTypedPtrList<CObList, CVelderLayer*> m_Layers;
  CTypedPtrList<CObList, CTextStyle*> m_TextStyles;
};
