// Helpers of the wire coder tests: JSON literals, the camelCase spelling of a whole value, and
// decoding a record from both spellings of its keys.
#pragma once

#include "Connection/Wire.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <string>

inline nlohmann::json jsonOf(const char* text) {
    return nlohmann::json::parse(text);
}

// Every object key of `value`, at any depth, as its camelCase field name ("git_branch" becomes
// "gitBranch").
inline nlohmann::json camelized(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            out[Wire::fieldNameFromKey(QString::fromStdString(it.key())).toStdString()] =
                camelized(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value) {
            out.push_back(camelized(element));
        }
        return out;
    }
    return value;
}

// Decodes `snake` and its camelCase spelling and runs `check` on both records.
template <class T>
void expectDecodesInBothSpellings(const nlohmann::json& snake,
                                  const std::function<void(const T&)>& check) {
    for (const auto& [spelling, value] :
         {std::pair{"snake_case", snake}, std::pair{"camelCase", camelized(snake)}}) {
        SCOPED_TRACE(spelling);
        auto decoded = Wire::decode<T>(value);
        ASSERT_TRUE(decoded.ok()) << decoded.error().fullText().toStdString();
        check(decoded.value());
    }
}

// The decoding error's text, or "ok".
template <class T>
std::string decodeError(const nlohmann::json& value) {
    auto decoded = Wire::decode<T>(value);
    return decoded.ok() ? std::string("ok") : decoded.error().fullText().toStdString();
}

inline std::string text(const QString& value) {
    return value.toStdString();
}
