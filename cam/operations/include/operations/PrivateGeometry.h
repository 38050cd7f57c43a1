// What the document asks of an operation that keeps geometries of its own
// in the document: to remove them when the operation is deleted. The
// document finds it with dynamic_cast.
#pragma once

class CNcOperationDocument;

class IPrivateGeometryOwner {
 public:
  virtual void DeleteGeometryFrom(CNcOperationDocument& doc) = 0;

 protected:
  ~IPrivateGeometryOwner() = default;
};
