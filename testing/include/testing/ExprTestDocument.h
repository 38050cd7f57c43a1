// A program with named variables for expression tests.
#pragma once

#include <map>
#include <string>

#include "model/ExprString.h"

// Keeps the variables in a map that tests can fill or read directly; names must match exactly,
// including case.
class TestExprDocument : public CExprDocument {
 public:
  bool inch = false;
  std::map<std::string, double> vars{{"depth", 12.5}, {"R", 4}};

  bool IsInchUnits() const override { return inch; }
  BOOL GetVariable(const char* name, double& value) override {
    auto it = vars.find(name);
    // An unknown name leaves value untouched, whereas SetVariable creates it.
    if (it == vars.end()) return FALSE;
    value = it->second;
    return TRUE;
  }
  BOOL SetVariable(const char* name, double value) override {
    vars[name] = value;
    return TRUE;
  }
};
