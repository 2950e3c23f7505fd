#include "Connection/Wire.hpp"

#include "Connection/WireObject.hpp"

#include <array>

namespace Wire {

Result<nlohmann::json> parse(QByteArrayView text) {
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

int sextet(QChar c) {
    const char16_t code = c.unicode();
    return code < 128 ? kDecodeTable[code] : -1;
}

}  // namespace

QString encodeBase64(QByteArrayView bytes) {
    return QString::fromLatin1(QByteArray(bytes.data(), bytes.size()).toBase64());
}

Result<QByteArray> decodeBase64(QStringView text) {
    const Error invalid(QStringLiteral("invalid base64"));
    if (text.size() % 4 != 0) {
        return invalid;
    }
    qsizetype padding = 0;
    if (text.endsWith(u"==")) {
        padding = 2;
    } else if (text.endsWith(u'=')) {
        padding = 1;
    }
    // Terminal output arrives this way many times a second: decode straight into the result.
    QByteArray out(text.size() / 4 * 3 - padding, Qt::Uninitialized);
    char* cursor = out.data();
    for (qsizetype i = 0; i < text.size(); i += 4) {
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
    if (pieces.size() == 1) {
        return key.toString();
    }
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
