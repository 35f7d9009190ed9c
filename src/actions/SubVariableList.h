// The data of a VariableList object: unnamed value slots and nested
// sub-lists, and its file.
//
// File (little-endian): uint32 signature 0x14705D4A, then a list block:
//   int32 version (written 0, not tested), int32 N, N value records,
//   int32 M, M list blocks.
// A value record: one byte TVariableType, then for vtString an int32 count
// of UTF-16 units and the units; for vtInteger, vtColor, vtBoolean 4 bytes;
// for vtFloat, vtDateTime 8 bytes; nothing for other types. Names and object
// references are not stored (an Object slot loads as the empty reference).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Stream.h"
#include "model/Project.h"

namespace kv {

constexpr uint32_t kVariableListSignature = 0x14705D4A;

class TSubVariableList {
 public:
  TSubVariableList() = default;
  ~TSubVariableList();
  TSubVariableList(const TSubVariableList&) = delete;
  TSubVariableList& operator=(const TSubVariableList&) = delete;

  // Index errors raise "List index out of bounds (<index>)." and a Read
  // into a variable of another type "Incompatible types." (action errors).
  bool Read(TVariable& variable, int32_t index) const;
  bool Write(const TVariable& variable, int32_t index);
  int32_t Add(const TVariable* variable);  // -1 for nullptr
  void Delete(int32_t index);
  void Clear();
  int32_t GetCount() const { return static_cast<int32_t>(Variables.size()); }

  TSubVariableList* AddSubList();
  void DeleteSubList(int32_t index);
  void ClearSubLists();
  TSubVariableList* GetSubList(int32_t index) const;
  int32_t GetSubCount() const { return static_cast<int32_t>(SubLists.size()); }

  // Loading clears the list first; a load that fails halfway keeps what was
  // read before the failure.
  bool SaveToStream(Stream& s) const;
  bool LoadFromStream(Stream& s);
  bool SaveToFile(StringView fileName) const;
  bool LoadFromFile(StringView fileName);

  // A handle for Object variables (VariableList methods); stale once the
  // list is freed.
  ObjectRef Handle();
  static TSubVariableList* FromHandle(const ObjectRef& ref);

  std::vector<std::unique_ptr<TVariable>> Variables;
  std::vector<std::unique_ptr<TSubVariableList>> SubLists;

 private:
  void WriteBlock(Stream& s) const;
  void ReadBlock(Stream& s, int depth);
  HandleAnchor anchor_;
};

}  // namespace kv
