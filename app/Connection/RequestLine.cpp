/*
 * Writes request lines as UTF-8 JSON bytes. `startLine` reserves room and writes the head up to
 * "params":, then either a dumped JSON value or the record's fields escaped by `appendJsonString`
 * follow, and braces plus a newline close the line. `appendJsonString` escapes kBlock UTF-16 units
 * at a time, growing the buffer by each block's worst case and cutting it back afterwards.
 */
#include "Connection/RequestLine.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Wire {

namespace {

constexpr char kHex[] = "0123456789abcdef";
// Units escaped per step of `appendJsonString`; the room a line keeps beyond its text.
constexpr qsizetype kBlock = 4096;

void appendEscapedAscii(char*& cursor, char16_t c) {
    switch (c) {
        case u'"':
            *cursor++ = '\\';
            *cursor++ = '"';
            return;
        case u'\\':
            *cursor++ = '\\';
            *cursor++ = '\\';
            return;
        case u'\n':
            *cursor++ = '\\';
            *cursor++ = 'n';
            return;
        case u'\r':
            *cursor++ = '\\';
            *cursor++ = 'r';
            return;
        case u'\t':
            *cursor++ = '\\';
            *cursor++ = 't';
            return;
        default:
            break;
    }
    if (c < 0x20) {
        for (char ch : {'\\', 'u', '0', '0'})
            *cursor++ = ch;
        *cursor++ = kHex[c >> 4];
        *cursor++ = kHex[c & 0xF];
        return;
    }
    *cursor++ = char(c);
}

// Writes a code point of at least U+0080, since ASCII never reaches here: two bytes below 0x800,
// three below 0x10000, else four, with the last continuation byte shared by all branches. For
// U+00E9 that is 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
void appendUtf8(char*& cursor, char32_t code) {
    if (code < 0x800) {
        *cursor++ = char(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        *cursor++ = char(0xE0 | (code >> 12));
        *cursor++ = char(0x80 | ((code >> 6) & 0x3F));
    } else {
        *cursor++ = char(0xF0 | (code >> 18));
        *cursor++ = char(0x80 | ((code >> 12) & 0x3F));
        *cursor++ = char(0x80 | ((code >> 6) & 0x3F));
    }
    *cursor++ = char(0x80 | (code & 0x3F));
}

// {"id":N,"method":"M","params":
void appendHead(QByteArray& line, quint64 id, const QString& method) {
    line.append("{\"id\":");
    line.append(QByteArray::number(id));
    line.append(",\"method\":");
    appendJsonString(line, method);
    line.append(",\"params\":");
}

QByteArray startLine(quint64 id, const QString& method, qsizetype payload) {
    QByteArray line;
    // Base64 and most texts are ASCII: one allocation holds the whole line.
    line.reserve(payload + method.size() + 256 + kBlock * 6);
    appendHead(line, id, method);
    return line;
}

void finishLine(QByteArray& line) {
    line.append("}}\n");
}

}  // namespace

void appendJsonString(QByteArray& out, QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype count = text.size();
    qsizetype used = out.size();
    out.resize(used + 1);
    out[used++] = '"';
    // Block by block, room for the worst case of each block (six bytes per unit, "\u001f"),
    // the unused tail cut off at the end: a line reserved for its text never moves.
    for (qsizetype i = 0; i < count;) {
        const qsizetype end = std::min(count, i + kBlock);
        out.resize(used + (end - i) * 6 + 6);
        char* cursor = out.data() + used;
        for (; i < end; ++i) {
            const char16_t c = units[i];
            if (c < 0x80) {
                appendEscapedAscii(cursor, c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < count &&
                       QChar::isLowSurrogate(units[i + 1])) {
                appendUtf8(cursor, QChar::surrogateToUcs4(c, units[i + 1]));
                ++i;
            } else if (QChar::isSurrogate(c)) {
                appendUtf8(cursor, 0xFFFD);
            } else {
                appendUtf8(cursor, c);
            }
        }
        // The cursor's offset is the real length; the spare room past it is overwritten by the
        // next block or cut off below.
        used = cursor - out.data();
    }
    out.resize(used + 1);
    out[used] = '"';
}

QByteArray requestLine(quint64 id, const QString& method, const nlohmann::json& params) {
    // error_handler_t::replace turns invalid UTF-8 inside strings into U+FFFD instead of throwing.
    const std::string text = params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    QByteArray line = startLine(id, method, qsizetype(text.size()));
    line.append(text.data(), qsizetype(text.size()));
    // One brace only: the dumped params close their own object, and this closes the request
    // object.
    line.append("}\n");
    return line;
}

QByteArray requestLine(quint64 id, const QString& method, const UploadParams& params) {
    // The reservation counts characters, so non-ASCII or escaped text may outgrow it; that costs a
    // reallocation, not correctness.
    QByteArray line = startLine(id, method, params.data.size() + params.name.size());
    line.append("{\"name\":");
    appendJsonString(line, params.name);
    line.append(",\"data\":");
    appendJsonString(line, params.data);
    finishLine(line);
    return line;
}

QByteArray requestLine(quint64 id, const QString& method, const WriteParams& params) {
    QByteArray line = startLine(id, method, params.data.size() + params.id.size());
    line.append("{\"id\":");
    appendJsonString(line, params.id);
    line.append(",\"data\":");
    appendJsonString(line, params.data);
    finishLine(line);
    return line;
}

QByteArray requestLine(quint64 id, const QString& method, const SendParams& params) {
    QByteArray line = startLine(id, method, params.text.size() + params.id.size());
    line.append("{\"id\":");
    appendJsonString(line, params.id);
    line.append(",\"text\":");
    appendJsonString(line, params.text);
    line.append(params.enter ? ",\"enter\":true" : ",\"enter\":false");
    finishLine(line);
    return line;
}

}  // namespace Wire
