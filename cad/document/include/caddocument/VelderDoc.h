// CVelderDoc: the drawing document of the CAD program, in the form that
// runs without windows. It owns the entity list (drawing order), the line
// types, layers, text styles and viewports, the drawing's settings (ids
// 0-33) and values (ids 0-76), its descriptive texts and dates, units,
// scale, limits and origin, the grid, the user variables and user
// co-ordinate names, and the undo step counters.
//
// Undo keeps no log: every entity carries the step that created it and an
// entity made in place of another carries a link to the one it replaces,
// which stays in the list hidden. Undo and redo only switch shown bits.
//
// Views (and the main window) watch the document through observers: the
// update hints go to every observer's OnDocumentUpdate, the window messages
// (an attribute added, a pending message) to OnDocumentMessage.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cadmodel/Grid.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "core/CObject.h"
#include "core/CString.h"
#include "core/CTime.h"
#include "core/Collections.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"
#include "toolpath/GeoHeader.h"

class C3dView;
class CAffine;
class CCmdUI;
class CDXFio;
class CVelderDoc;
class CXMLVariableEx;
class XML;
struct XMLElement;
class CVelderSymbol;
class CDib;
class CArchive;
class CDialogItems;

namespace velder {

// Update hints the document sends to its views.
enum DocumentHint : int {
  kHintDrawEntity = 2,
  kHintEraseEntity = 3,
  kHintRedrawAll = 5,
  kHintDrawCurrentPoint = 8,
  kHintEraseCurrentPoint = 9,
};

// Window messages of the document.
enum DocumentMessage : UINT {
  kMsgPendingMessage = 30737,  // posted to the main window; wParam the document
  kMsgAttributeAdded = 30753,  // to the main window's descendants; position, attribute
  kMsgToolData = 30749,        // to the main window's descendants: 1, "Tool Data"
  kMsgExportDrawingXml = 30751,  // to the main window: write the drawing as XML
};

// The query/change tool and its "all entity types" command.
inline constexpr int kToolQueryChange = 21;
inline constexpr UINT kCmdQueryAllTypes = 33112;

// String ids of the document.
enum DocumentString : UINT {
  kIdsLayerName = 34049,      // "Warstwa %1"
  kIdsNcContours = 34050,     // "Kontury NC"
  kIdsTextStyleName = 34052,  // "Tekst"
  kIdsNothingToRedo = 34264,
  kIdsNothingToUndo = 34265,
  kIdsImportBitmapNoMemory = 34468,  // "Nie można zaimportować pliku obrazu - za mało pamięci."
};

inline constexpr int kSettingCount = 34;
inline constexpr int kValueCount = 77;
inline constexpr int kToolCount = 35;

}  // namespace velder

class IVelderDocObserver {
 public:
  virtual void OnDocumentUpdate(CVelderDoc* document, int hint, CObject* object) = 0;
  virtual void OnDocumentMessage(CVelderDoc* document, UINT message, uintptr_t wParam, intptr_t lParam) {}

 protected:
  ~IVelderDocObserver() = default;
};

class CVelderDoc : public CObject, public IVelderDocument {
 public:
  CVelderDoc();
  ~CVelderDoc() override;
  CVelderDoc(const CVelderDoc&) = delete;
  CVelderDoc& operator=(const CVelderDoc&) = delete;

  // ---- Life cycle -----------------------------------------------------------
  // Every member back to its default; the lists are neither emptied nor
  // deleted.
  void InitDefaults();
  void ResetValues();
  void ResetSettings();
  // What a drawing needs before it can be drawn on: default line types,
  // layers and text style.
  void CreateNewDrawingContents();
  // Deletes the contents: entities, resources, viewports, variables.
  void DeleteContents();
  // InitDefaults and CreateNewDrawingContents on an emptied document.
  BOOL OnNewDocument();
  // The program and version that the drawing's remarks begin with.
  static const char* GetVersionText();

