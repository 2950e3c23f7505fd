// The user's SSH servers between launches: a JSON array of hosts kept as data under the
// user-defaults key "remoteHosts". Only SSH hosts are stored; the local host is added by the app
// core. Each host is {"id", "name", "kind"}, "kind" being {"local": {}} or {"ssh": {"alias"}}.
//
// Loading never fails: no value, a value that is not data, or any element that does not decode
// gives an empty list (one bad element discards the whole list). A host whose alias is not a safe
// SSH destination (Host::isValidSshAlias) is left out and logged, when loading and when saving.
// Saving never fails.
//
// Holds only a reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include "Connection/Host.hpp"
#include "Platform/Result.hpp"

#include <QByteArray>
#include <QList>

class DefaultsStore;

class HostStore {
  public:
    static constexpr const char* kKey = "remoteHosts";

    explicit HostStore(DefaultsStore& defaults) : m_defaults(defaults) {}

    QList<Host> load() const;
    void save(const QList<Host>& hosts);

    // The stored JSON form, without the filtering of load() and save().
    static QByteArray encode(const QList<Host>& hosts);
    static Result<QList<Host>> decode(const QByteArray& data);

  private:
    DefaultsStore& m_defaults;
};
