// Redraws a downloaded logo or site icon into a 128 by 128 PNG on a transparent background, so
// every web icon of the app has one size and format: the picture is scaled until its longer side
// is 128 pixels and centred; the margins along its shorter side stay transparent.
//
// Refused: a body of 2,000,000 bytes or more, bytes no image reader of the app can decode (PNG,
// JPEG, GIF, ICO and SVG always; WebP, TIFF, ICNS and others with Debian's image format plugins),
// a bitmap whose largest image is below 16 pixels on both sides, a picture whose longer side
// is more than `maxAspect` times its shorter one, or a bitmap that declares more pixels than
// `BoundedPicture::kMostPixels` (refused before it is decoded).
//
// An SVG is drawn with no reference to anything outside it: every `href` (an image, a `use`) that
// neither points inside the document ("#…") nor holds a bitmap as a `data:` address is dropped
// before it is read, as are processing instructions; a document with a DTD (whose entities could
// hide a reference) or compressed (svgz) is refused. A downloaded picture can thus never show a
// file of this computer or make a request of its own.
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

// The SVG document without references outside it, as above; none when it is refused.
std::optional<QByteArray> withoutReferences(const QByteArray& svg);

}  // namespace IconNormalizer
