/*
 * Holds owned variable slots plus a tree of owned sub-lists, with index-checked access, by-value
 * copying, handle lookup and a binary format. Bad indexes raise an action error, and Add copies
 * the caller's variable rather than keeping it. A block holds a version, the variables as a type
 * byte plus payload, then the sub-list count and each sub-list's own block. SaveToStream puts a
 * signature before the top block, and the file methods go through the stream methods.
 */
#include "actions/SubVariableList.h"

#include "actions/ActionError.h"
#include "actions/Handles.h"
#include "platform/Platform.h"

namespace kv {
namespace {

[[noreturn]] void IndexError(int32_t index) {
  RaiseActionError(u"List index out of bounds (" + IntToStr(index) + u").");
}

// Only a string source keeps its text. Any other type empties the target's StringValue, so a slot
// turned from string to integer drops its old text.
void CopyValue(TVariable& target, const TVariable& source) {
  target.VarType = source.VarType;
  target.IntValue = source.IntValue;
  target.FloatValue = source.FloatValue;
  target.PointerValue = source.PointerValue;
  target.StringValue = source.VarType == vtString ? source.StringValue : String();
}

// Sub-lists nest at most this deep in a file.
constexpr int kMaxListDepth = 256;

}  // namespace

TSubVariableList::~TSubVariableList() {
  Clear();
  ClearSubLists();
}

bool TSubVariableList::Read(TVariable& variable, int32_t index) const {
  if (index < 0 || index >= GetCount()) IndexError(index);
  const TVariable& slot = *Variables[static_cast<size_t>(index)];
  // The caller's variable must already have exactly the slot's type: an integer variable cannot
  // read a float slot.
  if (variable.VarType != slot.VarType) RaiseActionError(u"Incompatible types.");
  CopyValue(variable, slot);
  return true;
}

bool TSubVariableList::Write(const TVariable& variable, int32_t index) {
  if (index < 0 || index >= GetCount()) IndexError(index);
  TVariable& slot = *Variables[static_cast<size_t>(index)];
  // The slot takes the source's type with no type check. Copying a slot onto itself is skipped.
  if (&slot != &variable) CopyValue(slot, variable);
  return true;
}

int32_t TSubVariableList::Add(const TVariable* variable) {
  // A null variable adds nothing and answers -1. Otherwise the answer is the new slot's index,
  // which equals the former count.
  if (variable == nullptr) return -1;
  auto slot = std::make_unique<TVariable>();
  CopyValue(*slot, *variable);
  Variables.push_back(std::move(slot));
  return GetCount() - 1;
}

void TSubVariableList::Delete(int32_t index) {
  if (index < 0 || index >= GetCount()) IndexError(index);
  // The slot leaves the vector before DisposeVariable receives it.
  std::unique_ptr<TVariable> slot = std::move(Variables[static_cast<size_t>(index)]);
  Variables.erase(Variables.begin() + index);
  DisposeVariable(slot);
}

void TSubVariableList::Clear() {
  while (!Variables.empty()) {
    std::unique_ptr<TVariable> slot = std::move(Variables.back());
    Variables.pop_back();
    DisposeVariable(slot);
  }
}

TSubVariableList* TSubVariableList::AddSubList() {
  SubLists.push_back(std::make_unique<TSubVariableList>());
  return SubLists.back().get();
}

void TSubVariableList::DeleteSubList(int32_t index) {
  if (index < 0 || index >= GetSubCount()) IndexError(index);
  SubLists.erase(SubLists.begin() + index);
}

void TSubVariableList::ClearSubLists() {
  while (!SubLists.empty()) SubLists.pop_back();
}

TSubVariableList* TSubVariableList::GetSubList(int32_t index) const {
  if (index < 0 || index >= GetSubCount()) IndexError(index);
  return SubLists[static_cast<size_t>(index)].get();
}

ObjectRef TSubVariableList::Handle() { return MakeHandle(hkSubVariableList, this, anchor_); }

TSubVariableList* TSubVariableList::FromHandle(const ObjectRef& ref) {
  return static_cast<TSubVariableList*>(ResolveHandle(ref, hkSubVariableList));
}

void TSubVariableList::WriteBlock(Stream& s) const {
  // The version word is written as 0. PointerValue is never written, and types outside the cases
  // write only their type byte. Color and Boolean are stored as 32-bit integers.
  WriteInt32(s, 0);
  WriteInt32(s, GetCount());
  for (const auto& v : Variables) {
    uint8_t type = v->VarType;
    WriteByte(s, type);
    switch (type) {
      case vtString:
        WriteStringRecord(s, v->StringValue);
        break;
      case vtInteger:
      case vtColor:
      case vtBoolean:
        WriteInt32(s, v->IntValue);
        break;
      case vtFloat:
      case vtDateTime:
        WriteDouble(s, v->FloatValue);
        break;
      default:
        break;
    }
  }
  WriteInt32(s, GetSubCount());
  for (const auto& sub : SubLists) sub->WriteBlock(s);
}

void TSubVariableList::ReadBlock(Stream& s, int depth) {
  // Each sub-list is read one level deeper, so a file that nests past kMaxListDepth throws instead
  // of recursing without bound.
  if (depth > kMaxListDepth) throw NestingTooDeepError();
  ReadInt32(s);  // version, not tested
  // Each variable takes at least its type byte, which is the bound passed here.
  int32_t n = ReadCount(s, 1);
  for (int32_t i = 0; i < n; ++i) {
    auto v = std::make_unique<TVariable>();
    uint8_t type = ReadByte(s);
    v->VarType = static_cast<TVariableType>(type);
    switch (type) {
      case vtString:
        v->StringValue = ReadStringRecord(s);
        break;
      case vtInteger:
      case vtColor:
      case vtBoolean:
        v->IntValue = ReadInt32(s);
        break;
      case vtFloat:
      case vtDateTime:
        v->FloatValue = ReadDouble(s);
        break;
      default:
        break;
    }
    Variables.push_back(std::move(v));
  }
  int32_t m = ReadCount(s, 8);  // a list block has at least its version and counts
  for (int32_t i = 0; i < m; ++i) AddSubList()->ReadBlock(s, depth + 1);
}

bool TSubVariableList::SaveToStream(Stream& s) const {
  try {
    WriteUInt32(s, kVariableListSignature);
    WriteBlock(s);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TSubVariableList::LoadFromStream(Stream& s) {
  // Loading starts from an empty list. When reading fails partway, the variables and sub-lists
  // read before the failure stay in the list.
  Clear();
  ClearSubLists();
  try {
    // A wrong signature answers false before any block is read.
    if (ReadUInt32(s) != kVariableListSignature) return false;
    ReadBlock(s, 0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TSubVariableList::SaveToFile(StringView fileName) const {
  IFileSystem* files = Platform().files;
  if (files == nullptr) return false;
  std::unique_ptr<Stream> s = files->Open(fileName, FileOpen::Create);
  if (!s) return false;
  return SaveToStream(*s);
}

bool TSubVariableList::LoadFromFile(StringView fileName) {
  IFileSystem* files = Platform().files;
  // With no file system, or with a file that cannot be opened, the answer is false and the list is
  // left unchanged.
  if (files == nullptr) return false;
  std::unique_ptr<Stream> s = files->Open(fileName, FileOpen::Read);
  if (!s) return false;
  return LoadFromStream(*s);
}

}  // namespace kv
