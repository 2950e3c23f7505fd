/*
 * Builds the project portrait from a local folder. `local` starts from `remote`'s name-only
 * description and lists the folder once, sorting the visible names. It takes the first README name
 * in that order and keeps up to twenty non-generic other names, then reads the README's start and
 * asks git for commit subjects. `prompt` turns the filled fields into labelled lines and leaves
 * out each empty part. Every reading step fails quietly to a missing or empty field.
 */
#include "Model/Icons/ProjectDescription.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

#include "Model/PrintableName.hpp"
#include "Platform/ProcessRunner.hpp"
#include "Platform/RegularFile.hpp"

namespace {

constexpr int kMostFiles = 20;
constexpr int kReadmeCharacters = 1200;
// Allows four UTF-8 bytes for each of the 1,200 characters kept.
constexpr qint64 kReadmeBytes = 4 * kReadmeCharacters;
constexpr int kSubjectCharacters = 100;
constexpr int kGitTimeoutMs = 10000;

// Entries are compared after lowering case, so "Makefile" or "LICENSE" are left out too; the
// function-local static builds the set once, on first use.
const QSet<QString>& genericNames() {
    static const QSet<QString> names{
        "app",        "apps",       "build",        "config",        "docs",
        "doc",        "packages",   "scripts",      "src",           "source",
        "sources",    "test",       "tests",        "lib",           "bin",
        "dist",       "vendor",     "tmp",          "assets",        "resources",
        "makefile",   "license",    "node_modules", "package.json",  "package-lock.json",
        "cargo.toml", "cargo.lock", "project.yml",  "package.swift", "dockerfile",
        "readme.md",  "claude.md",  "agents.md",    "mise.toml"};
    return names;
}

// Cut to at most `count` UTF-16 units without splitting a surrogate pair.
QString cut(const QString& text, int count) {
    if (text.size() <= count)
        return text;
    // When the last kept unit would be the first half of a pair, one unit fewer is kept: with
    // count 100 and a high surrogate at index 99, the result has 99 units.
    return text.left(text.at(count - 1).isHighSurrogate() ? count - 1 : count);
}

// Whether `path` or a folder above it, short of "/", holds an entry named ".git".
bool isInRepository(const QString& path) {
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Walks up one folder at a time, "/a/b" then "/a"; the loop stops on reaching "/", so "/.git"
    // itself is never checked. `exists` accepts a ".git" file as well as a folder.
    while (current != QLatin1String("/") && !current.isEmpty()) {
        if (QFileInfo::exists(current + QStringLiteral("/.git")))
            return true;
        current = QFileInfo(current).path();
    }
    return false;
}

}  // namespace

QString ProjectDescription::lastComponent(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    const QString name = QFileInfo(clean).fileName();
    // A path whose cleaned form has no file name, such as "/", is returned whole.
    return name.isEmpty() ? clean : name;
}

ProjectDescription ProjectDescription::remote(const QString& directory,
                                              const QString& sessionName) {
    return ProjectDescription{lastComponent(directory), sessionName, std::nullopt, {}, {}};
}

ProjectDescription ProjectDescription::local(const QString& directory, const QString& sessionName) {
    ProjectDescription description = remote(directory, sessionName);
    // Dot names are removed by hand, and the rest are sorted by plain QString order, which decides
    // both the README chosen and the twenty names kept.
    QStringList names = QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) { return name.startsWith('.'); }),
                names.end());
    std::sort(names.begin(), names.end());
    std::optional<QString> readmeName;
    for (const QString& name : names) {
        const QString lower = name.toLower();
        // Any name starting with "readme" in any case counts and never enters the file list; the
        // first in sorted order is read, e.g. "README.md" ahead of "readme.txt".
        if (lower.startsWith(QLatin1String("readme"))) {
            if (!readmeName)
                readmeName = name;
            continue;
        }
        // Filtering happens before the cap is counted, so up to twenty other names still fit.
        if (genericNames().contains(lower) || lower.startsWith(QLatin1String("build")))
            continue;
        if (description.files.size() < kMostFiles)
            description.files << name;
    }
    if (readmeName)
        description.readme = readmeStart(QDir(directory).filePath(*readmeName));
    description.commits = recentCommits(directory);
    return description;
}

std::optional<QString> ProjectDescription::readmeStart(const QString& path) {
    const std::optional<QByteArray> bytes =
        RegularFile::read(path, kReadmeBytes, RegularFile::Overlong::Cut);
    if (!bytes)
        return std::nullopt;
    // A character cut off at the end of the bytes read stays pending and is dropped.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(*bytes);
    // A decoding error, such as Latin-1 text, gives no README rather than a partial one.
    if (decoder.hasError())
        return std::nullopt;
    return cut(text, kReadmeCharacters);
}

QStringList ProjectDescription::recentCommits(const QString& directory) {
    // Checked first so that git is started only inside a repository.
    if (!isInRepository(directory))
        return {};
    const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
    if (git.isEmpty())
        return {};
    ProcessRequest request;
    request.program = git;
    request.arguments = {QStringLiteral("-C"),         directory,
                         QStringLiteral("log"),        QStringLiteral("-n"),
                         QStringLiteral("15"),         QStringLiteral("--no-merges"),
                         QStringLiteral("--format=%s")};
    request.discardStandardError = true;
    request.timeoutMs = kGitTimeoutMs;
    const Result<ProcessResult> ran = ProcessRunner::run(request);
    // A run that fails or times out gives an empty list.
    if (!ran)
        return {};
    QStringList subjects;
    for (const QString& line : ran->standardOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        subjects << cut(line, kSubjectCharacters);
    return subjects;
}

QString ProjectDescription::prompt() const {
    // Names with their controls as marks: a line feed in a file's name would start a line of its
    // own in the prompt.
    QString text = QStringLiteral("Project folder: ") + PrintableName::of(directoryName);
    // The session line is added only when the session's name differs from the folder's name.
    if (sessionName != directoryName)
        text += QStringLiteral("\nSession name: ") + PrintableName::of(sessionName);
    if (!files.isEmpty()) {
        QStringList names;
        for (const QString& file : files)
            names << PrintableName::of(file);
        text += QStringLiteral("\nNames in the folder: ") + names.join(QStringLiteral(", "));
    }
    if (!commits.isEmpty()) {
        QStringList lines;
        for (const QString& subject : commits)
            lines << QStringLiteral("- ") + PrintableName::of(subject);
        text += QStringLiteral("\nRecent commits:\n") + lines.join(QLatin1Char('\n'));
    }
    if (readme)
        text += QStringLiteral("\nREADME (start):\n") + *readme;
    return text;
}