  // ---- Observers ------------------------------------------------------------
  void AddObserver(IVelderDocObserver* observer);
  void RemoveObserver(IVelderDocObserver* observer);
  void UpdateAllViews(int hint, CObject* object) override;
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) override { m_bModified = modified ? TRUE : FALSE; }

  // ---- Settings and values by id --------------------------------------------
  unsigned int GetSetting(int id) const override;
  void SetSetting(int id, unsigned int value) override;
  double GetValue(int id) const override;
  void SetValue(int id, double value) override;
  BOOL TestNcOption(DWORD mask) const;
  // The id of an automation key, compared without regard to case; -1 for
  // an unknown key.
  static int FindSettingKey(const char* key);
  static int FindValueKey(const char* key);

  // ---- Units, scale and limits ------------------------------------------------
  int GetUnits() const override { return m_nUnits; }
  double GetScale() const override { return m_dScale; }
  void GetExtents(double& xmin, double& ymin, double& xmax, double& ymax);
  void GetBorderedExtents(double& xmin, double& ymin, double& xmax, double& ymax) const;
  C3dPoint ToDisplayCoordinates(const C3dPoint& p) const;
  // Loads the program's unit state from this drawing.
  void ApplyUnits() const;
  C3dPoint GetUserOrigin() const override { return m_ptOrigin; }
  C3dPoint GetDatumPoint() const { return m_ptDatum; }
  C3dPoint GetRepeatPoint() const { return m_ptRepeatBase; }
  void ClearDimensionTexts() override;
  CString GetDimensionText(int which) const override { return which == 2 ? m_strDimText2 : m_strDimText1; }
  void SetDimensionText(int which, const char* text) override {
    (which == 2 ? m_strDimText2 : m_strDimText1) = text;
  }
  int GetFileVersion() const override { return m_nFileVersion; }
  int64_t GetSaveStamp() const override { return m_timeModified.GetTime(); }

  // ---- Line types ---------------------------------------------------------------
  BOOL AddLineType(CLineType* lineType, BOOL atHead);
  CLineType* GetLineType(int index) const override;
  int GetLineTypeIndex(const CLineType* lineType) const override;
  int FindLineTypeIndex(const char* name) const;
  CLineType* GetCurrentLineType() override;
  CLineType* GetHatchLineType();
  CLineType* MergeLineType(const CLineType* lineType) override;
  void CreateDefaultLineTypes();
  void DeleteAllLineTypes();

  // ---- Layers ---------------------------------------------------------------------
  POSITION AddLayer(CVelderLayer* layer);
  CVelderLayer* FindLayer(const char* name) const override;
  CVelderLayer* GetLayerByName(const char* name) const;
  CVelderLayer* GetCurrentLayer() const override { return m_pLayer; }
  CVelderLayer* GetTemporaryLayer() override { return m_pAnimationLayer; }
  void SetCurrentLayer(CVelderLayer* layer);
  void SetCurrentLayerByName(const char* name);
  BOOL SelectLayerForKind(int kind);
  CVelderLayer* MergeLayer(const CVelderLayer* layer) override;
  // Moves every entity onto the first layer and deletes the others; the
  // symbol definitions' own entities move too.
  void MergeLayersIntoFirst(int go, int keepColours);
  void CreateDefaultLayers(int noNcLayer);
  void DeleteAllLayers();

  // ---- Text styles -----------------------------------------------------------------
  CTextStyle* FindTextStyle(const char* name) const override;
  // The position of a style of exactly that name, else the style appended.
  POSITION AddTextStyle(CTextStyle* style);
  void SetCurrentTextStyle(CTextStyle* style);
  void SelectTextStyleByName(const char* name);
  void SelectDimensionTextStyle(const char* name);
  void SelectNoteTextStyle(const char* name);
  CTextStyle* GetTextStyle(int toolKind) const override;
  CTextStyle* MergeTextStyle(const CTextStyle* style) override;
  void DeleteAllTextStyles();

  // ---- Symbol definitions ---------------------------------------------------------
  // Appends the definition, which the drawing then owns; marks modified.
  BOOL AddSymbol(CVelderSymbol* symbol);
  // The chosen definition, else the first (which becomes the chosen one),
  // else null.
  CVelderSymbol* GetCurrentSymbol();
  void SelectSymbolByName(const char* name);
  CVelderSymbol* FindSymbol(const char* name) const;
  // The drawing's definition of that name, else a copy added (the nested
  // definitions merged first and the copy's inserts pointed at the
  // drawing's own); null when memory runs out (reported).
  CVelderSymbol* MergeSymbol(const CVelderSymbol* symbol);
  void DeleteAllSymbols();

  // ---- Bitmaps ----------------------------------------------------------------------
  // Appends the bitmap, which the drawing then owns, and makes it the
  // current one; FALSE when memory runs out (not listed).
  BOOL AddBitmap(CDib* dib);
  // The current bitmap, else the first (which becomes current), else null.
  CDib* GetCurrentBitmap();
  CDib* FindBitmap(const char* name) const;
  // The bitmap loaded from that path, without regard to case.
  CDib* FindBitmapByPath(const char* path) const;
  int GetBitmapCount() const { return static_cast<int>(m_Bitmaps.GetCount()); }
  void DeleteAllBitmaps();
  // Loads a .bmp file into a new bitmap of the drawing. A bitmap that knows
  // its resolution and would come out larger than the drawing's limits has
  // its resolution raised so that it just fits. 0 when the file does not
  // load or memory runs out (told), 1 otherwise.
  int ImportBitmapFile(const char* path);
  // The bitmaps' names in list order into the combo box of the dialog; the
  // current bitmap's is selected.
  void FillBitmapComboBox(CDialogItems& items, int id) const;
  // The drawing file's bitmap list. Storing writes nothing for an empty
  // list or the export copy; with option 0x10000000 the bitmaps no image
  // uses are dropped first. Loading: a file that ends before the list is not
  // an error; a damaged list throws with the drawing's list as it was (the
  // bitmaps read from it given back). A bitmap an image shows that the
  // list lacks joins it. Then the first bitmap is current.
  void SerializeBitmaps(CArchive& ar);
  // Before storing and after loading: an image without a bitmap is removed
  // and deleted; a bitmap that is not usable is let be.
  void CheckImages();

  // ---- In-use marks ------------------------------------------------------------------
  int CollectUsedLayers(CObList& list) const;
  int CollectUsedTextStyles(CObList& list) const;
  int CollectUsedLineTypes(CObList& list) const;
  void ClearLayerMarks();
  void ClearTextStyleMarks();
  void ClearLineTypeMarks();
  int CollectUsedSymbols(CObList& list) const;
  // Also forgets the definition that automation is building.
  void ClearSymbolMarks();

  // ---- Viewports ------------------------------------------------------------------------
  void AddViewport(CViewport* viewport) override;
  void DeleteAllViewports();

  // ---- Entities --------------------------------------------------------------------------
  POSITION AddEntity(CVelderData* entity) override;
  void RemoveEntity(CVelderData* entity) override;
  void DeleteAllEntities();
  CVelderData* GetEntityAt(POSITION position) const;
  // Moves put the entity at the tail (drawn last), at the head, or one
  // shown entity further; they return the new position, null when the
  // entity is not in the list, memory ran out (reported; the entity stays
  // where it was) or, for MoveForward, it cannot go further.
  POSITION MoveToEnd(POSITION position);
  POSITION MoveEntityToEnd(CVelderData* entity);
  POSITION MoveToFront(POSITION position);
  POSITION MoveEntityToFront(CVelderData* entity);
  POSITION MoveForward(POSITION position);
  void SetAllMarked(int flag);
  // Appends the selectable entities whose type is in the mask.
  int CollectEntities(CObList& list, int mask) const;
  // The end point of the last selectable entity, else the local origin.
  C3dPoint GetLastPoint() const;
  void ResetCurrentPoint();
  int CountVisibleEntities() const;
  int CountEntities(int type) const;
  C3dRect GetEntitiesExtent() const;
  void DrawAll(C3dView* view, int mode);
  int GetCurrentColour() const override { return m_nCurrentColour; }
  CVelderAttribute* FindAttribute(const char* tag) const override;

  // ---- Undo steps --------------------------------------------------------------------------
  int EndStep(int stepCode, int repeat) override;
  bool UndoStep();
  bool RedoStep();
  // Mode 0 drops hidden and degenerate entities, mode 1 the template's
  // (read-only) ones; both end the undo history. Returns the number of
  // entities counted as deleted.
  int Compress(int mode);

  // ---- User variables and co-ordinate names ---------------------------------------------------
  BOOL StoreUserVariable(const char* name, double value) override;
  BOOL QueryUserVariable(const char* name, double& value) const override;
  BOOL SetUserCoordinateName(int axis, double value, const char* name);
  BOOL GetUserCoordinateName(int axis, double value, CString& name) const override;
  BOOL GetUserCoordinateLabel(int axis, double value, CString& label) const;
  int GetUserCoordinateCount() const { return static_cast<int>(m_UserCoordinates.size()); }

  // ---- Commands of the drawing ------------------------------------------------------------------
  void StoreToolMode(int tool, int mode);
  // Export commands: enabled only with at least one entity, or one symbol.
  void OnUpdateNeedsEntities(CCmdUI* ui) const;
  void OnUpdateNeedsSymbols(CCmdUI* ui) const;
  // The query/change tool takes every entity type.
  void OnQueryAllTypes();
  // Empties the drawing (entities, symbols, bitmaps, variables) and gives it
  // the contents of a new one; the settings and values stay.
  void ResetDrawing();
  // The first layer becomes current; a drawing without layers gets one.
  void ResetCurrentLayer();
  // Appends the text to the drawing's notes.
  void AddNotes(const char* text);
  // An attribute from "tag|prompt|value" at the point with the flags and
  // value kind, on the current layer in the current style, added to the
  // drawing; null when memory runs out.
  CVelderAttribute* CreateAttributeFromText(const C3dPoint& point, const char* text, int flags, int valueKind);
  // Moves the live entities so that their extent is centred in the limits.
  void OnCentreDrawing();

  // ---- DXF writing (cad/exchange) ----------------------------------------------------------------
  void WriteDxfHeader(CDXFio* dxf);
  void WriteDxfViewport(CDXFio* dxf);
  void WriteDxfLineTypes(CDXFio* dxf);
  void WriteDxfLayers(CDXFio* dxf);
  void WriteDxfStyles(CDXFio* dxf);
  void WriteDxfNestedBlocks(CDXFio* dxf);
  void WriteDxfBlocks(CDXFio* dxf);
  void WriteDxfEntities(CDXFio* dxf);

  // ---- XML geometry files (cad/exchange) ---------------------------------------------------------
  // 1 when the file was saved. Options: 1 interactive, 8 layers and blocks,
  // 0x10 text styles, 0x20 line types, 0x40 extents, 0x200 expanded; exactly
  // 0x1000 writes only the NC kinds. With an entity only that one is written.
  int WriteXmlGeometry(const char* path, int options, const char* io, const CVelderData* entity);
  // The drawing as XML on the main window's request (option 0x1000).
  int ExportDrawingXml(const char* path);
  // The number of "Geometry" children read, 0 when nothing was read. whole
  // 0 takes back the geometry another program returned.
  int ReadXmlGeometry(const char* path, BOOL whole);
  CVelderData* ReadXmlElement(XML* xml, XMLElement* element, BOOL add, CAffine& placement);
  BOOL PrepareXmlDefaults();
  int AskXmlLocalOrigin(const std::vector<CXMLVariableEx>& vars, C3dPoint& point);
  void ReadXmlToolData(const std::vector<CXMLVariableEx>& vars, BOOL add);
  int ReadXmlLineTypes(XML* xml, XMLElement* element);

  // ---- Pending message --------------------------------------------------------------------------
  void PostPendingMessage(UINT id, const char* text) override;
  void ClearPendingMessage();

  // ---- Members ------------------------------------------------------------------------------------
  int m_bExportCopy = 0;
  int m_nPickRequest = -1;
  uint32_t m_nGuard = 0xF7F7F7F7u;
  int m_nPrintFilter = 0;
  int m_nPendingMessage = 0;
  int m_nProgramNumber = 0;
  CString m_strPendingMessage;
  CString m_strTitle;  // the drawing's title as its window shows it
  CTime m_timeCreated;
  CTime m_timeModified;
  CTime m_timeThird;
  CString m_strDescription;
  CString m_strNotes;
  CString m_strAuthor;
  CString m_strCompany;
  CString m_strPartNumber;
  CString m_strTempFile;
  CString m_strDimText1;
  CString m_strDimText2;
  CString m_strNcPost;
  CString m_strNcFolder;
  CString m_strNcExt;
  int m_nUnits = 0;
  double m_dScale = 1.0;
  double m_dBorderX = 0.0;
  double m_dBorderY = 0.0;
  C3dPoint m_ptOrigin;
  C3dPoint m_ptDatum;
  C3dRect m_rcLimits;
  CString m_strPaperName;
  CString m_strTemplate;
  int m_bHasAttributes = 0;
  int m_bFromXml = 0;
  int m_nTool = 1;
  int m_nSavedTool = -1;
  int m_nStage = 0;
  int m_nRepeatPoints = 0;
  int m_bReplaying = 0;
  int m_ToolMode[velder::kToolCount] = {};
  double m_dValue[40] = {};
  double m_dValueEx[37] = {};
  uint32_t m_nSetting[24] = {};
  int m_bCheckTextFont = 0;
  int m_nReserved[16] = {};
  int m_nCurrentColour = -1;
  // The sixteen custom colours every colour dialog of the drawing offers
  // and keeps its changes in; they live as long as the document and are
  // not written to the drawing's file.
  COLORREF m_crCustomColours[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  CLineType* m_pLineType = nullptr;
  CVelderLayer m_AnimationLayer;
  CVelderLayer* m_pLayer = nullptr;
  CVelderLayer* m_pAnimationLayer = &m_AnimationLayer;
  int m_bAutoLayers = 1;
  CTextStyle* m_pTextStyle = nullptr;
  CTextStyle* m_pDimStyle = nullptr;
  CTextStyle* m_pNoteStyle = nullptr;
  C3dPoint m_ptRepeatBase;
  CTypedPtrList<CObList, CLineType*> m_LineTypes;
  CTypedPtrList<CObList, CVelderLayer*> m_Layers;
  CTypedPtrList<CObList, CTextStyle*> m_TextStyles;
  CTypedPtrList<CObList, CVelderSymbol*> m_Symbols;
  CVelderSymbol* m_pSymbol = nullptr;       // the chosen definition, not owned apart from the list
  CVelderSymbol* m_pBuildSymbol = nullptr;  // the definition automation builds, not owned apart from the list
  CTypedPtrList<CObList, CDib*> m_Bitmaps;
  CDib* m_pBitmap = nullptr;  // the current bitmap, not owned apart from the list
  CTypedPtrList<CObList, CVelderData*> m_Entities;
  CTypedPtrList<CObList, CVelderData*> m_RepeatList;
  CTypedPtrList<CObList, CVelderData*> m_MarkList;
  std::vector<uint32_t> m_StepCodes;
  int m_nStep = -1;
  int m_nUndoPos = -1;
  std::vector<std::unique_ptr<tagParameterData>> m_UserVariables;
  std::vector<std::unique_ptr<tagCoordinateData>> m_UserCoordinates;
  int m_bOptionEx1000 = 0;
  CTypedPtrList<CObList, CViewport*> m_Viewports;
  int m_bShowViewports = 0;
  CGrid m_Grid;
  C3dPoint m_ptCurrent;
  C3dPoint m_ptRef;
  C3dPoint m_ptLast;
  int m_bLastValid = 1;
  int m_nFileVersion = 12;
  int m_nSelectFilter = 0x1FFFF;

 private:
  // The slot and half of a setting id: half 0 the whole slot, 1 the low and
  // 2 the high 16 bits; false for an id without storage.
  static bool SettingSlot(int id, int& slot, int& half);
  // The standard of the new-drawing defaults for the drawing's units.
  int StandardOfUnits() const;
  void SendToObservers(UINT message, uintptr_t wParam, intptr_t lParam);
  // Puts the entity at a new place first and only then frees its old
  // cell, so that running out of memory loses nothing.
  template <class Place>
  POSITION Relocate(POSITION position, Place place);
  void ShowCurrentLayerName();
  void StoreLayerAttributes(const CVelderLayer* layer, int widthValue);

  std::vector<IVelderDocObserver*> m_observers;
  BOOL m_bModified = FALSE;
};
