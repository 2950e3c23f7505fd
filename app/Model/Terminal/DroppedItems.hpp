// What a drag or a paste onto a session terminal brings: files and folders (as file URLs), or one
// image as PNG bytes. Plain value; any thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

struct DroppedItems {
    enum class Kind { Files, Image };
    Kind kind = Kind::Files;
    QList<QUrl> files;
    QByteArray png;

    bool operator==(const DroppedItems&) const = default;
};
