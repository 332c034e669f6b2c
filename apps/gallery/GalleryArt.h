// The gallery's own pictures, drawn at start-up and added to the resource
// store by ID: a soft landscape for picture backgrounds ("GalleryPicture")
// a twelve-frame progress ring for the animate buttons ("GalleryRing") and a
// round play button strip for the image buttons ("GalleryPlay").
#pragma once

namespace qx::gallery {

inline constexpr const char16_t* kPictureID = u"GalleryPicture";
inline constexpr const char16_t* kRingID = u"GalleryRing";
inline constexpr int kRingFrames = 12;
inline constexpr int kRingSize = 40;
// A round play button: normal, hot and pressed frames of kPlaySize square.
inline constexpr const char16_t* kPlayID = u"GalleryPlay";
inline constexpr int kPlaySize = 30;

// Adds both pictures to the resource store (once).
void RegisterGalleryImages();

}  // namespace qx::gallery
