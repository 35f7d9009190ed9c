/*
 * Writes a disc image for an already computed layout as one sequential byte stream. ImageBuilder
 * emits the system area, the primary and Joliet descriptors and the terminator, then both trees'
 * path tables and directories, then each file's data. Output batches these bytes into 1 MiB chunks
 * for an IImageSink and reports progress per chunk. Records carry the sector numbers the layout
 * assigned, so the emission order and padding here must follow the layout's. WriteImageFile wraps
 * this with a FILE sink writing to a ".part" file, which is renamed to the target only when
 * everything succeeded.
 */
#include "cdmenu/IsoWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kv::iso {
namespace {

constexpr size_t kChunk = 1 << 20;

void Le16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void Be16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8), p[1] = uint8_t(v); }
void Le32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
void Be32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * (3 - i))); }
// ISO 9660 stores many numbers in both byte orders, little-endian first; Both16 and Both32 write
// the pair.
void Both16(uint8_t* p, uint16_t v) { Le16(p, v), Be16(p + 2, v); }
void Both32(uint8_t* p, uint32_t v) { Le32(p, v), Be32(p + 4, v); }

std::vector<uint8_t> Ascii(StringView s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::vector<uint8_t> Ucs2Be(StringView s) {
  std::vector<uint8_t> out;
  // Each UTF-16 unit becomes two bytes, high byte first.
  for (char16_t c : s) out.push_back(uint8_t(c >> 8)), out.push_back(uint8_t(c));
  return out;
}

// A text field padded with spaces (one byte each, or UCS-2 spaces).
void Field(uint8_t* p, size_t size, const std::vector<uint8_t>& text, bool ucs2) {
  // In UCS-2 mode even bytes are 0 and odd ones ' ', giving 0x0020 spaces; text longer than size
  // is cut.
  for (size_t i = 0; i < size; ++i) p[i] = ucs2 && i % 2 == 0 ? 0 : ' ';
  if (!text.empty()) std::memcpy(p, text.data(), std::min(size, text.size()));
}

// One directory record.
std::vector<uint8_t> Record(uint32_t extent, uint32_t size, const IsoDate& date, bool folder,
                            const std::vector<uint8_t>& id) {
  // The record starts zero-filled, so the bytes not set below stay 0.
  std::vector<uint8_t> r(RecordBytes(static_cast<uint32_t>(id.size())), 0);
  r[0] = static_cast<uint8_t>(r.size());
  Both32(&r[2], extent);
  Both32(&r[10], size);
  EncodeRecordDate(date, &r[18]);
  // Flag bit 1 marks a directory, the bit the reader tests.
  r[25] = folder ? 2 : 0;
  // Volume sequence number 1: a set of one disc.
  Both16(&r[28], 1);
  r[32] = static_cast<uint8_t>(id.size());
  std::memcpy(&r[33], id.data(), id.size());
  return r;
}

class Output {
 public:
  Output(IImageSink& sink, uint64_t total, const Progress& progress)
      : sink_(sink), total_(total), progress_(progress) {
    buf_.reserve(kChunk);
  }
  bool failed = false, cancelled = false;
  std::string error;

  void Put(const uint8_t* p, size_t n) {
    // After a failure, further bytes are dropped and not counted in written_.
    while (n > 0 && !failed) {
      size_t take = std::min(n, kChunk - buf_.size());
      buf_.insert(buf_.end(), p, p + take);
      written_ += take;
      p += take, n -= take;
      if (buf_.size() == kChunk) Flush();
    }
  }
  void Put(const std::vector<uint8_t>& v) { Put(v.data(), v.size()); }
  void Zeros(uint64_t n) {
    // One shared zero sector feeds runs of any length.
    static const uint8_t zero[kSector] = {};
    while (n > 0 && !failed) {
      size_t take = static_cast<size_t>(std::min<uint64_t>(n, kSector));
      Put(zero, take);
      n -= take;
    }
  }
  // Fills to the next sector boundary; the outer modulo makes this 0, not a whole sector, when
  // already on a boundary.
  void PadSector() { Zeros((kSector - written_ % kSector) % kSector); }
  // Bytes handed over so far, written or still buffered.
  uint64_t Position() const { return written_; }
  void Flush() {
    if (failed || buf_.empty()) return;
    // After a failed write done_ still advances, but no progress call follows.
    if (!sink_.Write(buf_.data(), buf_.size(), error)) failed = true;
    done_ += buf_.size();
    buf_.clear();
    // The callback gets the bytes flushed and the planned total; returning false sets cancelled,
    // which Stopped later sees.
    if (!failed && progress_ && !progress_(done_, total_)) cancelled = true;
  }

 private:
  IImageSink& sink_;
  uint64_t total_, done_ = 0, written_ = 0;
  const Progress& progress_;
  std::vector<uint8_t> buf_;
};

class ImageBuilder {
 public:
  ImageBuilder(const IsoLayout& layout, ISourceTree& tree, Output& out) : l_(layout), tree_(tree), out_(out) {}

  WriteOutcome Run() {
    // Sectors 0 to 15 are the zero-filled system area; descriptors start at sector 16, where the
    // reader looks.
    Emit(std::vector<uint8_t>(16 * kSector, 0));
    Emit(Descriptor(false));
    Emit(Descriptor(true));
    std::vector<uint8_t> end(kSector, 0);
    // Type 255 ends the descriptor set.
    end[0] = 255;
    std::memcpy(&end[1], "CD001", 5);
    end[6] = 1;
    Emit(end);
    PathTables(false);
    PathTables(true);
    for (uint32_t f : l_.Folders()) Directory(f, false);
    for (uint32_t f : JolietFolders()) Directory(f, true);
    // The metadata writes are not checked one by one: a write failure turns later Puts into
    // no-ops, and a cancel takes effect here.
    if (Stopped()) return Outcome();
    for (uint32_t f : l_.DataOrder()) {
      // File data follows in DataOrder; any error or cancel stops at that file.
      if (!Contents(l_.Nodes()[f])) return Outcome();
    }
    out_.Flush();
    return Outcome();
  }

 private:
  bool Stopped() const { return out_.failed || out_.cancelled || !sourceError_.empty(); }

  WriteOutcome Outcome() {
    out_.Flush();
    // A source error takes precedence over an output error, and an output error over a cancel.
    if (!sourceError_.empty()) return {WriteOutcome::SourceError, u"Source File Error: " + sourceError_, sourceError_};
    if (out_.failed)
      return {WriteOutcome::OutputError, u"Output File Error: " + FromUtf8(out_.error), FromUtf8(out_.error)};
    if (out_.cancelled) return {WriteOutcome::Cancelled, u"Write cancelled!", {}};
    return {};
  }

  void Emit(const std::vector<uint8_t>& bytes) { out_.Put(bytes); }
  void PadSector() { out_.PadSector(); }

  std::vector<uint32_t> JolietFolders() const {
    // Breadth-first from the root (index 0) over jolietChildren; the index loop stays valid while
    // push_back grows the vector, and parents come before their children, as path-table parent
    // numbers need.
    std::vector<uint32_t> order{0};
    for (size_t i = 0; i < order.size(); ++i)
      for (uint32_t c : l_.Nodes()[order[i]].jolietChildren)
        if (l_.Nodes()[c].folder) order.push_back(c);
    return order;
  }

  std::vector<uint8_t> Id(const IsoNode& n, bool joliet) const {
    return joliet ? Ucs2Be(n.jolietName) : Ascii(n.isoName);
  }

  std::vector<uint8_t> Descriptor(bool joliet) {
    std::vector<uint8_t> d(kSector, 0);
    d[0] = joliet ? 2 : 1;
    std::memcpy(&d[1], "CD001", 5);
    d[6] = 1;
    Field(&d[8], 32, {}, joliet);  // system identifier
    Field(&d[40], 32, joliet ? Ucs2Be(l_.JolietLabel) : Ascii(l_.IsoLabel), joliet);
    Both32(&d[80], l_.TotalSectors);
    // This escape sequence marks the descriptor as Joliet; it is one of the three the reader
    // accepts.
    if (joliet) std::memcpy(&d[88], "%/E", 3);  // UCS-2 level 3
    Both16(&d[120], 1);
    Both16(&d[124], 1);
    // Logical block size; the set size and sequence number before it are both 1 for a single disc.
    Both16(&d[128], kSector);
    const IsoNode& root = l_.Nodes()[0];
    Both32(&d[132], joliet ? l_.JolietPathTableBytes : l_.IsoPathTableBytes);
    // The L path table address is stored little-endian only, the M one big-endian only.
    Le32(&d[140], joliet ? l_.JolietPathTable : l_.IsoPathTable);
    Be32(&d[148], joliet ? l_.JolietPathTableM : l_.IsoPathTableM);
    std::vector<uint8_t> rootRecord = Record(joliet ? root.jolietDir : root.isoDir,
                                             joliet ? root.jolietDirBytes : root.isoDirBytes, root.date, true, {0});
    // The root record here is exactly 34 bytes, the size of a record with the one-byte identifier
    // 0.
    std::memcpy(&d[156], rootRecord.data(), 34);
    Field(&d[190], 128, {}, joliet);  // volume set
    Field(&d[318], 128, {}, joliet);  // publisher
    Field(&d[446], 128, {}, joliet);  // data preparer
    Field(&d[574], 128, joliet ? Ucs2Be(u"KESTROVA") : Ascii(u"KESTROVA"), joliet);  // application
    Field(&d[702], 37, {}, joliet);
    Field(&d[739], 37, {}, joliet);
    Field(&d[776], 37, {}, joliet);
    EncodeVolumeDate(l_.Created, &d[813]);
    EncodeVolumeDate(l_.Created, &d[830]);
    // Sixteen '0' digits and a zero time-zone byte mean the date is not specified.
    std::memset(&d[847], '0', 16);  // no expiration
    d[863] = 0;
    std::memset(&d[864], '0', 16);  // effective at once
    d[880] = 0;
    // File structure version.
    d[881] = 1;
    return d;
  }

  void PathTables(bool joliet) {
    std::vector<uint32_t> folders = joliet ? JolietFolders() : l_.Folders();
    // Each tree gets an L table (little-endian) and then an M table (big-endian), each padded to a
    // whole sector.
    for (int bigEndian = 0; bigEndian < 2; ++bigEndian) {
      for (uint32_t f : folders) {
        const IsoNode& n = l_.Nodes()[f];
        // The root's identifier is the single byte 0.
        std::vector<uint8_t> id = f == 0 ? std::vector<uint8_t>{0} : Id(n, joliet);
        // Eight fixed bytes, the identifier, and one pad byte when its length is odd: a 5-byte
        // identifier gives 14 bytes.
        std::vector<uint8_t> r(8 + id.size() + id.size() % 2, 0);
        r[0] = static_cast<uint8_t>(id.size());
        uint32_t extent = joliet ? n.jolietDir : n.isoDir;
        const IsoNode& parent = l_.Nodes()[n.parent];
        uint16_t parentNumber = joliet ? parent.jolietNumber : parent.isoNumber;
        if (bigEndian) {
          Be32(&r[2], extent), Be16(&r[6], parentNumber);
        } else {
          Le32(&r[2], extent), Le16(&r[6], parentNumber);
        }
        std::memcpy(&r[8], id.data(), id.size());
        Emit(r);
      }
      PadSector();
    }
  }

  void Directory(uint32_t index, bool joliet) {
    const IsoNode& n = l_.Nodes()[index];
    const IsoNode& parent = l_.Nodes()[n.parent];
    // start lies on a sector boundary because everything written before it was padded.
    const uint64_t start = out_.Position();
    auto put = [&](const std::vector<uint8_t>& r) {
      // Records may not cross a sector, so one that would overflow first zero-fills the rest of
      // this sector; with 8 bytes left, a 40-byte record gets 8 zeros and starts the next sector.
      if ((out_.Position() - start) % kSector + r.size() > kSector) PadSector();
      Emit(r);
    };
    // "." and then "..", with identifiers 0 and 1, as the reader expects first.
    put(Record(joliet ? n.jolietDir : n.isoDir, joliet ? n.jolietDirBytes : n.isoDirBytes, n.date, true, {0}));
    put(Record(joliet ? parent.jolietDir : parent.isoDir, joliet ? parent.jolietDirBytes : parent.isoDirBytes,
               parent.date, true, {1}));
    for (uint32_t c : joliet ? n.jolietChildren : n.isoChildren) {
      const IsoNode& child = l_.Nodes()[c];
      // Folders point at their own directory in this tree; files point at the data extent both
      // trees share, with the size cast to 32 bits.
      if (child.folder)
        put(Record(joliet ? child.jolietDir : child.isoDir, joliet ? child.jolietDirBytes : child.isoDirBytes,
                   child.date, true, Id(child, joliet)));
      else
        put(Record(child.extent, static_cast<uint32_t>(child.size), child.date, false, Id(child, joliet)));
    }
    PadSector();
  }

  bool Contents(const IsoNode& n) {
    std::string why;
    std::unique_ptr<ISourceFile> file = tree_.Open(n.path, why);
    const String shown = tree_.DisplayPath(n.path);
    if (!file) {
      sourceError_ = shown + u": " + FromUtf8(why);
      return false;
    }
    std::vector<uint8_t> chunk(kChunk);
    uint64_t left = n.size;
    while (left > 0) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(left, kChunk)), got = 0;
      if (!file->Read(chunk.data(), want, got, why)) {
        sourceError_ = shown + u": " + FromUtf8(why);
        return false;
      }
      // A file shorter than planned ends here with left above zero.
      if (got == 0) break;
      out_.Put(chunk.data(), got);
      left -= got;
      if (Stopped()) return false;
    }
    size_t extra = 0;
    // Once the planned size has been read, one more byte read means the file grew after the layout
    // was made.
    if (left == 0) file->Read(chunk.data(), 1, extra, why);
    if (left > 0 || extra > 0) {
      sourceError_ = shown + u": The file changed while the image was written.";
      return false;
    }
    // Data is padded to whole sectors so the next file starts on a sector.
    PadSector();
    return !Stopped();
  }

  const IsoLayout& l_;
  ISourceTree& tree_;
  Output& out_;
  String sourceError_;
};

