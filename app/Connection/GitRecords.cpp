/*
 * Gives the app's git records their text, hashing and wire reading: DiffResult, DiffFile and
 * GrepResult are decoded through the shared decodeValue, with readRecord overloads that name each
 * record's fields, and the file_diff and grep parameters are encoded with an ObjectWriter. A diff
 * file's change kind travels as one of the texts in kChangeTexts, mapped to DiffFile::Change by
 * position both ways. FolderContents also makes the count shown for a folder.
 */
#include "Connection/GitRecords.hpp"

#include "Connection/WireObject.hpp"

#include <QCoreApplication>
#include <QLocale>

#include <array>

using Wire::detail::Check;
using Wire::detail::hashOptional;
using Wire::detail::ObjectReader;
using Wire::detail::ObjectWriter;

namespace {

// Position i is the text of DiffFile::Change value i; diffChangeText and enumFromText both depend
// on that order.
constexpr std::array<const char16_t*, 5> kChangeTexts = {u"modified", u"added", u"deleted",
                                                         u"renamed", u"untracked"};

}  // namespace

// Only exactly one file with nothing more gets the singular. Otherwise the count is written in the
// user's locale, with a plus when more is set. So files 1200 with more reads "1,200+ files" in an
// English locale, and 0 reads "0 files".
QString FolderContents::countText() const {
    if (files == 1 && !more) {
        return QCoreApplication::translate("FolderContents", "1 file");
    }
    QString count = QLocale().toString(files);
    if (more) {
        count.append(u'+');
    }
    return QCoreApplication::translate("FolderContents", "%1 files").arg(count);
}

size_t qHash(const FolderContents& contents, size_t seed) {
    return qHashMulti(seed, contents.files, contents.more, contents.sample);
}

// Optional members go through hashOptional and the rest through qHashMulti; the change kind is
// hashed as its int value.
size_t qHash(const DiffFile& file, size_t seed) {
    seed = qHashMulti(seed, file.path);
    seed = hashOptional(file.oldPath, seed);
    seed =
        qHashMulti(seed, int(file.change), file.additions, file.deletions, file.binary, file.patch);
    return hashOptional(file.folder, seed);
}

size_t qHash(const GrepResult::Match& match, size_t seed) {
    return qHashMulti(seed, match.word, match.path, match.line, match.text);
}

QString diffChangeText(DiffFile::Change change) {
    return QString::fromUtf16(kChangeTexts[size_t(change)]);
}

// An unknown text returns false and leaves out as it was; "renamed" is found at index 3 and gives
// that Change value.
static bool enumFromText(const QString& text, DiffFile::Change& out) {
    for (size_t i = 0; i < kChangeTexts.size(); ++i) {
        if (text == QStringView(kChangeTexts[i])) {
            out = DiffFile::Change(i);
            return true;
        }
    }
    return false;
}

static Check readRecord(const nlohmann::json& value, FolderContents& out) {
    ObjectReader reader(value);
    reader.required("files", out.files);
    reader.required("more", out.more);
    reader.required("sample", out.sample);
    return reader.finish();
}

// old_path and folder may be missing; the other six fields are required.
static Check readRecord(const nlohmann::json& value, DiffFile& out) {
    ObjectReader reader(value);
    reader.required("path", out.path);
    reader.optional("old_path", out.oldPath);
    reader.required("change", out.change);
    reader.required("additions", out.additions);
    reader.required("deletions", out.deletions);
    reader.required("binary", out.binary);
    reader.required("patch", out.patch);
    reader.optional("folder", out.folder);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, DiffResult& out) {
    ObjectReader reader(value);
    reader.required("root", out.root);
    reader.required("base", out.base);
    reader.required("files", out.files);
    reader.required("truncated", out.truncated);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, GrepResult::Match& out) {
    ObjectReader reader(value);
    reader.required("word", out.word);
    reader.required("path", out.path);
    reader.required("line", out.line);
    reader.required("text", out.text);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, GrepResult& out) {
    ObjectReader reader(value);
    reader.required("matches", out.matches);
    reader.required("truncated", out.truncated);
    return reader.finish();
}

namespace Wire {

template <>
Result<DiffResult> decode<DiffResult>(const nlohmann::json& value) {
    return detail::decodeValue<DiffResult>(value);
}
template <>
Result<DiffFile> decode<DiffFile>(const nlohmann::json& value) {
    return detail::decodeValue<DiffFile>(value);
}
template <>
Result<GrepResult> decode<GrepResult>(const nlohmann::json& value) {
    return detail::decodeValue<GrepResult>(value);
}

// old_path is written only when set; id and path are always written.
nlohmann::json encode(const FileDiffParams& record) {
    return ObjectWriter()
        .put("id", record.id)
        .put("path", record.path)
        .putIfSet("old_path", record.oldPath)
        .take();
}

nlohmann::json encode(const GrepParams& record) {
    return ObjectWriter().put("id", record.id).put("words", record.words).take();
}

}  // namespace Wire
