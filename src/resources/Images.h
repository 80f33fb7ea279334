#pragma once
// The program's pictures. They live as PNG files under src/resources/images/ and are built
// into the Qt backend as ":/images/<name>.png"; src/resources/tools/make_images.py draws them.

// Margin images (bitmap 22902): a strip of 14 images of 16 x 16, white is the mask colour.
constexpr int kMarginImageSize = 16;
constexpr int kMarginImageCount = 14;

// The margin cursor (22900) is 32 x 32 with its hot spot at the arrow's tip.
constexpr int kMarginCursorSize = 32;
constexpr int kMarginCursorHotSpotX = 11;
constexpr int kMarginCursorHotSpotY = 0;

// Toolbar 111's button images are 16 x 16, one per button that is not a separator, in order.
constexpr int kToolbarImageSize = 16;

// The resource path of a picture in the Qt backend's resources, by kind and id.
constexpr const char* kImagePathFormatBitmap = ":/images/bitmap_%d.png";
constexpr const char* kImagePathFormatToolbar = ":/images/toolbar_%d.png";
constexpr const char* kImagePathFormatIcon = ":/images/icon_%d.png";
constexpr const char* kImagePathFormatCursor = ":/images/cursor_%d.png";
