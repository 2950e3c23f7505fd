// Whether a JSON value is an instance of the small JSON-schema subset the app asks language models
// for: objects with named properties (those listed as required must be there; others are
// ignored), lists with an item schema, texts with or without a fixed set of values (`enum`),
// numbers and truth values. List counts (`minItems`, `maxItems`) guide the model and are not
// checked, as the answers' readers take any count.
//
// The description of a mismatch is one sentence for the user; a text outside its fixed set reads
// `Unexpected value "<value>" for <title>`, the title being the schema's `title` or else the
// property's name. Pure functions; any thread.
#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace SchemaCheck {

// Why `value` is not an instance of `schema`; none when it is.
std::optional<QString> mismatch(const nlohmann::ordered_json& value,
                                const nlohmann::ordered_json& schema);

}  // namespace SchemaCheck
