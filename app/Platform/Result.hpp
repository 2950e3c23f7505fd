// Errors as values for the app: `Error` is a chain of messages (the outermost context first,
// then each cause), `Result<T>` holds a value or an `Error` and must be looked at, `Status` is a
// result without a value. Views show `message()` (one user-facing sentence where the producer
// wrote one); the log gets `fullText()`. Nothing here throws; nothing here is thread-affine.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <variant>

class Error {
  public:
    explicit Error(QString message) : m_chain{std::move(message)} {}

    // Adds `outer` as the new outermost message; the old chain becomes its causes.
    [[nodiscard]] Error context(const QString& outer) const {
        Error wrapped = *this;
        wrapped.m_chain.prepend(outer);
        return wrapped;
    }

    const QString& message() const { return m_chain.front(); }
    const QStringList& chain() const { return m_chain; }
    QString fullText() const { return m_chain.join(QStringLiteral(": ")); }

  private:
    QStringList m_chain;
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : m_value(std::move(value)) {}      // NOLINT: implicit by design
    Result(Error error) : m_value(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_value); }
    const T& value() const& { return std::get<0>(m_value); }
    T&& value() && { return std::get<0>(std::move(m_value)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const& { return std::get<1>(m_value); }
    Error&& error() && { return std::get<1>(std::move(m_value)); }

  private:
    std::variant<T, Error> m_value;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}  // NOLINT: implicit

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const& { return m_error; }

  private:
    Error m_error{QString()};
    bool m_failed = false;
};

using Status = Result<void>;
