// Objects on the clipboard in the archive form of the program file: the
// block of a list of objects, and the objects read back from one. The
// operation list and the geometry list copy and paste through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDocument;
class CObject;

// Storing throws what the archive throws.
std::string StoreObjectBlock(const std::vector<CObject*>& objects, CDocument* pDoc);
// The objects of a block; a block cut short, or holding an object that
// accepts refuses, throws the archive's exception and returns nothing.
std::vector<std::unique_ptr<CObject>> LoadObjectBlock(std::string_view block, CDocument* pDoc,
                                                      const std::function<bool(const CObject&)>& accepts);
