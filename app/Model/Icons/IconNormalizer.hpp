// Redraws a downloaded logo or site icon into a 128 by 128 PNG on a transparent background, so
// every web icon of the app has one size and format: the picture is scaled until its longer side
// is 128 pixels and centred; the margins along its shorter side stay transparent.
//
// Refused: a body of 2,000,000 bytes or more, bytes no image reader of the app can decode (PNG,
// JPEG, GIF, ICO and SVG always; WebP, TIFF, ICNS and others with Debian's image format plugins),
// a bitmap whose largest image is below 16 pixels on both sides, a picture whose longer side
// is more than `maxAspect` times its shorter one, or a file whose pictures (every entry of an
// icon file included) declare more pixels than `BoundedPicture::kMostPixels` together (refused
// before any is decoded).
//
// An SVG is drawn with no reference to anything outside it (SafeSvg, without files): only
// references inside the document and the bitmaps it holds as `data:` addresses stay; a
// compressed one (svgz) is refused. A downloaded picture can thus never show a file of this
// computer or make a request of its own.
//
// Pure function over bytes: any thread (the finder runs it on the global thread pool).
#pragma once

#include <QByteArray>

#include <limits>
#include <optional>

namespace IconNormalizer {

constexpr int kSide = 128;
constexpr qint64 kMostBytes = 2'000'000;
constexpr int kLeastPixels = 16;
constexpr double kAnyAspect = std::numeric_limits<double>::infinity();

std::optional<QByteArray> normalized(const QByteArray& body, double maxAspect);

}  // namespace IconNormalizer
