// The document an operation's Edit hands to the edit host: the CAM
// document (CNcDocument) and the wire-EDM program document both extend it,
// so one host serves both programs. A host or an operation finds the
// document it knows with dynamic_cast.
#pragma once

class INcEditDocument {
 public:
  INcEditDocument() = default;
  INcEditDocument(const INcEditDocument&) = default;
  INcEditDocument& operator=(const INcEditDocument&) = default;

 protected:
  virtual ~INcEditDocument() = default;
};
