/*
 * Converts host lists to and from the stored JSON with nlohmann::json, and connects that form to
 * DefaultsStore. load reads the bytes under kKey, decodes them in full, then drops hosts with
 * unsafe aliases. save filters first (local hosts and unsafe aliases out) and then encodes and
 * writes. encode and decode work only on bytes and touch no stored state.
 */
#include "Model/Hosts/HostStore.hpp"

#include "Platform/DefaultsStore.hpp"
#include "Platform/LogCategories.hpp"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

json hostToJson(const Host& host) {
    json kind = json::object();
    if (host.isLocal()) {
        kind["local"] = json::object();
    } else {
        // Only SSH hosts carry data (the alias); the local kind is an empty object.
        kind["ssh"] = {{"alias", host.alias.toStdString()}};
    }
    return {{"id", host.id.toStdString()}, {"name", host.name.toStdString()}, {"kind", kind}};
}

std::optional<QString> textMember(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

Result<Host> hostFromJson(const json& value) {
    const Error invalid(QStringLiteral("invalid host record"));
    if (!value.is_object()) {
        return invalid;
    }
    const auto id = textMember(value, "id");
    const auto name = textMember(value, "name");
    const auto kind = value.find("kind");
    if (!id || !name || kind == value.end() || !kind->is_object()) {
        return invalid;
    }
    const auto local = kind->find("local");
    const auto ssh = kind->find("ssh");
    const bool isLocal = local != kind->end();
    const bool isSsh = ssh != kind->end();
    // Exactly one of "local" and "ssh" must be present.
    if (isLocal == isSsh) {
        return invalid;  // no recognised kind, or both
    }
    if (isLocal) {
        if (!local->is_object()) {
            return invalid;
        }
        return Host{*id, *name, Host::Kind::Local, QString()};
    }
    // An "ssh" member that is not an object counts as a missing alias.
    const auto alias = ssh->is_object() ? textMember(*ssh, "alias") : std::nullopt;
    if (!alias) {
        return invalid;
    }
    return Host{*id, *name, Host::Kind::Ssh, *alias};
}

}  // namespace

QByteArray HostStore::encode(const QList<Host>& hosts) {
    json array = json::array();
    for (const Host& host : hosts) {
        array.push_back(hostToJson(host));
    }
    // The replace handler substitutes invalid UTF-8 instead of throwing, so any name or alias can
    // be encoded; -1 gives the compact form.
    return QByteArray::fromStdString(array.dump(-1, ' ', false, json::error_handler_t::replace));
}

Result<QList<Host>> HostStore::decode(const QByteArray& data) {
    // With exceptions off, bad JSON gives a discarded value instead of a throw.
    const json array = json::parse(data.begin(), data.end(), nullptr, false);
    if (array.is_discarded() || !array.is_array()) {
        return Error(QStringLiteral("stored hosts are not a JSON array"));
    }
    QList<Host> hosts;
    for (const json& element : array) {
        auto host = hostFromJson(element);
        if (!host) {
            // The first element that fails ends decoding with its error, so no partial list is
            // returned.
            return host.error();
        }
        hosts.append(std::move(host).value());
    }
    return hosts;
}

QList<Host> HostStore::load() const {
    const auto data = m_defaults.dataValue(QString::fromLatin1(kKey));
    if (!data) {
        return {};
    }
    auto decoded = decode(*data);
    if (!decoded) {
        qCWarning(lcHosts) << "ignoring the stored hosts:" << decoded.error().fullText();
        return {};
    }
    QList<Host> hosts;
    for (const Host& host : decoded.value()) {
        // Local hosts have no alias to check.
        if (!host.isLocal() && !Host::isValidSshAlias(host.alias)) {
            qCWarning(lcHosts) << "leaving out a stored host with an unsafe SSH alias" << host.id;
            continue;
        }
        hosts.append(host);
    }
    return hosts;
}

void HostStore::save(const QList<Host>& hosts) {
    QList<Host> remote;
    for (const Host& host : hosts) {
        if (host.isLocal()) {
            continue;
        }
        if (!Host::isValidSshAlias(host.alias)) {
            qCWarning(lcHosts) << "not storing a host with an unsafe SSH alias" << host.id;
            continue;
        }
        remote.append(host);
    }
    // This write happens even when every host was filtered out; an empty array then replaces the
    // stored list.
    m_defaults.setData(QString::fromLatin1(kKey), encode(remote));
}
