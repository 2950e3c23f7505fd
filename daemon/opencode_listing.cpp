// The reader of opencode's session listing (records.hpp: decode_opencode_sessions).
//
// The listing is another program's output, so the reader is the same strict one as for the
// sessions file: every record needs its four members exactly once, and anything unexpected fails
// the whole listing rather than yielding a partial one.
#include <array>

#include "json_reader.hpp"
#include "records.hpp"

namespace pivrad {
namespace {

using json::Field;
using json::Reader;
using json::Step;

template <class T>
Step assign(json::Parsed<T> got, T& target) {
    if (!got) return std::move(got).fault();
    target = std::move(*got);
    return {};
}

constexpr std::array<Field<OpenCodeSession>, 4> kFields{{
    {"id", true, [](Reader& r, OpenCodeSession& o) { return assign(json::read_string(r), o.id); }},
    {"created", true,
     [](Reader& r, OpenCodeSession& o) { return assign(json::read_unsigned(r, UINT64_MAX, "u64"), o.created); }},
    {"updated", true,
     [](Reader& r, OpenCodeSession& o) { return assign(json::read_unsigned(r, UINT64_MAX, "u64"), o.updated); }},
    {"directory", true,
     [](Reader& r, OpenCodeSession& o) { return assign(json::read_string(r), o.directory); }},
}};

json::Parsed<OpenCodeSession> read_session(Reader& r) {
    return json::read_record(r, "OpenCodeSession", kFields);
}

}  // namespace

Result<std::vector<OpenCodeSession>> decode_opencode_sessions(std::string_view text) {
    Reader r(text);
    auto sessions = json::read_vector<OpenCodeSession>(r, read_session);
    if (!sessions) return Error(sessions.fault().text());
    if (auto s = r.end(); !s) return Error(s.fault().text());
    return std::move(*sessions);
}

}  // namespace pivrad
