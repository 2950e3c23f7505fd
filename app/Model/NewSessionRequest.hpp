// What opens the new-session sheet: the host, the folder and the project to start with (each
// none for the sheet's own choice) and whether the session starts as a task on a new branch. Its
// identity is `id`, so asking again for the same values opens the sheet anew. Plain value.
#pragma once

#include <QString>
#include <QUuid>

#include <optional>

struct NewSessionRequest {
    QUuid id = QUuid::createUuid();
    std::optional<QString> hostID;
    std::optional<QString> directory;
    std::optional<QUuid> projectID;
    bool asTask = false;

    friend bool operator==(const NewSessionRequest&, const NewSessionRequest&) = default;
};
