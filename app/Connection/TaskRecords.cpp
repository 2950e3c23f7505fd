/*
 * Decodes and encodes the task and worktree records. Each decode specialisation passes the JSON to
 * detail::decodeValue. The readRecord overloads list a record's members, required or optional, as
 * ObjectReader calls ending in finish(), whose Check is the outcome. The encoders build objects
 * with ObjectWriter's put and putIfSet, and FinishAction goes out as its raw text.
 */
#include "Connection/TaskRecords.hpp"

#include "Connection/WireObject.hpp"

#include <array>

using Wire::detail::Check;
using Wire::detail::ObjectReader;
using Wire::detail::ObjectWriter;

namespace {
// Indexed by the FinishAction's underlying value, so the entries must stay in the enum's order:
// Merge, Push, Keep, Discard.
constexpr std::array<const char16_t*, 4> kActionTexts = {u"merge", u"push", u"keep", u"discard"};
}  // namespace

QString TaskInfo::name() const {
    // SkipEmptyParts makes "feature/login/" give "login". An empty branch, or one made only of
    // slashes, is returned unchanged.
    const QStringList pieces = branch.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? branch : pieces.back();
}

size_t qHash(const TaskInfo& task, size_t seed) {
    // Hashes all eight fields that the defaulted operator== compares, so equal tasks always hash
    // equally.
    seed = qHashMulti(seed, task.branch, task.base, task.path, task.ahead, task.behind, task.dirty);
    seed = Wire::detail::hashOptional(task.review, seed);
    return Wire::detail::hashOptional(task.head, seed);
}

QString finishActionText(FinishAction action) {
    return QString::fromUtf16(kActionTexts[size_t(action)]);
}

// Gives FinishAction an enumText overload, local to this file, that returns its raw text.
static QString enumText(FinishAction action) {
    return finishActionText(action);
}

static Check readRecord(const nlohmann::json& value, TaskInfo& out) {
    ObjectReader reader(value);
    reader.required("branch", out.branch);
    reader.required("base", out.base);
    reader.required("path", out.path);
    reader.required("ahead", out.ahead);
    reader.required("behind", out.behind);
    reader.required("dirty", out.dirty);
    reader.optional("review", out.review);
    reader.optional("head", out.head);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, RepoInfo& out) {
    ObjectReader reader(value);
    reader.required("path", out.path);
    reader.optional("branch", out.branch);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, FinishResult& out) {
    ObjectReader reader(value);
    reader.optional("url", out.url);
    return reader.finish();
}

namespace Wire {

template <>
Result<QList<TaskInfo>> decode<QList<TaskInfo>>(const nlohmann::json& value) {
    return detail::decodeValue<QList<TaskInfo>>(value);
}
template <>
Result<TaskInfo> decode<TaskInfo>(const nlohmann::json& value) {
    return detail::decodeValue<TaskInfo>(value);
}
template <>
Result<RepoInfo> decode<RepoInfo>(const nlohmann::json& value) {
    return detail::decodeValue<RepoInfo>(value);
}
template <>
Result<FinishResult> decode<FinishResult>(const nlohmann::json& value) {
    return detail::decodeValue<FinishResult>(value);
}

nlohmann::json encode(const CwdParams& record) {
    return ObjectWriter().put("cwd", record.cwd).take();
}

// head is written only when it is set. action is written as its raw text, such as "merge".
nlohmann::json encode(const TaskFinishParams& record) {
    return ObjectWriter()
        .put("cwd", record.cwd)
        .put("branch", record.branch)
        .put("action", record.action)
        .put("force", record.force)
        .putIfSet("head", record.head)
        .take();
}

nlohmann::json encode(const RemoveWorktreeParams& record) {
    return ObjectWriter().put("id", record.id).put("force", record.force).take();
}

}  // namespace Wire
