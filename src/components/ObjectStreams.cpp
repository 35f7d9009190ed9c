/*
 * Binds each field kind to one binary write or read on the stream, ignoring field names, so the
 * stream holds bare values in the order Visit lists them. The writer and reader must therefore
 * stay exactly symmetric. The reader also checks things the writer does not: the version word must
 * lie between 0 and current, nesting is counted over records and lists up to kMaxRecordNesting,
 * and list counts pass through ReadCount with a minimum size per element. WriteObjectProps and
 * ReadObjectProps wrap a whole property record with its version word, and reading finishes with
 * AfterRead.
 */
#include "components/ObjectStreams.h"

#include <cstring>

namespace kv {

// ---- writer ---------------------------------------------------------------

void StreamFieldWriter::Byte(const char*, uint8_t& v) { WriteByte(s_, v); }
void StreamFieldWriter::Bool(const char*, bool& v) { WriteBool(s_, v); }
void StreamFieldWriter::Int16(const char*, int16_t& v) { WriteInt16(s_, v); }
void StreamFieldWriter::UInt16(const char*, uint16_t& v) { WriteUInt16(s_, v); }
void StreamFieldWriter::Int32(const char*, int32_t& v) { WriteInt32(s_, v); }
void StreamFieldWriter::Double(const char*, double& v) { WriteDouble(s_, v); }
void StreamFieldWriter::Extended(const char*, TExtended80& v) { WriteExtended80(s_, v); }
// A colour is stored as a plain int32, the same bytes as Int32.
void StreamFieldWriter::Color(const char*, int32_t& v) { WriteInt32(s_, v); }
// Enums and sets are stored as raw bytes; the EnumInfo plays no part in the binary form.
void StreamFieldWriter::Enum(const char*, uint8_t& v, const EnumInfo&) { WriteByte(s_, v); }
void StreamFieldWriter::Set(const char*, uint8_t& v, const EnumInfo&) { WriteByte(s_, v); }
void StreamFieldWriter::Set16(const char*, uint16_t& v, const EnumInfo&) { WriteUInt16(s_, v); }
void StreamFieldWriter::Str(const char*, String& v) { WriteStringRecord(s_, v); }
void StreamFieldWriter::Lines(const char*, String& v) { WriteStringRecord(s_, v); }
void StreamFieldWriter::Font(const char*, TFont& v) { WriteFontRecord(s_, v); }
void StreamFieldWriter::Picture(const char*, TPicture& v) { WritePictureRecord(s_, &v); }
// Layout is an int32 length followed by the bytes; an empty blob takes four bytes, the zero length
// alone.
void StreamFieldWriter::Blob(const char*, std::vector<uint8_t>& v) {
  WriteInt32(s_, static_cast<int32_t>(v.size()));
  if (!v.empty()) s_.WriteExact(v.data(), v.size());
}
// No length prefix is written: the reader takes the size from the bitmap's own header. An empty
// vector writes nothing.
void StreamFieldWriter::BmpFile(const char*, std::vector<uint8_t>& v) {
  if (!v.empty()) s_.WriteExact(v.data(), v.size());
}
void StreamFieldWriter::Actions(const char*, TVoActions& v) { WriteActionsRecord(s_, v); }
void StreamFieldWriter::Group(const char*, TVoActionsGroup& v) { WriteActionsGroupRecord(s_, v); }

// Writes the current version and returns it, so writing always proceeds at the current version.
int StreamFieldWriter::VersionWord(int current) {
  WriteInt32(s_, current);
  return current;
}
// The count is written as an int32 and returned unchanged, so Visit goes on to write every
// element.
size_t StreamFieldWriter::BeginList(const char*, size_t count, int64_t) {
  WriteInt32(s_, static_cast<int32_t>(count));
  return count;
}

// ---- reader ---------------------------------------------------------------

void StreamFieldReader::Byte(const char*, uint8_t& v) { v = ReadByte(s_); }
void StreamFieldReader::Bool(const char*, bool& v) { v = ReadBool(s_); }
void StreamFieldReader::Int16(const char*, int16_t& v) { v = ReadInt16(s_); }
void StreamFieldReader::UInt16(const char*, uint16_t& v) { v = ReadUInt16(s_); }
void StreamFieldReader::Int32(const char*, int32_t& v) { v = ReadInt32(s_); }
void StreamFieldReader::Double(const char*, double& v) { v = ReadDouble(s_); }
void StreamFieldReader::Extended(const char*, TExtended80& v) { v = ReadExtended80(s_); }
void StreamFieldReader::Color(const char*, int32_t& v) { v = ReadInt32(s_); }
void StreamFieldReader::Enum(const char*, uint8_t& v, const EnumInfo&) { v = ReadByte(s_); }
void StreamFieldReader::Set(const char*, uint8_t& v, const EnumInfo&) { v = ReadByte(s_); }
void StreamFieldReader::Set16(const char*, uint16_t& v, const EnumInfo&) { v = ReadUInt16(s_); }
void StreamFieldReader::Str(const char*, String& v) { v = ReadStringRecord(s_); }
void StreamFieldReader::Lines(const char*, String& v) { v = ReadStringRecord(s_); }
void StreamFieldReader::Font(const char*, TFont& v) { v = ReadFontRecord(s_); }
void StreamFieldReader::Picture(const char*, TPicture& v) { v = ReadPictureRecord(s_); }
void StreamFieldReader::Blob(const char*, std::vector<uint8_t>& v) {
  // The element size of 1 means each byte counts as one element. On a zero count v ends up empty
  // and nothing more is read.
  int32_t n = ReadCount(s_, 1);
  v.assign(static_cast<size_t>(n), 0);
  if (n > 0) s_.ReadExact(v.data(), v.size());
}
// The header bytes 'B','M',0x36,0,0,0 give size 54, the least accepted (a 14-byte file header plus
// a 40-byte info header). In that case 48 more bytes are read after the six already taken, and
// those six are copied to the front of v.
void StreamFieldReader::BmpFile(const char*, std::vector<uint8_t>& v) {
  // A BMP file carries its own size in its file header: "BM", uint32 size.
  uint8_t header[6];
  s_.ReadExact(header, sizeof header);
  // The size is little-endian, low byte first.
  uint32_t size = uint32_t(header[2]) | uint32_t(header[3]) << 8 | uint32_t(header[4]) << 16 |
                  uint32_t(header[5]) << 24;
  if (header[0] != 'B' || header[1] != 'M' || size < 14 + 40)
    throw StreamReadError("Invalid bitmap in image list.");
  // The remaining length is checked before the buffer is sized from the stored value.
  CheckAvailable(s_, int64_t(size) - 6, 1);
  v.assign(size, 0);
  std::memcpy(v.data(), header, sizeof header);
  s_.ReadExact(v.data() + 6, size - 6);
}
void StreamFieldReader::Actions(const char*, TVoActions& v) { ReadActionsRecord(s_, v); }
void StreamFieldReader::Group(const char*, TVoActionsGroup& v) { ReadActionsGroupRecord(s_, v); }

int StreamFieldReader::VersionWord(int current) {
  int32_t version = ReadInt32(s_);
  // A version above current, or a negative one, is refused. An older version is returned so the
  // fields can be read as that version wrote them.
  if (version < 0 || version > current) throw DataVersionException();
  return version;
}
void StreamFieldReader::BeginRecord(const char*) {
  // The counter is put back before throwing, because EndRecord does not run when the pass is
  // abandoned by an exception.
  if (++depth_ > kMaxRecordNesting) {
    --depth_;
    throw NestingTooDeepError();
  }
}
size_t StreamFieldReader::BeginList(const char*, size_t, int64_t minElementSize) {
  // A minimum element size below 1 is raised to 1. The count is read before depth rises, so a bad
  // count throws with depth unchanged; EndList takes the level back.
  int32_t n = ReadCount(s_, minElementSize < 1 ? 1 : minElementSize);
  if (++depth_ > kMaxRecordNesting) {
    --depth_;
    throw NestingTooDeepError();
  }
  return static_cast<size_t>(n);
}

// ---- class streams -----------------------------------------------------------

void WriteObjectProps(Stream& s, ObjectProps& props) {
  StreamFieldWriter w(s);
  // Top writes the version word itself, so the stream starts with the int32 version followed by
  // the fields.
  w.Top(props, props.CurrentVersion());
}

void ReadObjectProps(Stream& s, ObjectProps& props) {
  StreamFieldReader r(s);
  r.Top(props, props.CurrentVersion());
  // AfterRead runs only once every field has been read without an exception.
  props.AfterRead();
}

}  // namespace kv
