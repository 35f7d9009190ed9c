// Declared SQL types and field types.
//
// Reading a column's declared type (SQLite's declaration, an ODBC type name
// or a Jet name written in a CREATE TABLE), upper-cased, first match wins:
//
//   declared type                                   field type
//   COUNTER, AUTOINCREMENT, IDENTITY, SERIAL        ftAutoInc
//   BIT, BOOL, BOOLEAN, YESNO, LOGICAL              ftBoolean
//   BYTE, TINYINT                                   ftByte
//   SMALLINT, INT2, SHORT                           ftSmallint
//   BIGINT, INT8                                    ftLargeint
//   other names holding "INT"                       ftInteger
//   CURRENCY, MONEY                                 ftCurrency
//   SINGLE, FLOAT4                                  ftSingle
//   REAL, DOUBLE, FLOAT, NUMERIC, DECIMAL            ftFloat (SQLite's REAL is 8 bytes)
//   DATE                                            ftDate
//   TIME (alone)                                    ftTime
//   DATETIME, TIMESTAMP                             ftDateTime
//   MEMO, CLOB, LONGTEXT, NOTE, NTEXT               ftWideMemo
//   TEXT, CHAR, VARCHAR, NVARCHAR, STRING (n)       ftWideString, size n (255 without one,
//                                                   as Jet's TEXT)
//   IMAGE, BLOB, LONGBINARY, OLEOBJECT, BINARY,
//   VARBINARY, BYTEA, GENERAL                       ftBlob
//   GUID, UNIQUEIDENTIFIER, UUID                    ftGuid
//   empty or anything else                          ftWideString
//
// Writing DDL on SQLite (TranslateJetDdl): the designer's Jet names of a
// CREATE TABLE or ALTER TABLE ... ADD column become declarations that give
// SQLite the right affinity and still read back to the same field type:
//   MEMO -> "MEMO TEXT", IMAGE -> "IMAGE BLOB", LONGBINARY -> "LONGBINARY BLOB",
//   COUNTER -> "INTEGER PRIMARY KEY AUTOINCREMENT" (a following PRIMARY KEY
//   is dropped; read back as ftAutoInc), YESNO -> "BIT";
//   VARCHAR, BYTE, SMALLINT, INTEGER, REAL, DOUBLE, CURRENCY, DATETIME and
//   BIT are kept (SQLite reads their affinity from the name).
#include <cctype>
#include <string>

#include "data/DbBackend.h"
#include "data/DbSchema.h"

namespace kv {
namespace {

bool Has(const std::string& t, const char* word) { return t.find(word) != std::string::npos; }

std::string Upper(StringView text) {
  std::string s = ToUtf8(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

int32_t SizeInBrackets(const std::string& t) {
  auto open = t.find('(');
  if (open == std::string::npos) return 0;
  return std::atoi(t.c_str() + open + 1);
}

}  // namespace

uint8_t FieldTypeOfDeclaredType(StringView declared, int32_t* size) {
  std::string t = Upper(declared);
  int32_t n = SizeInBrackets(t);
  if (size) *size = 0;
  std::string head = t.substr(0, t.find('('));
  auto is = [&](const char* w) { return head == w || head.rfind(std::string(w) + " ", 0) == 0; };
  if (Has(t, "COUNTER") || Has(t, "AUTOINCREMENT") || Has(t, "IDENTITY") || Has(t, "SERIAL"))
    return ftAutoInc;
  if (is("BIT") || is("BOOL") || is("BOOLEAN") || is("YESNO") || is("LOGICAL")) return ftBoolean;
  if (is("BYTE") || is("TINYINT")) return ftByte;
  if (is("SMALLINT") || is("INT2") || is("SHORT")) return ftSmallint;
  if (is("BIGINT") || is("INT8")) return ftLargeint;
  if (Has(head, "INT") && !Has(head, "POINT")) return ftInteger;
  if (is("CURRENCY") || is("MONEY")) return ftCurrency;
  if (is("SINGLE") || is("FLOAT4")) return ftSingle;
  if (Has(head, "REAL") || Has(head, "DOUB") || Has(head, "FLOA") || is("NUMERIC") ||
      is("DECIMAL"))
    return ftFloat;
  if (is("DATE")) return ftDate;
  if (is("TIME")) return ftTime;
  if (Has(head, "DATETIME") || Has(head, "TIMESTAMP")) return ftDateTime;
  if (is("GUID") || is("UNIQUEIDENTIFIER") || is("UUID")) return ftGuid;
  if (Has(head, "BLOB") || is("IMAGE") || is("LONGBINARY") || is("OLEOBJECT") || is("BINARY") ||
      is("VARBINARY") || is("BYTEA") || is("GENERAL"))
    return ftBlob;
  if (is("MEMO") || Has(head, "CLOB") || is("LONGTEXT") || is("NOTE") ||
      is("NTEXT"))
    return ftWideMemo;
  if (Has(head, "CHAR") || is("STRING") || is("TEXT") || Has(head, "CLOB")) {
    if (size) *size = n > 0 ? n : 255;
    return ftWideString;
  }
  if (size) *size = n > 0 ? n : 255;
  return ftWideString;
}

namespace {

// A token of SQL text: a word, a quoted text or identifier, or one other
// character. Blanks separate tokens and are kept in front of each.
struct Token {
  std::string lead;  // the blanks before it
  std::string text;
};

std::vector<Token> Tokenize(const std::string& sql) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < sql.size()) {
    Token t;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) t.lead += sql[i++];
    if (i >= sql.size()) {
      if (!t.lead.empty()) out.push_back(t);
      break;
    }
    char c = sql[i];
    size_t start = i;
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      char close = c == '[' ? ']' : c;
      ++i;
      while (i < sql.size()) {
        if (sql[i] == close) {
          if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80)) {
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                                (sql[i] & 0x80)))
        ++i;
    } else {
      ++i;
    }
    t.text = sql.substr(start, i - start);
    out.push_back(t);
  }
  return out;
}

