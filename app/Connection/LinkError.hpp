// The failures of the daemon link as values: a closed connection (with or without a reason), a
// missing daemon executable, a refused SSH alias, a child that could not be launched, a failed
// write, a reply that does not decode, and the daemon's own error reply (`code`, `message`).
//
// `description()` is the text the user sees; what a reply means is read from the daemon's own
// message (`daemonMessage()`), never from that text, which may be a translation. Plain values;
// usable on any thread.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

class LinkError {
  public:
    enum class Kind { Closed, MissingDaemon, BadAlias, Launch, Write, Decode, Rpc };

    // "Connection closed." without a reason; the reason itself, unchanged, with one.
    static LinkError closed(std::optional<QString> reason = std::nullopt);
    // "pivrad is missing from the app bundle."
    static LinkError missingDaemon();
    static LinkError badAlias(const QString& alias);
    static LinkError launch(QString text) { return {Kind::Launch, std::move(text)}; }
    static LinkError write(QString text) { return {Kind::Write, std::move(text)}; }
    static LinkError decoding(QString text) { return {Kind::Decode, std::move(text)}; }
    // The daemon's error member; the description is the message in the app's words where the app
    // knows the error (DaemonErrorText), else the message alone.
    static LinkError rpc(qint64 code, QString message);
    // A successful reply without a result: code -1, "empty response".
    static LinkError emptyResponse() { return rpc(-1, QStringLiteral("empty response")); }

    Kind kind() const { return m_kind; }
    QString description() const { return m_text; }
    // The daemon's code for `Rpc`; 0 otherwise.
    qint64 code() const { return m_code; }
    // The daemon's message for `Rpc` as it wrote it, untranslated; empty otherwise.
    QString daemonMessage() const { return m_message; }
    // The close reason for `Closed` (none when it closed without one).
    std::optional<QString> closeReason() const { return m_reason; }

  private:
    LinkError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind;
    QString m_text;
    qint64 m_code = 0;
    QString m_message;
    std::optional<QString> m_reason;
};

// A value or a `LinkError`; the shape of every answer the link hands back.
template <class T>
class [[nodiscard]] LinkResult {
  public:
    LinkResult(T value) : m_v(std::move(value)) {}          // NOLINT: implicit by design
    LinkResult(LinkError error) : m_v(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(m_v); }
    const T& value() const& { return std::get<0>(m_v); }
    T&& value() && { return std::get<0>(std::move(m_v)); }
    const T* operator->() const { return &value(); }
    const LinkError& error() const { return std::get<1>(m_v); }

  private:
    std::variant<T, LinkError> m_v;
};

// The answer of an operation without a value.
struct Done {};
using LinkStatus = LinkResult<Done>;