class FileSink : public IImageSink {
 public:
  FileSink(std::FILE* f, std::string shown) : f_(f), shown_(std::move(shown)) {}
  bool Write(const uint8_t* data, size_t count, std::string& error) override {
    if (std::fwrite(data, 1, count, f_) != count) {
      // The message names the image path and the system's reason.
      error = shown_ + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }

 private:
  std::FILE* f_;
  std::string shown_;
};

}  // namespace

WriteOutcome WriteImage(const IsoLayout& layout, ISourceTree& tree, IImageSink& sink, const Progress& progress) {
  // The total for progress is the whole image size in bytes.
  Output out(sink, uint64_t(layout.TotalSectors) * kSector, progress);
  ImageBuilder builder(layout, tree, out);
  return builder.Run();
}

WriteOutcome WriteImageFile(const IsoLayout& layout, ISourceTree& tree, const String& path, const Progress& progress) {
  namespace fs = std::filesystem;
  const fs::path target = NativePath(path);
  fs::path part = target;
  // Writing goes to "<path>.part", so the target is replaced only by a finished image.
  part += ".part";
  auto fail = [&](const std::string& why) {
    std::error_code ec;
    fs::remove(part, ec);
    String detail = path + u": " + FromUtf8(why);
    return WriteOutcome{WriteOutcome::OutputError, u"Output File Error: " + detail, detail};
  };
#ifdef _WIN32
  std::FILE* f = _wfopen(part.c_str(), L"wb");
#else
  std::FILE* f = std::fopen(part.c_str(), "wb");
#endif
  if (f == nullptr) return fail(std::strerror(errno));
  FileSink sink(f, ToUtf8(path));
  WriteOutcome outcome = WriteImage(layout, tree, sink, progress);
  // Flush and close happen before the outcome is checked, so the file is closed in every case;
  // errno is saved after a failed flush because fclose may change it.
  const bool flushed = std::fflush(f) == 0;
  const std::string flushError = flushed ? std::string() : std::strerror(errno);
  const bool closed = std::fclose(f) == 0;
  // A failed, cancelled or source-broken run removes the part file and returns its own outcome.
  if (outcome.kind != WriteOutcome::Done) {
    std::error_code ec;
    fs::remove(part, ec);
    return outcome;
  }
  if (!flushed || !closed) return fail(flushed ? std::strerror(errno) : flushError);
  std::error_code ec;
  fs::rename(part, target, ec);
  if (ec) {
    // When the rename fails, the old target is removed and the rename is tried once more.
    std::error_code ignored;
    fs::remove(target, ignored);
    fs::rename(part, target, ec);
  }
  if (ec) return fail(ec.message());
  return outcome;
}

}  // namespace kv::iso
