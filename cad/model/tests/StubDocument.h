// A drawing document for the model's tests: it keeps the messages a reader
// leaves, answers one text style and one layer by name (without case) and
// has a save time stamp; everything else is inert.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "core/CObject.h"

namespace cadtest {

// Gives text and import code a document to run against without a real drawing. A test sets the
// public fields, passes the object as the archive's or the import's document, and reads the fields
// back afterwards. Lookups hand out the very objects the test planted, so changes made through a
// result show up in the test's own style or layer. The remaining overrides return fixed neutral
// values and change nothing here.
class CStubDocument : public CObject, public IVelderDocument {
 public:
  std::vector<std::pair<UINT, std::string>> messages;
  // Zero is the value the tests use for a drawing without a stamp; other values are CTime seconds.
  int64_t stamp = 0;
  // Borrowed, like the layer below: there is no destructor to delete it, so the test must keep the
  // object alive while the document is in use.
  CTextStyle* style = nullptr;
  CVelderLayer* layer = nullptr;

  // The text is copied into a std::string, so the caller's buffer may go away afterwards, but a
  // null pointer must not be passed.
  void PostPendingMessage(UINT id, const char* text) override { messages.emplace_back(id, text); }
  int64_t GetSaveStamp() const override { return stamp; }
  CTextStyle* FindTextStyle(const char* name) const override {
    // The null check comes first, so a document with no style planted answers every name with null
    // instead of reading through the pointer.
    return style && style->GetName().CompareNoCase(name) == 0 ? style : nullptr;
  }
  CVelderLayer* FindLayer(const char* name) const override {
    return layer && layer->GetName().CompareNoCase(name) == 0 ? layer : nullptr;
  }

  POSITION AddEntity(CVelderData*) override { return nullptr; }
  void RemoveEntity(CVelderData*) override {}
  int EndStep(int, int) override { return 0; }
  unsigned int GetSetting(int) const override { return 0; }
  void SetSetting(int, unsigned int) override {}
  double GetValue(int) const override { return 0; }
  void SetValue(int, double) override {}
  CVelderLayer* GetCurrentLayer() const override { return nullptr; }
  CVelderLayer* GetTemporaryLayer() override { return nullptr; }
  CVelderLayer* MergeLayer(const CVelderLayer*) override { return nullptr; }
  CLineType* GetCurrentLineType() override { return nullptr; }
  CLineType* GetLineType(int) const override { return nullptr; }
  int GetLineTypeIndex(const CLineType*) const override { return -1; }
  CLineType* MergeLineType(const CLineType*) override { return nullptr; }
  CTextStyle* GetTextStyle(int) const override { return nullptr; }
  CTextStyle* MergeTextStyle(const CTextStyle*) override { return nullptr; }
  void AddViewport(CViewport*) override {}
  int GetCurrentColour() const override { return -1; }
  int GetUnits() const override { return 0; }
  double GetScale() const override { return 1.0; }
  C3dPoint GetUserOrigin() const override { return {}; }
  void ClearDimensionTexts() override {}
  int GetFileVersion() const override { return 0; }
  BOOL StoreUserVariable(const char*, double) override { return FALSE; }
  BOOL QueryUserVariable(const char*, double&) const override { return FALSE; }
  BOOL GetUserCoordinateName(int, double, CString&) const override { return FALSE; }
  void SetModifiedFlag(BOOL) override {}
  void UpdateAllViews(int, CObject*) override {}
};

}  // namespace cadtest
