// The settings the machining operations read, answered from the program's
// stored settings: COmbrixApp::InstallOperationSettings puts one of these
// in force for as long as the application object lives.
#pragma once

#include "operations/OperationDocument.h"

class COmbrixApp;

class COmbrixOperationSettings : public IOperationSettings {
 public:
  explicit COmbrixOperationSettings(COmbrixApp& app) : m_app(app) {}

  int GetRetractToClearplane() const override;
  int GetApproach() const override;
  int GetStackedTabs() const override;
  int GetPspWarning() const override;
  void SetPspWarning(int value) override;
  // "kind,face,width,height,justify,charset".
  CString GetEngraveFont() const override;
  void SetEngraveFont(const char* text) override;
  void SetEngraveFontCharset(int charset) override;
  int GetUnicodeEnable() const override;
  void SetUnicodeEnable(int value) override;
  // Bit 0 from the job option 32 (extended turning cycles), bit 1 from 64
  // (no centre-line check).
  DWORD GetOptionWord() const override;
  double GetArcTolerance() const override;

 private:
  COmbrixApp& m_app;
};
