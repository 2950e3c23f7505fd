// Cleans an SVG document before Qt's renderer reads it. The renderer would open by itself any file
// an `<image>` names (one outside a project, a FIFO whose open never returns and then holds the
// process at quit) and decode whole every bitmap the document holds, whatever its size.
//
// What stays: references inside the document ("#…"), and bitmaps an `<image>` holds as a `data:`
// address or names as a file the caller hands over (`Resolve`), written into the document as
// `data:` addresses; those bitmaps together may hold at most 8 MiB and declare at most
// `BoundedPicture::kMostPixels`,
// each measured in its header, nested pictures included, and never another SVG (which could hold
// references of its own). Every other `href` is dropped, as are processing instructions; a
// document with a DTD (whose entities could hide a reference) is refused.
//
// Pure function over bytes and the caller's resolver: any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace SafeSvg {

// The bytes of the file an `<image>` names (its `href` as written), when the caller allows that
// file; none drops the reference.
using Resolve = std::function<std::optional<QByteArray>(const QString& href)>;

// The document as above; none when it is refused. Without `resolve`, every file is dropped.
std::optional<QByteArray> cleaned(const QByteArray& svg, const Resolve& resolve = {});

}  // namespace SafeSvg
