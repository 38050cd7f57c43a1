// IVelderDocument: the drawing document as the drawing model sees it. The
// entities, the readers and the writers live below the document and reach
// it only through this interface; CVelderDoc implements it. An archive
// being read or written carries the document as its m_pDocument, from
// which a reader finds the interface with dynamic_cast.
#pragma once

#include "core/CString.h"
#include "core/Collections.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"

class CLineType;
class CTextStyle;
class CVelderAttribute;
class CVelderData;
class CVelderLayer;
class CViewport;

class IVelderDocument {
 public:
  // ---- Entities ----------------------------------------------------------
  // Stamps the entity with the step to come, appends it and marks the
  // drawing modified; the document owns it then. Null when the list cannot
  // grow (the memory message is shown and the caller keeps the entity).
  virtual POSITION AddEntity(CVelderData* entity) = 0;
  // Unlinks the entity without destroying it; the caller owns it then.
  virtual void RemoveEntity(CVelderData* entity) = 0;
  // Closes one undo step with its step code; returns the new step counter.
  virtual int EndStep(int stepCode, int repeat) = 0;

  // ---- Settings (ids 0-33) and values (ids 0-76) by id -------------------
  // An id without storage reads 0 and writes nothing.
  virtual unsigned int GetSetting(int id) const = 0;
  virtual void SetSetting(int id, unsigned int value) = 0;
  virtual double GetValue(int id) const = 0;
  virtual void SetValue(int id, double value) = 0;

  // ---- Resources -----------------------------------------------------------
  virtual CVelderLayer* GetCurrentLayer() const = 0;
  // The layer of rubber bands and other temporary objects, outside the
  // layer list.
  virtual CVelderLayer* GetTemporaryLayer() = 0;
  // Names are compared without regard to case; null when there is none.
  virtual CVelderLayer* FindLayer(const char* name) const = 0;
  virtual CVelderLayer* MergeLayer(const CVelderLayer* layer) = 0;
  virtual CLineType* GetCurrentLineType() = 0;
  // The line type at an index; the last one past the end, null when there
  // is none.
  virtual CLineType* GetLineType(int index) const = 0;
  virtual int GetLineTypeIndex(const CLineType* lineType) const = 0;
  virtual CLineType* MergeLineType(const CLineType* lineType) = 0;
  // The current style of a tool kind: 7 (and 0) texts and attributes, 8
  // dimensions, 10 notes; null when the drawing has none.
  virtual CTextStyle* GetTextStyle(int toolKind) const = 0;
  virtual CTextStyle* FindTextStyle(const char* name) const = 0;
  virtual CTextStyle* MergeTextStyle(const CTextStyle* style) = 0;
  // Takes ownership of the viewport.
  virtual void AddViewport(CViewport* viewport) = 0;
  // -1 = by layer.
  virtual int GetCurrentColour() const = 0;
  // The first live attribute on a visible layer whose tag equals the tag
  // without regard to case; null when there is none.
  virtual CVelderAttribute* FindAttribute(const char* /*tag*/) const { return nullptr; }

  // ---- Drawing properties ----------------------------------------------------
  // 1 inch, any other value millimetre.
  virtual int GetUnits() const = 0;
  virtual double GetScale() const = 0;
  virtual C3dPoint GetUserOrigin() const = 0;
  virtual void ClearDimensionTexts() = 0;
  // The two dimension texts: the user's own text for the next dimension
  // enters through the first (which 1), and the layouts write the formatted
  // value and second texts back into both (which 1 and 2).
  virtual CString GetDimensionText(int /*which*/) const { return CString(); }
  virtual void SetDimensionText(int /*which*/, const char* /*text*/) {}
  // The version of the drawing file being read or last written.
  virtual int GetFileVersion() const = 0;
  // The drawing's save time stamp (seconds since 1970 UTC; 0 for none).
  virtual int64_t GetSaveStamp() const { return 0; }

  // ---- User variables and user co-ordinate names -----------------------------
  virtual BOOL StoreUserVariable(const char* name, double value) = 0;
  virtual BOOL QueryUserVariable(const char* name, double& value) const = 0;
  // axis: the letter's character code, 'X' or 'Y' ('x' and 'y' accepted).
  virtual BOOL GetUserCoordinateName(int axis, double value, CString& name) const = 0;

  // ---- Messages and views -------------------------------------------------------
  // Leaves a message (string id and its %1 text) for the main window to show
  // later, as a failed read does.
  virtual void PostPendingMessage(UINT id, const char* text) = 0;
  virtual void SetModifiedFlag(BOOL modified = TRUE) = 0;
  virtual void UpdateAllViews(int hint, CObject* object) = 0;

 protected:
  ~IVelderDocument() = default;
};
