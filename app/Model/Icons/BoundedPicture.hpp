// Decodes pictures that come from outside (a project's icon files, downloaded logos, stored logo
// files) without letting one of them take the app's memory: every picture a file holds is measured
// in its own header before a byte of it is decoded, nested ones included (an icon file's entries,
// each a bitmap or a whole PNG of any size), and a file whose pictures together declare more than
// `kMostPixels`, or one whose size cannot be told beforehand, is refused. A picture is kept no
// larger than the size it is shown at.
//
// A scalable picture (SVG) declares no pixels here: the bitmaps it holds are measured where its
// text is cleaned (SafeSvg), which must come first.
//
// Pure functions over bytes: any thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

namespace BoundedPicture {

// 8 megapixels, 32 MiB as 32-bit pixels: far more than any icon or logo needs (a 2,896-pixel
// square), and little enough that a few decoded at once on the thread pool stay small.
constexpr qint64 kMostPixels = 8 * 1024 * 1024;

// The format an image reader finds in `bytes` ("png", "ico", "svg", …); empty when none reads
// them. Nothing is decoded.
QByteArray formatOf(const QByteArray& bytes);

bool isScalable(const QByteArray& format);

// The sizes the pictures in `bytes` (of `format`) declare, read from their headers: one for most
// formats; one per entry of an .ico or .cur file (the entry's PNG or bitmap header) and per PNG
// element of an .icns file. An invalid size stands for a picture whose size cannot be told
// (a header cut short, an entry beyond the file's end, a JPEG 2000 element). Empty for SVG.
QList<QSize> declaredSizes(const QByteArray& bytes, const QByteArray& format);

// The pixels of every picture `bytes` declares, added up; -1 when one of them cannot be told.
qint64 declaredPixels(const QByteArray& bytes, const QByteArray& format);

// Whether the pictures of `bytes` together declare at most `kMostPixels`, each telling its size.
bool fits(const QByteArray& bytes, const QByteArray& format);

// The picture of `bytes` (read as `format`, or as what it holds when empty) drawn no larger than
// `side` pixels on its longer side: a scalable picture is drawn at `side`, a bitmap larger than
// that is scaled down (at decoding where its format can), a smaller one keeps its size; of an
// icon file its largest entry. Null when it does not fit or cannot be read.
QImage read(const QByteArray& bytes, int side, const QByteArray& format = {});

}  // namespace BoundedPicture
