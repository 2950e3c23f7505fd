// How a folder is written for people: a path on this computer under the user's home folder starts
// with "~". Pure function; reads the home folder from the environment; any thread.
#pragma once

#include <QString>

// `path` with the home folder written as "~" when `isLocal` (the host is this computer) and the
// path is the home folder or lies below it; any other path, and every remote path, unchanged.
QString abbreviatedPath(const QString& path, bool isLocal);
