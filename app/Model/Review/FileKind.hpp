// The eight kinds a changed file falls into for the review (code, tests, dependencies, build and
// CI, configuration, documentation, assets, other), told from its path alone, and the name tables
// the impact analysis shares: package manifests and lockfiles.
//
// The first rule that holds decides: manifests and lockfiles, then test files, build files,
// documentation, assets, code, configuration; names are compared as written, folders
// lower-cased. Pure functions; the tables are built once, thread-safe; any thread except for
// `fileKindTitle` (translated, GUI thread).
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

enum class FileKind { Code, Tests, Dependencies, Build, Config, Docs, Assets, Other };

// Every kind, in declaration order (the order of the per-kind summaries).
inline constexpr std::array<FileKind, 8> allFileKinds{
    FileKind::Code,   FileKind::Tests, FileKind::Dependencies, FileKind::Build,
    FileKind::Config, FileKind::Docs,  FileKind::Assets,       FileKind::Other,
};

// The kind of a path relative to the repository root; an untracked folder's trailing "/" is
// ignored. Never fails: a path no rule knows is `Other`.
FileKind fileKindOf(QStringView path);

// The localised title ("Code", "Build & CI", ...).
QString fileKindTitle(FileKind kind);
// The same title in English, for the on-device model's inputs, whatever the interface language.
QString fileKindName(FileKind kind);
// The stable raw value ("code", "tests", "dependencies", "build", "config", ...).
QString fileKindRawValue(FileKind kind);

// Package manifests ("Cargo.toml", "package.json", ...) and lockfiles ("Cargo.lock", "yarn.lock",
// ...), by exact file name.
const QSet<QString>& manifestNames();
const QSet<QString>& lockfileNames();

// Path pieces as the kind rules and the analysis see them.
namespace ReviewPath {
// The text after the last "/", a trailing "/" ignored ("web/dist/" gives "dist").
QString lastComponent(QStringView path);
// The path without its last component and the "/" before it; empty at the top level.
QString folder(QStringView path);
// The text after the last "." of a name; none when the name has no "." or only a leading one
// (".env" has none, ".env.local" has "local").
QString extension(QStringView name);
// The name without its extension and that ".".
QString withoutExtension(QStringView name);
}  // namespace ReviewPath
