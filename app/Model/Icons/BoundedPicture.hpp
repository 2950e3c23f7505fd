// Decodes pictures that come from outside (a project's icon files, downloaded logos, stored logo
// files) without letting one of them take the app's memory: a bitmap whose header declares more
// pixels than `kMostPixels` is refused before a byte of it is decoded, and a picture is kept no
// larger than the size it is shown at.
//
// Pure functions over an image reader: any thread.
#pragma once

#include <QImage>
#include <QImageReader>

namespace BoundedPicture {

// 8 megapixels, 32 MiB as 32-bit pixels: far more than any icon or logo needs (a 2,896-pixel
// square), and little enough that a few decoded at once on the thread pool stay small.
constexpr qint64 kMostPixels = 8 * 1024 * 1024;

// Whether the reader's current image is scalable (drawn at whatever size it is asked for) or
// declares a size of at most `kMostPixels`. A size the reader cannot tell before decoding counts
// as fitting: Qt's own allocation limit still holds then.
bool fits(QImageReader& reader);

// The reader's current picture drawn no larger than `side` pixels on its longer side: a scalable
// picture is drawn at `side`, a bitmap larger than that is scaled down (at decoding where its
// format can), a smaller one keeps its size. Null when it does not fit or cannot be read.
QImage read(QImageReader& reader, int side);

}  // namespace BoundedPicture