std::string UpperAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Rewrites the type token that follows a column name.
void TranslateType(std::vector<Token>& tokens, size_t typeAt) {
  if (typeAt >= tokens.size()) return;
  std::string up = UpperAscii(tokens[typeAt].text);
  if (up == "MEMO") tokens[typeAt].text = "MEMO TEXT";
  else if (up == "IMAGE") tokens[typeAt].text = "IMAGE BLOB";
  else if (up == "LONGBINARY") tokens[typeAt].text = "LONGBINARY BLOB";
  else if (up == "YESNO") tokens[typeAt].text = "BIT";
  else if (up == "COUNTER" || up == "AUTOINCREMENT") {
    tokens[typeAt].text = "INTEGER PRIMARY KEY AUTOINCREMENT";
    // A PRIMARY KEY of the same column definition is already there.
    for (size_t k = typeAt + 1; k + 1 < tokens.size(); ++k) {
      std::string w = UpperAscii(tokens[k].text);
      if (w == "," || w == ")") break;
      if (w == "PRIMARY" && UpperAscii(tokens[k + 1].text) == "KEY") {
        tokens[k].text.clear(); tokens[k].lead.clear();
        tokens[k + 1].text.clear(); tokens[k + 1].lead.clear();
        break;
      }
    }
  }
}

}  // namespace

String TranslateJetDdl(StringView sql) {
  std::vector<Token> tokens = Tokenize(ToUtf8(sql));
  size_t first = 0;
  while (first < tokens.size() && tokens[first].text.empty()) ++first;
  if (first + 2 >= tokens.size()) return String(sql);
  std::string w0 = UpperAscii(tokens[first].text), w1 = UpperAscii(tokens[first + 1].text);
  if (w0 == "CREATE" && w1 == "TABLE") {
    int depth = 0;
    bool expectName = false;
    for (size_t k = first + 2; k < tokens.size(); ++k) {
      const std::string& t = tokens[k].text;
      if (t == "(") {
        ++depth;
        if (depth == 1) expectName = true;
        continue;
      }
      if (t == ")") { --depth; continue; }
      if (depth == 1 && t == ",") { expectName = true; continue; }
      if (depth == 1 && expectName && !t.empty()) {
        expectName = false;
        std::string up = UpperAscii(t);
        if (up == "PRIMARY" || up == "UNIQUE" || up == "CONSTRAINT" || up == "FOREIGN" ||
            up == "CHECK")
          continue;
        TranslateType(tokens, k + 1);
      }
    }
  } else if (w0 == "ALTER" && w1 == "TABLE") {
    for (size_t k = first + 2; k + 1 < tokens.size(); ++k) {
      if (UpperAscii(tokens[k].text) != "ADD") continue;
      size_t name = k + 1;
      if (UpperAscii(tokens[name].text) == "COLUMN") ++name;
      TranslateType(tokens, name + 1);
      break;
    }
  } else {
    return String(sql);
  }
  std::string out;
  for (const auto& t : tokens) out += t.lead + t.text;
  return FromUtf8(out);
}

}  // namespace kv
