// libFuzzer target: a folder tree made from the input (names of any UTF-16
// units, sizes, depths, links) is laid out and written as a disc image,
// which our own reader must read back. Invariants: the image has the
// size of its layout; both trees list every entry of the layout once,
// under names that keep each tree's rules, with the bytes of the source
// file. Seeds: fuzz/corpus/iso_tree.
#include <map>

#include "FuzzSupport.h"
#include "cdmenu/IsoLayout.h"
#include "cdmenu/IsoMemoryTree.h"
#include "cdmenu/IsoNames.h"
#include "cdmenu/IsoReader.h"
#include "cdmenu/IsoWriter.h"

using namespace kv;
using namespace kv::iso;

namespace {

class VectorSink : public IImageSink {
 public:
  std::vector<uint8_t> bytes;
  bool Write(const uint8_t* data, size_t count, std::string&) override {
    bytes.insert(bytes.end(), data, data + count);
    return true;
  }
};

struct Input {
  const uint8_t* data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// The path of a node in one tree, as the reader gives it.
String TreePath(const IsoLayout& layout, uint32_t index, bool joliet) {
  String path;
  for (uint32_t i = index; i != 0; i = layout.Nodes()[i].parent) {
    const IsoNode& n = layout.Nodes()[i];
    String name = joliet ? n.jolietName : n.isoName;
    if (!joliet) {
      size_t semi = name.rfind(u';');
      if (semi != String::npos) name.resize(semi);
      if (!name.empty() && name.back() == u'.') name.pop_back();
    }
    path = path.empty() ? name : name + u"/" + path;
  }
  return path;
}

bool IsoNameValid(const IsoNode& n) {
  const String& s = n.isoName;
  size_t limit = n.folder ? kIsoFolderNameMax : kIsoFileNameMax + 2;
  if (s.empty() || s.size() > limit) return false;
  int dots = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c == u'.') ++dots;
    else if (c == u';') return !n.folder && s.substr(i) == u";1" && dots == 1;
    else if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'~'))
      return false;  // d-characters, and the "~n" of names made unique
  }
  return n.folder && dots == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  Input in{data, size};
  MemoryTree tree;
  std::vector<String> stack;  // open folders
  int count = 0;
  while (in.More() && count++ < 300) {
    uint8_t op = in.Byte();
    size_t len = 1 + in.Byte() % 90;
    String name;
    for (size_t i = 0; i < len && in.More(); ++i) {
      char16_t c = static_cast<char16_t>(in.Byte() | (op & 0x80 ? in.Byte() << 8 : 0x60));
      if (c == 0 || c == u'/') c = u'x';
      name.push_back(c);
    }
    if (name.empty()) name = u"n";
    String parent;
    for (const String& s : stack) parent += (parent.empty() ? u"" : u"/") + s;
    String path = parent.empty() ? name : parent + u"/" + name;
    if (tree.Find(path)) continue;
    switch (op % 5) {
      case 0:
      case 1: {
        size_t bytes = (in.Byte() << 4 | in.Byte()) % 9000;
        std::vector<uint8_t> content(bytes);
        for (size_t k = 0; k < bytes; ++k) content[k] = static_cast<uint8_t>(k * 7 + op);
        tree.AddFile(path, std::move(content), static_cast<int64_t>(op) * 86400 * 300);
        break;
      }
      case 2:
        tree.AddFolder(path);
        stack.push_back(name);
        break;
      case 3:
        if (!stack.empty()) stack.pop_back();
        break;
      case 4:
        tree.AddLink(path);
        break;
    }
  }

  IsoLayout layout;
  IsoOptions options;
  options.label = u"Fuzz \xD83D\xDE00 label that is long";
  options.date = IsoDate{2026, 12, 14, 10, 30, 0, 60};
  std::string error;
  FUZZ_CHECK(layout.Build(tree, options, [](const LogLine&) {}, error));
  VectorSink sink;
  FUZZ_CHECK(WriteImage(layout, tree, sink, {}).kind == WriteOutcome::Done);
  FUZZ_CHECK(sink.bytes.size() == uint64_t(layout.TotalSectors) * kSector);

  std::map<String, const MemoryTree::Item*> expected[2];
  for (uint32_t i = 1; i < layout.Nodes().size(); ++i) {
    const IsoNode& n = layout.Nodes()[i];
    FUZZ_CHECK(IsoNameValid(n));
    FUZZ_CHECK(!n.jolietName.empty() && n.jolietName.size() <= kJolietNameMax);
    for (int joliet = 0; joliet < 2; ++joliet) {
      bool fresh = expected[joliet].emplace(TreePath(layout, i, joliet), tree.Find(n.path)).second;
      FUZZ_CHECK(fresh);
    }
  }
  IsoImageReader reader(sink.bytes);
  for (int joliet = 0; joliet < 2; ++joliet) {
    auto volume = reader.Read(joliet != 0, error);
    FUZZ_CHECK(volume.has_value());
    FUZZ_CHECK(volume->totalSectors == layout.TotalSectors);
    FUZZ_CHECK(volume->entries.size() == layout.Nodes().size() - 1);
    for (const ReadEntry& e : volume->entries) {
      auto it = expected[joliet].find(e.path);
      FUZZ_CHECK(it != expected[joliet].end());
      FUZZ_CHECK(e.folder == (it->second->kind == EntryKind::Folder));
      if (!e.folder) FUZZ_CHECK(reader.Contents(e) == it->second->bytes);
    }
  }
  return 0;
}
