// The reader of opencode's session listing (records.hpp: decode_opencode_sessions).
//
// The listing is another program's output, so the reader is the same strict one as for the
// sessions file: every record needs its four members exactly once, and anything unexpected fails
// the whole listing rather than yielding a partial one.
#include <array>

#include "wire/json_reader.hpp"
#include "wire/records.hpp"

namespace pivrad {
namespace {

using json::Field;
using json::Reader;

using json::read_into;

constexpr std::array<Field<OpenCodeSession>, 4> kFields{{
    {"id", true, read_into<&OpenCodeSession::id, json::read_string>},
    {"created", true, read_into<&OpenCodeSession::created, json::read_u64>},
    {"updated", true, read_into<&OpenCodeSession::updated, json::read_u64>},
    {"directory", true, read_into<&OpenCodeSession::directory, json::read_string>},
}};

json::Parsed<OpenCodeSession> read_session(Reader& r) {
    return json::read_record(r, "OpenCodeSession", kFields);
}

}  // namespace

Result<std::vector<OpenCodeSession>> decode_opencode_sessions(std::string_view text) {
    Reader r(text);
    auto sessions = json::read_vector<OpenCodeSession>(r, read_session);
    if (!sessions)
        return Error(sessions.fault().text());
    if (auto s = r.end(); !s)
        return Error(s.fault().text());
    return std::move(*sessions);
}

}  // namespace pivrad
