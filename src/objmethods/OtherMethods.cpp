// Timer, Image and VariableList (desktop only).
#include "actions/ActionError.h"
#include "actions/Handles.h"
#include "actions/VariableCommands.h"
#include "components/VisualContainers.h"
#include "components/VisualViews.h"
#include "methods/FilePaths.h"
#include "methods/MethodSupport.h"
#include "model/Global.h"
#include "model/Records.h"
#include "objmethods/ObjectAccess.h"
#include "objmethods/ObjectMethods.h"

namespace kv {

// Image's SetBounds reuses the common bounds logic, with ImageMethod's LiveProps check in place of
// a Panel class check.
void SetBoundsMethod(MethodCall& c);  // CommonMethods.cpp

namespace {

// ImageLoad refuses files larger than this 64 MiB limit (67,108,864 bytes), as well as empty
// files.
constexpr int64_t kMaxPictureFile = 64 * 1024 * 1024;

// ---- Timer -------------------------------------------------------------------

void TimerMethod(MethodCall& c) {
  auto* p = LiveProps<TVoTimerProps>(c);
  if (p == nullptr || c.isWeb) return;
  bool on = false;
  int32_t interval = 0;
  if (c.method == u"SetEnabled") {
    if (GetBooleanArgument(Given(c, 1), on)) SetPlacedProperty(c, u"Enabled", on);
  } else if (c.method == u"GetEnabled") {
    SetBooleanResult(Given(c, 1), p->Enabled);
  } else if (c.method == u"SetInterval") {
    if (GetIntegerArgument(Given(c, 1), interval)) SetPlacedProperty(c, u"Interval", interval);  // not negative
  } else if (c.method == u"GetInterval") {
    SetIntegerResult(Given(c, 1), p->Interval);
  }
}

// ---- Image -------------------------------------------------------------------

String PictureClassOf(StringView fileName) {
  // The extension test ignores case, and taking the file name first keeps a dot in a folder name
  // out of the test. For example, "C:\Pics\Photo.JPG" gives ".jpg" and TJPEGImage, while a name
  // without a dot gives an empty class.
  String name = AsciiLowerCase(ExtractFileName(fileName));
  size_t dot = name.rfind(u'.');
  String ext = dot == String::npos ? String() : name.substr(dot);
  if (ext == u".jpg" || ext == u".jpeg" || ext == u".jpe") return u"TJPEGImage";
  if (ext == u".bmp") return u"TBitmap";
  if (ext == u".ico") return u"TIcon";
  if (ext == u".wmf" || ext == u".emf") return u"TMetafile";
  if (ext == u".png") return u"TPngImage";
  if (ext == u".gif") return u"TGIFImage";
  if (ext == u".tif" || ext == u".tiff") return u"TWICImage";
  return {};
}

void ImageLoad(MethodCall& c, TVoImageProps& p) {
  String name;
  // A non-string or empty name does nothing and raises no error.
  if (!GetStringArgument(Given(c, 1), name) || name.empty()) return;
  // The path is made absolute before the extension check and before the open.
  name = AbsoluteArgumentPath(name);
  String cls = PictureClassOf(name);
  if (cls.empty()) RaiseActionError(QuotedMessage(u"Unknown picture file extension: ", name));
  IFileSystem* files = Platform().files;
  auto in = files ? files->Open(name, FileOpen::ReadShared) : nullptr;
  if (!in) RaiseActionError(QuotedMessage(u"Cannot open file ", name));
  int64_t size = in->Size();
  // Only sizes from 1 byte to kMaxPictureFile are read. Any other size reports the same message as
  // a failed open.
  if (size <= 0 || size > kMaxPictureFile) RaiseActionError(QuotedMessage(u"Cannot open file ", name));
  TPicture picture;
  picture.ClassName = cls;
  picture.Data.resize(static_cast<size_t>(size));
  // A short read counts as a failure to open.
  if (in->Read(picture.Data.data(), picture.Data.size()) != picture.Data.size())
    RaiseActionError(QuotedMessage(u"Cannot open file ", name));
  // The stored class comes from the file name's extension, not from the file's contents.
  SetPlacedProperty(c, u"Picture", std::move(picture));
}

// The format a picture class is written in; false for the classes that
// are only read (icons, metafiles).
bool WrittenFormat(StringView cls, PictureFormat& format) {
  // Icons and metafiles reach the final else and return false.
  if (cls == u"TPngImage") format = PictureFormat::Png;
  else if (cls == u"TJPEGImage") format = PictureFormat::Jpeg;
  else if (cls == u"TBitmap") format = PictureFormat::Bmp;
  else if (cls == u"TGIFImage") format = PictureFormat::Gif;
  else if (cls == u"TWICImage") format = PictureFormat::Tiff;
  else return false;
  return true;
}

// Saves the picture in the format of the file name's extension: its own
// bytes when it already has that format, else converted by the platform's
// codecs. A format that cannot be written is an action error naming it.
void ImageSave(MethodCall& c, TVoImageProps& p) {
  String name;
  // An empty picture writes nothing and raises no error.
  if (!GetStringArgument(Given(c, 1), name) || name.empty() || p.Picture.Empty()) return;
  name = AbsoluteArgumentPath(name);
  const String cls = PictureClassOf(name);
  if (cls.empty()) RaiseActionError(QuotedMessage(u"Unknown picture file extension: ", name));
  const std::vector<uint8_t>* bytes = &p.Picture.Data;
  std::vector<uint8_t> converted;
  // When the class matches, the stored bytes are written unchanged, for example a PNG record saved
  // to ".png". For ".bmp" from a PNG, the bytes are encoded through Pictures().Encode.
  if (cls != p.Picture.ClassName) {
    PictureFormat format{};
    if (!WrittenFormat(cls, format) || !Pictures().Encode(p.Picture.Data, format, converted) || converted.empty()) {
      // The message names the upper-cased extension; for example, saving as "x.ico" names ICO.
      String ext = UpperCase(ExtractFileName(name));
      ext = ext.substr(ext.rfind(u'.') + 1);
      RaiseActionError(QuotedMessage((u"Cannot save the picture as " + ext + u": ").c_str(), name));
    }
    bytes = &converted;
  }
  IFileSystem* files = Platform().files;
  auto out = files ? files->Open(name, FileOpen::Create) : nullptr;
  // A failed open or a short write gives the same error.
  if (!out || out->Write(bytes->data(), bytes->size()) != bytes->size())
    RaiseActionError(QuotedMessage(u"Cannot create file ", name));
}

// Desktop: the picture drawn into a bitmap of its size, on the clipboard.
void ImageCopy(MethodCall& c, TVoImageProps& p) {
  // Copying is the only image method that checks for a web call.
  if (c.isWeb || p.Picture.Empty()) return;
  if (!Pictures().CopyToClipboard(p.Picture.Data)) RaiseActionError(u"Cannot copy the picture to the clipboard.");
}

void ImageMethod(MethodCall& c) {
  auto* p = LiveProps<TVoImageProps>(c);
  if (p == nullptr) return;
  // Loading, saving and SetBounds have no web check of their own.
  if (c.method == u"LoadFromFile") ImageLoad(c, *p);
  else if (c.method == u"SaveToFile") ImageSave(c, *p);
  else if (c.method == u"CopyToClipboard") ImageCopy(c, *p);
  else if (c.method == u"SetBounds") SetBoundsMethod(c);
}

// ---- VariableList --------------------------------------------------------------

TSubVariableList* ListOf(const MethodCall& c) {
  TVariable* a = c.Arg(0);
  if (a == nullptr || (a->VarType != vtRaw && a->VarType != vtPointer)) return nullptr;
  // A sub-list handle, as returned by AddSubList or GetSubList, is tried first. Otherwise element
  // 0 must be a placed VariableList, and its own list is used.
  if (TSubVariableList* sub = TSubVariableList::FromHandle(a->PointerValue)) return sub;
  auto* p = LiveProps<TVoVariableListProps>(c);
  return p ? &p->List : nullptr;
}

// A typed variable (not a literal, not Nil) at element i.
TVariable* Typed(const MethodCall& c, int i) {
  TVariable* a = Given(c, i);
  // Literals and Nil are rejected, so Add receives only a real variable.
  return a != nullptr && a->VarType != vtRaw && a->VarType != vtNil ? a : nullptr;
}

void VariableListMethod(MethodCall& c) {
  if (c.isWeb) return;
  TSubVariableList* list = ListOf(c);
  if (list == nullptr) return;
  const StringView m = c.method;
  int32_t index = 0;
  String name;
  if (m == u"Read" || m == u"Write") {
    TVariable* v = Given(c, 1);
    // Element 1 must be a variable, not a literal, and element 2 the index. The list's Read and
    // Write decide what an out-of-range index does.
    if (v == nullptr || v->VarType == vtRaw || !GetIntegerArgument(Given(c, 2), index)) return;
    m == u"Read" ? list->Read(*v, index) : list->Write(*v, index);
  } else if (m == u"Add") {
    TVariable* v = Typed(c, 1);
    if (v == nullptr) return;
    // Add returns the new position, which goes to element 2 when a result variable is given.
    int32_t at = list->Add(v);
    if (TVariable* r = Given(c, 2)) SetIntegerResult(r, at);
  } else if (m == u"Delete") {
    if (GetIntegerArgument(Given(c, 1), index)) list->Delete(index);
  } else if (m == u"Clear") {
    list->Clear();
  } else if (m == u"GetCount") {
    SetIntegerResult(Given(c, 1), list->GetCount());
  } else if (m == u"AddSubList") {
    TSubVariableList* sub = list->AddSubList();
    // The new sub-list comes back as a handle, which ListOf accepts in element 0 of later calls.
    if (TVariable* r = Given(c, 1)) SetObjectResult(r, sub->Handle());
  } else if (m == u"DeleteSubList") {
    if (GetIntegerArgument(Given(c, 1), index)) list->DeleteSubList(index);
  } else if (m == u"ClearSubLists") {
    list->ClearSubLists();
  } else if (m == u"GetSubList") {
    TVariable* r = Given(c, 1);
    if (r == nullptr || !GetIntegerArgument(Given(c, 2), index)) return;
    TSubVariableList* sub = list->GetSubList(index);
    // When GetSubList returns nullptr for the index, the result is set to an empty ObjectRef.
    SetObjectResult(r, sub ? sub->Handle() : ObjectRef{});
  } else if (m == u"GetSubCount") {
    SetIntegerResult(Given(c, 1), list->GetSubCount());
  } else if (m == u"SaveToFile") {
    // The file name is passed as given, without AbsoluteArgumentPath, unlike the Image methods.
    if (GetStringArgument(Given(c, 1), name) && !list->SaveToFile(name)) RaiseActionError(u"Failed to write file.");
  } else if (m == u"LoadFromFile") {
    if (GetStringArgument(Given(c, 1), name) && !list->LoadFromFile(name)) RaiseActionError(u"Failed to read file.");
  }
}

}  // namespace

void RegisterOtherObjectMethods() {
  // Timer's SetEnabled and GetEnabled are attached here to TimerMethod, which reads the timer's
  // own record.
  for (const char16_t* name : {u"SetEnabled", u"GetEnabled", u"SetInterval", u"GetInterval"})
    AttachMethodHandler(otTimer, name, TimerMethod);
  for (const char16_t* name : {u"LoadFromFile", u"SaveToFile", u"SetBounds", u"CopyToClipboard"})
    AttachMethodHandler(otImage, name, ImageMethod);
  for (const char16_t* name : {u"Read", u"Write", u"Add", u"Delete", u"Clear", u"GetCount", u"AddSubList",
                               u"DeleteSubList", u"ClearSubLists", u"GetSubList", u"GetSubCount", u"SaveToFile",
                               u"LoadFromFile"})
    AttachMethodHandler(otVariableList, name, VariableListMethod);
}

}  // namespace kv
