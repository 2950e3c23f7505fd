// Whether a JSON value is an instance of the small JSON-schema subset the app asks language models
// for: objects with named properties (those listed as required must be there; others are
// ignored), lists with an item schema, texts with or without a fixed set of values (`enum`),
// numbers and truth values. Bounds (`maxLength` of a text, in characters, and `maxItems` of a
// list) guide the model; a value far over its bound (more than `kFarOver` times it) is refused, and
// one a little over is cut to it by `bounded`, so that no answer's text grows with what the model
// sends. `minItems` is not checked, as the answers' readers take any count.
//
// The description of a mismatch is one sentence for the user; a text outside its fixed set reads
// `Unexpected value "<value>" for <title>`, the title being the schema's `title` or else the
// property's name. Pure functions; any thread.
#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace SchemaCheck {

constexpr int kFarOver = 4;

// Why `value` is not an instance of `schema`; none when it is.
std::optional<QString> mismatch(const nlohmann::ordered_json& value,
                                const nlohmann::ordered_json& schema);

// `value` with every text over its `maxLength` cut to it (ending in "…") and every list over its
// `maxItems` cut to its first ones.
nlohmann::ordered_json bounded(nlohmann::ordered_json value, const nlohmann::ordered_json& schema);

// The first `characters` characters (Unicode code points) of UTF-8 `text`.
std::string cutUtf8(const std::string& text, std::size_t characters);

}  // namespace SchemaCheck
