// Pictures of web images: their type and size read from the bytes (the
// formats a stored picture can have and a browser shows), and where a
// picture lies in its object's box.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kv::web {

// The MIME type of the picture bytes; empty for anything else.
std::string PictureMime(const std::vector<uint8_t>& data);
// Width and height in pixels from the picture's header; false when they
// cannot be read.
bool PictureSize(const std::vector<uint8_t>& data, int32_t& width, int32_t& height);

// Where a picture of pw x ph lies in a box of w x h: stretched over the
// box, centred (offset (box - picture) div 2, rounded toward zero, in each
// direction) or at the top-left corner.
struct PicturePlace {
  int32_t left = 0, top = 0, width = 0, height = 0;
};
PicturePlace PlacePicture(int32_t w, int32_t h, int32_t pw, int32_t ph, bool stretch, bool center);

}  // namespace kv::web
