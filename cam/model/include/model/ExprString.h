// CExprString: a numeric parameter that the user types as a number or as an
// expression over the program's named variables. It keeps the text as typed
// (or the value reprinted), the last evaluated value and a status word.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Types.h"

// The program whose variables expressions read and write; the CAM document
// implements it.
class CExprDocument {
 public:
  virtual bool IsInchUnits() const = 0;
  // TRUE and the value when the program has a variable of that name.
  virtual BOOL GetVariable(const char* name, double& value) = 0;
  // Sets the variable, adding it when there is none.
  virtual BOOL SetVariable(const char* name, double value) = 0;

 protected:
  // A document that goes stops being the one expressions are read in.
  ~CExprDocument();
};

// The document of the evaluation under way; set by every Evaluate.
extern CExprDocument* g_ExprDocument;

// The evaluator's variable hook over g_ExprDocument: operation 1 reads,
// operation 2 sets or adds; anything else, or no document, gives 0.
int ExprVariableCallback(int operation, const char* name, double* value);
// The same over any document; the hooks of the program call it.
int CallExprVariable(CExprDocument* document, int operation, const char* name, double* value);

class CExprString : public CObject {
  DECLARE_SERIAL(CExprString)

 public:
  // Status bits.
  enum : DWORD {
    kNotEvaluated = 0,
    kEmpty = 1,         // the text was empty: value 0
    kExpression = 2,    // the text is an expression and stays as typed
    kFailed = 4,        // evaluation failed; value and text kept
    kFurtherError = 8,  // a further error of the evaluator
    kInchUnits = 16,    // the document was in inches when evaluated
  };
  // The value before the first evaluation of a parameter made from text.
  static constexpr double kUnsetValue = 1e64;

  explicit CExprString(int kind = 0);
  CExprString(double value, int kind);
  CExprString(const char* text, int kind);
  CExprString(const CExprString& other);
  CExprString& operator=(const CExprString& other);

  double GetValue() const { return m_dValue; }
  // Evaluates the text against the document (null: no variables). Always 1;
  // the outcome is in the status. Never throws.
  int Evaluate(CExprDocument* document);
  bool IsError() const { return (m_dwStatus & (kFailed | kFurtherError)) != 0; }
  bool IsXValue() const { return m_nKind != 0; }

  // value (double), text, status (int32), kind (int32).
  void Serialize(CArchive& ar) override;

  CString m_strText;
  double m_dValue = 0.0;
  DWORD m_dwStatus = kNotEvaluated;
  int32_t m_nKind = 0;  // 0 a plain value; else a lathe X value shown as a diameter
};
