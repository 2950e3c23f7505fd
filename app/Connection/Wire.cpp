/*
 * Implements the wire helpers that need no knowledge of records: JSON parsing and serialising over
 * nlohmann, strict base64, a fast reader for session.output lines, and the key conversions. Both
 * decodeBase64 overloads share one template over a per-character sextet lookup. readOutputLine
 * returns views into the caller's line, so they stay valid only as long as that buffer does.
 */
#include "Connection/Wire.hpp"

#include "Connection/WireObject.hpp"

#include <algorithm>
#include <array>

namespace Wire {

Result<nlohmann::json> parse(QByteArrayView text) {
    // With exceptions off, a parse error yields a discarded value instead of throwing, and the
    // check below turns that into an Error.
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return Error(QStringLiteral("invalid JSON"));
    }
    return value;
}

QByteArray serialize(const nlohmann::json& value) {
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each ASCII code to its index in kAlphabet. "=" and every code outside the alphabet stay -1.
constexpr std::array<signed char, 128> makeDecodeTable() {
    std::array<signed char, 128> table{};
    for (auto& entry : table) {
        entry = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[size_t(kAlphabet[i])] = static_cast<signed char>(i);
    }
    return table;
}
constexpr auto kDecodeTable = makeDecodeTable();

int sextet(char16_t code) {
    return code < 128 ? kDecodeTable[code] : -1;
}

int sextet(char byte) {
    return sextet(char16_t(static_cast<unsigned char>(byte)));
}

int sextet(QChar c) {
    return sextet(c.unicode());
}

template <class Text>
Result<QByteArray> decodeBase64Of(Text text) {
    const Error invalid(QStringLiteral("invalid base64"));
    if (text.size() % 4 != 0) {
        return invalid;
    }
    qsizetype padding = 0;
    // Only the last one or two characters may be "=". An "=" anywhere else fails below as a
    // non-alphabet character. For example, "TWE=" has padding 1, so out holds 2 bytes.
    if (text.size() >= 2 && text[text.size() - 1] == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    // Terminal output arrives this way many times a second: decode straight into the result.
    QByteArray out(text.size() / 4 * 3 - padding, Qt::Uninitialized);
    char* cursor = out.data();
    for (qsizetype i = 0; i < text.size(); i += 4) {
        // Only the final group can be short, and its padding slots enter the group as zero
        // sextets.
        const qsizetype digits = i + 4 == text.size() ? 4 - padding : 4;
        quint32 group = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            int value = 0;
            if (k < digits) {
                value = sextet(text[i + k]);
                if (value < 0) {
                    return invalid;
                }
            }
            group = (group << 6) | quint32(value);
        }
        // Bits below the last encoded byte must be zero, so every byte string has one encoding.
        if ((digits == 2 && (group & 0xFFFF) != 0) || (digits == 3 && (group & 0xFF) != 0)) {
            // With 3 digits, 18 bits carry 2 bytes, so the third sextet's low 2 bits must be zero:
            // "TWF=" fails where "TWE=" passes.
            return invalid;
        }
        *cursor++ = char(group >> 16);
        if (digits > 2) {
            *cursor++ = char((group >> 8) & 0xFF);
        }
        if (digits > 3) {
            *cursor++ = char(group & 0xFF);
        }
    }
    return out;
}

}  // namespace

QString encodeBase64(QByteArrayView bytes) {
    return QString::fromLatin1(QByteArray(bytes.data(), bytes.size()).toBase64());
}

Result<QByteArray> decodeBase64(QStringView text) {
    return decodeBase64Of(text);
}

Result<QByteArray> decodeBase64(QByteArrayView text) {
    return decodeBase64Of(text);
}

// For example, {"event":"session.output","params":{"data":"aGk=","id":"s1"}} followed by CR LF
// yields data "aGk=" and id "s1". Any other member order, inner spacing or extra member returns
// nothing.
std::optional<OutputLine> readOutputLine(QByteArrayView line) {
    static constexpr QByteArrayView kHead = R"({"event":"session.output","params":{"data":")";
    static constexpr QByteArrayView kMiddle = R"(","id":")";
    static constexpr QByteArrayView kTail = R"("}})";
    if (!line.startsWith(kHead))
        return std::nullopt;
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' ||
                               line.back() == '\n'))
        line.chop(1);
    if (!line.endsWith(kTail))
        return std::nullopt;
    // The id must read the same raw as through a JSON parser: no escapes, no control characters,
    // no bytes beyond ASCII (the parser would check their UTF-8).
    const auto plain = [](QByteArrayView text) {
        return std::all_of(text.begin(), text.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b >= 0x20 && b < 0x7f && c != '"' && c != '\\';
        });
    };
    // The first quote after the head ends the data. With escapes refused, a quote inside the data
    // makes the middle check fail.
    const qsizetype dataEnd = line.indexOf('"', kHead.size());
    if (dataEnd < 0 || !line.sliced(dataEnd).startsWith(kMiddle))
        return std::nullopt;
    const qsizetype idStart = dataEnd + kMiddle.size();
    const qsizetype idEnd = line.size() - kTail.size();
    // Catches the middle and the tail overlapping on their shared quote, as in a line ending in
    // ","id":"}}, where idEnd falls one short of idStart.
    if (idEnd < idStart)
        return std::nullopt;
    OutputLine out{line.sliced(kHead.size(), dataEnd - kHead.size()),
                   line.sliced(idStart, idEnd - idStart)};
    // The data is up to 16 KiB: only an escape, which a parser would read otherwise, is looked
    // for; what else a parser would refuse in it (a control character, a byte beyond ASCII) base64
    // refuses too.
    if (out.data.contains('\\') || !plain(out.id))
        return std::nullopt;
    return out;
}

// An underscore goes in only where a lowercase letter is followed by an uppercase one, so
// "createdAt" gives "created_at" while "URLPath" gives "urlpath".
QString snakeCaseKey(QStringView fieldName) {
    QString key;
    key.reserve(fieldName.size() + 4);
    for (qsizetype i = 0; i < fieldName.size(); ++i) {
        const QChar c = fieldName[i];
        if (i > 0 && c.isUpper() && fieldName[i - 1].isLower()) {
            key.append(u'_');
        }
        key.append(c.toLower());
    }
    return key;
}

QString fieldNameFromKey(QStringView key) {
    qsizetype first = 0;
    while (first < key.size() && key[first] == u'_') {
        ++first;
    }
    if (first == key.size()) {
        return key.toString();
    }
    qsizetype last = key.size() - 1;
    while (key[last] == u'_') {
        --last;
    }
    const QStringView middle = key.mid(first, last - first + 1);
    const QList<QStringView> pieces = middle.split(u'_', Qt::SkipEmptyParts);
    // With no inner underscore the key stays as written, case included, so "Branch" is not
    // lowered.
    if (pieces.size() == 1) {
        return key.toString();
    }
    // Outer underscores are kept and inner runs collapse: "_GIT__BRANCH_" gives "_gitBranch_".
    QString name = key.left(first).toString();
    name.append(pieces.front().toString().toLower());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString piece = pieces[i].toString();
        name.append(piece.left(1).toUpper());
        name.append(piece.mid(1).toLower());
    }
    name.append(key.mid(last + 1));
    return name;
}

}  // namespace Wire
