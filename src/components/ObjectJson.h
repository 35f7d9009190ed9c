// The JSON form of the records: a field-list pass that writes or reads a
// property record as a JSON object (field names as keys, in stream order),
// and converters of the shared records (fonts, pictures, colours, variables,
// action lists, menu items, status panels). Readers of JSON fill missing
// keys with the defaults of a new record and reject values of a wrong kind
// with JsonFormatError.
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "components/ObjectClass.h"

namespace kv {

using Json = nlohmann::ordered_json;

class JsonFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonFieldWriter : public FieldVisitor {
 public:
  explicit JsonFieldWriter(Json& out) { stack_.push_back(&out); }
  FieldPass Pass() const override { return FieldPass::JsonWrite; }
  template <class T>
  void Top(T& record, int version) {
    version_ = version;
    record.Visit(*this);
  }
  void Byte(const char* n, uint8_t& v) override { Put(n, v); }
  void Bool(const char* n, bool& v) override { Put(n, v); }
  void Int16(const char* n, int16_t& v) override { Put(n, v); }
  void UInt16(const char* n, uint16_t& v) override { Put(n, v); }
  void Int32(const char* n, int32_t& v) override { Put(n, v); }
  void Double(const char* n, double& v) override;
  void Extended(const char* n, TExtended80& v) override;
  void Color(const char* n, int32_t& v) override;
  void Enum(const char* n, uint8_t& v, const EnumInfo& info) override;
  void Set(const char* n, uint8_t& v, const EnumInfo& info) override;
  void Set16(const char* n, uint16_t& v, const EnumInfo& info) override;
  void Str(const char* n, String& v) override;
  void Lines(const char* n, String& v) override;
  void Font(const char* n, TFont& v) override;
  void Picture(const char* n, TPicture& v) override;
  void Blob(const char* n, std::vector<uint8_t>& v) override;
  void BmpFile(const char* n, std::vector<uint8_t>& v) override { Blob(n, v); }
  void Actions(const char* n, TVoActions& v) override;
  void Group(const char* n, TVoActionsGroup& v) override;

 protected:
  int VersionWord(int current) override { return current; }
  void BeginRecord(const char* name) override;
  void EndRecord() override { stack_.pop_back(); }
  size_t BeginList(const char* name, size_t count, int64_t) override;
  void BeginElement(size_t) override;
  void EndElement() override { stack_.pop_back(); }
  void EndList() override { stack_.pop_back(); }

 private:
  template <class V>
  void Put(const char* name, const V& value) {
    (*stack_.back())[name] = value;
  }
  std::vector<Json*> stack_;
};

class JsonFieldReader : public FieldVisitor {
 public:
  explicit JsonFieldReader(const Json& in) { stack_.push_back(&in); }
  FieldPass Pass() const override { return FieldPass::JsonRead; }
  template <class T>
  void Top(T& record, int version) {
    version_ = version;
    record.Visit(*this);
  }
  void Byte(const char* n, uint8_t& v) override;
  void Bool(const char* n, bool& v) override;
  void Int16(const char* n, int16_t& v) override;
  void UInt16(const char* n, uint16_t& v) override;
  void Int32(const char* n, int32_t& v) override;
  void Double(const char* n, double& v) override;
  void Extended(const char* n, TExtended80& v) override;
  void Color(const char* n, int32_t& v) override;
  void Enum(const char* n, uint8_t& v, const EnumInfo& info) override;
  void Set(const char* n, uint8_t& v, const EnumInfo& info) override;
  void Set16(const char* n, uint16_t& v, const EnumInfo& info) override;
  void Str(const char* n, String& v) override;
  void Lines(const char* n, String& v) override;
  void Font(const char* n, TFont& v) override;
  void Picture(const char* n, TPicture& v) override;
  void Blob(const char* n, std::vector<uint8_t>& v) override;
  void BmpFile(const char* n, std::vector<uint8_t>& v) override { Blob(n, v); }
  void Actions(const char* n, TVoActions& v) override;
  void Group(const char* n, TVoActionsGroup& v) override;

 protected:
  int VersionWord(int current) override { return current; }
  void BeginRecord(const char* name) override;
  void EndRecord() override;
  size_t BeginList(const char* name, size_t count, int64_t) override;
  void BeginElement(size_t index) override;
  void EndElement() override;
  void EndList() override;

 private:
  const Json* Find(const char* name) const;
  std::vector<const Json*> stack_;
  int depth_ = 0;
};

// Property records.
Json PropsToJson(ObjectProps& props);
void PropsFromJson(const Json& j, ObjectProps& props);  // then AfterRead

// Shared records.
Json ColorToJson(int32_t color);
int32_t ColorFromJson(const Json& j);
Json FontToJson(const TFont& font);
TFont FontFromJson(const Json& j);
Json PictureToJson(const TPicture& picture);  // null when empty
TPicture PictureFromJson(const Json& j);
Json BytesToJson(const std::vector<uint8_t>& bytes);  // base64 text
std::vector<uint8_t> BytesFromJson(const Json& j);
Json VariableToJson(const TVariable& v);
void VariableFromJson(const Json& j, TVariable& v, int depth = 0);
Json VariablesToJson(const std::vector<std::unique_ptr<TVariable>>& vars);
void VariablesFromJson(const Json& j, std::vector<std::unique_ptr<TVariable>>& vars);
Json ActionsToJson(const TVoActions& list);
void ActionsFromJson(const Json& j, TVoActions& list, int depth = 0);
Json GroupToJson(const TVoActionsGroup& group);
void GroupFromJson(const Json& j, TVoActionsGroup& group);
Json MenuItemsToJson(const std::vector<std::unique_ptr<TMenuItemData>>& items);
void MenuItemsFromJson(const Json& j, std::vector<std::unique_ptr<TMenuItemData>>& items, int depth = 0);
Json StatusPanelToJson(const TStatusPanelData& panel);
TStatusPanelData StatusPanelFromJson(const Json& j);

// Field helpers for hand-written converters: a missing key keeps value.
const Json* JsonMember(const Json& j, const char* name);
void JsonGet(const Json& j, const char* name, String& value);
void JsonGet(const Json& j, const char* name, int32_t& value);
void JsonGet(const Json& j, const char* name, uint32_t& value);
void JsonGet(const Json& j, const char* name, int16_t& value);
void JsonGet(const Json& j, const char* name, uint8_t& value);
void JsonGet(const Json& j, const char* name, bool& value);
void JsonGet(const Json& j, const char* name, double& value);
Json StringToJson(StringView text);
String StringFromJson(const Json& j);

// Names of the commands (ctClosePage ...), for the action records.
const char* CommandName(uint8_t command);
bool CommandFromName(std::string_view name, uint8_t& command);

}  // namespace kv
