/*
 * Reads the daemon's doctor.run answer into a DoctorReport: decode hands the JSON to the shared
 * decodeValue, and the readRecord overloads name each record's fields for an ObjectReader.
 * Statuses travel as texts mapped to CheckStatus by position.
 */
#include "Connection/DoctorRecords.hpp"

#include "Connection/WireObject.hpp"

#include <array>

using Wire::detail::Check;
using Wire::detail::ObjectReader;

namespace {
// Position i holds the text of CheckStatus value i, so the order must follow the enum's.
constexpr std::array<const char16_t*, 4> kStatusTexts = {u"ok", u"warn", u"fail", u"skipped"};
}  // namespace

QString checkStatusText(CheckStatus status) {
    return QString::fromUtf16(kStatusTexts[size_t(status)]);
}

// "fail" is found at index 2, giving CheckStatus::Fail; an unknown text returns false and leaves
// out untouched.
static bool enumFromText(const QString& text, CheckStatus& out) {
    for (size_t i = 0; i < kStatusTexts.size(); ++i) {
        if (text == QStringView(kStatusTexts[i])) {
            out = CheckStatus(i);
            return true;
        }
    }
    return false;
}

static Check readRecord(const nlohmann::json& value, DoctorCheck& out) {
    ObjectReader reader(value);
    reader.required("id", out.id);
    reader.required("title", out.title);
    reader.required("status", out.status);
    reader.required("detail", out.detail);
    reader.optional("fix", out.fix);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, DoctorReport& out) {
    ObjectReader reader(value);
    reader.required("checks", out.checks);
    return reader.finish();
}

namespace Wire {
template <>
Result<DoctorReport> decode<DoctorReport>(const nlohmann::json& value) {
    return detail::decodeValue<DoctorReport>(value);
}
}  // namespace Wire
