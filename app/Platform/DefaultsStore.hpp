// The app's user defaults: typed values under text keys, kept in one JSON file
// (`$XDG_CONFIG_HOME/<identifier>/defaults.json` for the app) and written through at every change.
//
// Each value keeps its kind (bool, integer, real, string, data, array, dictionary), so a reader
// asks for a kind and a value of another kind counts as absent: a stored integer is no real, a
// stored string is no data. Arrays and dictionaries hold values of the same seven kinds (in a
// QVariant: bool, qlonglong, double, QString, QByteArray, QVariantList, QVariantMap).
//
// Writes replace the file atomically (QSaveFile): a crash leaves the old file or the new one,
// never half of one. A file that cannot be read as a store is set aside as "<file>.corrupt" (or
// "<file>.corrupt.N", the first N from 1 that is free, so an earlier one is kept too) and the
// store starts empty; `setAsidePath` says where, so the user can be told. A file that is there but
// cannot be opened (no permission, another owner) is left as it is: the store starts empty, writes
// nothing to it for this run, and `unopenable` says why. A write that fails is
// logged (pivra.settings) and the value stays in memory for this run; the stores built on top never
// fail on a write.
//
// One object per file, owned by the root model and handed to the stores that use it; GUI thread.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class DefaultsStore : public QObject {
    Q_OBJECT

  public:
    enum class Kind { Bool, Integer, Real, String, Data, Array, Dictionary };

    // Loads the file at `filePath` (a missing file is an empty store).
    explicit DefaultsStore(QString filePath, QObject* parent = nullptr);

    // The app's file: defaults.json in the folder named after the app's identifier under the
    // user's configuration folder.
    static QString standardFilePath(const QString& identifier);

    const QString& filePath() const { return m_filePath; }
    // Where the file was moved because it could not be read when the store loaded it; none when
    // it was read (or missing).
    const std::optional<QString>& setAsidePath() const { return m_setAsidePath; }
    // Why a file could not be opened: a folder stands at its path, another user owns it (after a
    // start with sudo; `detail` names the owner), its permissions do not let this user read it,
    // or another reason (`detail` has the system's words).
    struct OpenFailure {
        enum class Why { Folder, OtherOwner, NotReadable, Other };
        Why why = Why::Other;
        QString detail;
    };
    // What stands in the way of opening the file at `info`, most telling first; `systemText` is
    // the reason when none of the named ones is.
    static OpenFailure openFailure(const QFileInfo& info, const QString& systemText);
    // Why the file could not be opened when the store loaded it; none when it was opened (or
    // missing). While there is one, changes stay in memory alone.
    const std::optional<OpenFailure>& unopenable() const { return m_unopenable; }

    bool contains(const QString& key) const { return m_values.contains(key); }
    std::optional<Kind> kindOf(const QString& key) const;

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> realValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QVariantList> arrayValue(const QString& key) const;
    std::optional<QVariantMap> dictionaryValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    // A value that is not finite has no JSON form and is refused (logged, nothing changes).
    void setReal(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    // Elements of another kind (or a real that is not finite) refuse the whole value.
    void setArray(const QString& key, const QVariantList& value);
    void setDictionary(const QString& key, const QVariantMap& value);
    void remove(const QString& key);

    // The kind of a QVariant as the store would keep it, or none when it has no kind here.
    static std::optional<Kind> kindOfVariant(const QVariant& value);

  Q_SIGNALS:
    // Once for every key whose stored value changed (set to a different value, or removed).
    void valueChanged(const QString& key);

  private:
    std::optional<QVariant> typed(const QString& key, Kind kind) const;
    void store(const QString& key, QVariant value);
    void load();
    void save() const;

    QString m_filePath;
    QVariantMap m_values;
    std::optional<QString> m_setAsidePath;
    std::optional<OpenFailure> m_unopenable;
};
