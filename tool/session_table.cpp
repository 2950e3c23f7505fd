/*
 * Turns the daemon's session list into rows, each text made printable, then lays them out as a
 * left-aligned table under a header. session_rows fails on a non-array or on an entry without a
 * text id; the other fields default to empty. format_session_table pads the first three columns to
 * their widest entry plus two spaces and leaves the last one unpadded.
 */
#include "session_table.hpp"

#include <algorithm>
#include <array>

#include "base/unicode.hpp"
#include "daemon_client.hpp"

namespace pivra {
namespace {

// Valid UTF-8 with C0, DEL and C1 control characters replaced by "?".
std::string printable(const std::string& text) {
    std::string valid = pivrad::utf8_lossy(text);
    std::string out;
    out.reserve(valid.size());
    for (size_t i = 0; i < valid.size(); ++i) {
        auto byte = static_cast<unsigned char>(valid[i]);
        // C1 controls U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F; the pair
        // becomes a single "?", so U+0085 (C2 85) prints as one "?".
        bool c1 =
            byte == 0xc2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xa0;
        if (byte < 0x20 || byte == 0x7f || c1) {
            out.push_back('?');
            i += c1 ? 1 : 0;
        } else {
            out.push_back(valid[i]);
        }
    }
    return out;
}

// Characters, not bytes, so that non-ASCII names keep the columns straight.
size_t width(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): é (C3 A9) counts 1,
        // and a wide CJK character also counts 1.
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

}  // namespace

pivrad::Result<std::vector<SessionRow>> session_rows(const pivrad::json::Value& list) {
    if (list.kind() != pivrad::json::Value::Kind::Array)
        return pivrad::Error("the daemon's session list is not a list");
    std::vector<SessionRow> rows;
    for (const pivrad::json::Value& session : list.as_array()) {
        std::optional<std::string> id = text_member(session, "id");
        if (!id)
            return pivrad::Error("the daemon's session list holds a session without an id");
        rows.push_back({printable(*id), printable(text_member(session, "status").value_or("")),
                        printable(text_member(session, "name").value_or("")),
                        printable(text_member(session, "cwd").value_or(""))});
    }
    return rows;
}

std::string format_session_table(const std::vector<SessionRow>& rows) {
    std::vector<std::array<std::string, 4>> lines = {{"ID", "STATUS", "NAME", "FOLDER"}};
    for (const SessionRow& row : rows)
        lines.push_back({row.id, row.status, row.name, row.folder});
    std::array<size_t, 3> widths{};
    for (const auto& line : lines) {
        for (size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], width(line[column]));
    }
    std::string out;
    for (const auto& line : lines) {
        for (size_t column = 0; column < widths.size(); ++column)
            out += line[column] + std::string(widths[column] - width(line[column]) + 2, ' ');
        out += line[3] + "\n";
    }
    return out;
}

}  // namespace pivra
