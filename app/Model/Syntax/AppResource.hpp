// Finds files the app carries: first in the app folder's resources/ (so an installed app can
// carry its own), then among the resources compiled into the app (":/resources/"). Reads the file
// system only; any thread.
#pragma once

#include <QString>

#include <optional>

// The path of the resource `name` with extension `extension` ("grammars/rust/highlights", "scm"),
// or none.
std::optional<QString> appResourcePath(const QString& name, const QString& extension);
