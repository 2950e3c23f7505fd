#include "App/UiTestProbe.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QPointer>
#include <QStyleFactory>
#include <QTimer>

#include <functional>
#include <memory>

#include "Design/Theme.hpp"
#include "Platform/FontCatalog.hpp"
#include "Views/Terminal/TerminalView.hpp"

namespace {

QString widgetText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text();
    if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows.join(QLatin1Char('\n'));
    }
    return {};
}

// What the tests call a widget by: its accessible name, or for a label read by its text (which
// has no accessible name of its own), its object name.
QString nameOf(const QWidget* widget) {
    const QString name = widget->accessibleName();
    if (!name.isEmpty() || !qobject_cast<const QLabel*>(widget))
        return name;
    return widget->objectName();
}

QJsonObject describe(const QWidget* widget) {
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return {{"name", nameOf(widget)},
            {"class", QString::fromLatin1(widget->metaObject()->className())},
            {"visible", widget->isVisible()},
            {"enabled", widget->isEnabled()},
            {"x", origin.x()},
            {"y", origin.y()},
            {"width", widget->width()},
            {"height", widget->height()},
            {"text", widgetText(widget)},
            {"window", QString::number(widget->window()->winId())},
            {"focused", widget->hasFocus()},
            {"checked", qobject_cast<const QAbstractButton*>(widget) &&
                            qobject_cast<const QAbstractButton*>(widget)->isChecked()},
            {"focusWidget", widget->window()->focusWidget() == widget},
            {"activeWindow", widget->isActiveWindow()}};
}

QWidget* findNamed(const QString& name) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (nameOf(widget) == name && widget->isVisible())
            return widget;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (nameOf(widget) == name)
            return widget;
    }
    return nullptr;
}

QJsonArray colorJson(const TerminalColor& color) {
    return {static_cast<int>(color.kind),
            color.kind == TerminalColor::Kind::Indexed
                ? static_cast<int>(color.index)
                : (color.red << 16) | (color.green << 8) | color.blue};
}

QJsonObject terminalGrid(const TerminalView& view, bool withCells) {
    const TerminalScreen& screen = view.screen();
    QJsonArray rows;
    QJsonArray texts;
    TerminalRow row;
    for (int index = 0; index < screen.rows(); ++index) {
        screen.line(index, row);
        QJsonArray cells;
        QString text;
        for (const TerminalCell& cell : row) {
            text += cell.text();
            if (withCells)
                cells.append(QJsonArray{cell.text(), cell.width, cell.style.flags,
                                        colorJson(cell.style.fg), colorJson(cell.style.bg)});
        }
        if (withCells)
            rows.append(cells);
        texts.append(text);
    }
    const TerminalCursor cursor = screen.cursor();
    return {{"rows", screen.rows()},
            {"cols", screen.cols()},
            {"cursor",
             QJsonObject{{"row", cursor.row}, {"col", cursor.col}, {"visible", cursor.visible}}},
            {"alternate", screen.alternateScreen()},
            {"text", texts},
            {"cells", rows},
            {"hasFocus", view.hasFocus()},
            {"pendingFrame", view.hasPendingFrame()},
            {"scrollback", screen.scrollbackSize()},
            {"fontPixelSize", view.terminalFont().pixelSize()}};
}

QString cellText(const TerminalView& view, const TerminalCursor& at) {
    TerminalRow row;
    view.screen().line(at.row, row);
    return at.col < static_cast<int>(row.size()) ? row[static_cast<size_t>(at.col)].text()
                                                 : QString();
}

// The visible top-level window of the class `className` ("MainWindow", "ChangesWindow"), or
// any main window when none of that class is shown.
QMainWindow* mainWindow(const QString& className = QStringLiteral("MainWindow")) {
    QMainWindow* any = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (!window)
            continue;
        if (window->isVisible() && QLatin1String(window->metaObject()->className()) == className)
            return window;
        any = any ? any : window;
    }
    return any;
}

QJsonObject failure(const QString& text) {
    return {{"ok", false}, {"error", text}};
}

}  // namespace

void UiTestProbe::startIfRequested(QObject* parent) {
    const QString path = qEnvironmentVariable("PIVRA_UI_PROBE");
    if (!path.isEmpty())
        new UiTestProbe(path, parent);
}

UiTestProbe::UiTestProbe(const QString& path, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!m_server->listen(path))
        qWarning("UI probe: cannot listen on %s", qPrintable(path));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

void UiTestProbe::setFonts(const FontCatalog* fonts) {
    m_fonts = fonts;
}

void UiTestProbe::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine().trimmed();
            const QJsonObject request = QJsonDocument::fromJson(line).object();
            if (request.value("cmd").toString() == QLatin1String("typeLatency")) {
                measureTyping(socket, request.value("name").toString(),
                              request.value("count").toInt(100));
                continue;
            }
            socket->write(answer(line) + '\n');
        }
    });
}

void UiTestProbe::measureTyping(QLocalSocket* socket, const QString& name, int count) {
    auto* view = qobject_cast<TerminalView*>(findNamed(name));
    if (!view) {
        socket->write(QJsonDocument(failure(QStringLiteral("no terminal view of that name")))
                          .toJson(QJsonDocument::Compact) +
                      '\n');
        return;
    }
    // One trial at a time: a letter goes in as a key event; its trial ends with the first paint
    // after which the cursor has moved on.
    struct Trial {
        QElapsedTimer clock;
        TerminalCursor before;
        QString beforeText;  // the cell at the cursor before the key
        QJsonArray times;
        QJsonArray lost;  // trials whose echo was not painted within 5 s: the cursor then
        int left = 0;
        int number = 0;
        bool waiting = false;
        QMetaObject::Connection painted;
    };
    auto trial = std::make_shared<Trial>();
    trial->left = count;
    auto next = std::make_shared<std::function<void()>>();
    *next = [view = QPointer<TerminalView>(view), trial] {
        if (!view)
            return;
        const char letter = static_cast<char>('a' + trial->left % 26);
        trial->before = view->screen().cursor();
        trial->beforeText = cellText(*view, trial->before);
        trial->waiting = true;
        trial->clock.start();
        const int number = ++trial->number;
        QTimer::singleShot(5000, view, [view, trial, number] {
            if (!view || !trial->waiting || trial->number != number)
                return;
            const TerminalCursor cursor = view->screen().cursor();
            trial->lost.append(QStringLiteral("%1,%2").arg(cursor.row).arg(cursor.col));
            trial->before = cursor;  // the next paint that moves it ends the trial
        });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + trial->left % 26, Qt::NoModifier,
                        QString(QLatin1Char(letter)));
        QApplication::sendEvent(view, &press);
    };
    trial->painted =
        connect(view, &TerminalView::framePainted, this,
                [view, trial, next, socket = QPointer<QLocalSocket>(socket)] {
                    // The echo is in when the cursor moved on, or (in the last column, where it
                    // stays) the cell under it changed.
                    const TerminalCursor now = view->screen().cursor();
                    const bool moved = now.row != trial->before.row || now.col != trial->before.col;
                    if (!trial->waiting || (!moved && cellText(*view, now) == trial->beforeText))
                        return;
                    trial->waiting = false;
                    trial->times.append(static_cast<double>(trial->clock.nsecsElapsed()) / 1e6);
                    if (--trial->left > 0) {
                        // Keys come at a typist's pace (about 25 a second), not in step with the
                        // frames.
                        QTimer::singleShot(30 + trial->left % 20, view, *next);
                        return;
                    }
                    QObject::disconnect(trial->painted);
                    if (socket)
                        socket->write(QJsonDocument(QJsonObject{{"ok", true},
                                                                {"times", trial->times},
                                                                {"lost", trial->lost}})
                                          .toJson(QJsonDocument::Compact) +
                                      '\n');
                });
    (*next)();
}

QByteArray UiTestProbe::answer(const QByteArray& line) {
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const QString command = request.value("cmd").toString();
    QJsonObject reply{{"ok", true}};
    if (command == QLatin1String("widgets")) {
        QJsonArray widgets;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!nameOf(widget).isEmpty())
                widgets.append(describe(widget));
        }
        reply["widgets"] = widgets;
    } else if (command == QLatin1String("terminal")) {
        const auto* view = qobject_cast<TerminalView*>(findNamed(request.value("name").toString()));
        if (!view)
            reply = failure(QStringLiteral("no terminal view of that name"));
        else
            reply["terminal"] = terminalGrid(*view, request.value("cells").toBool(true));
    } else if (command == QLatin1String("accessible")) {
        // In the window given (its id as `widgets` tells it), where two windows show the same.
        const QString window = request.value("window").toString();
        QWidget* widget = nullptr;
        for (QWidget* candidate : QApplication::allWidgets()) {
            if (!window.isEmpty() && nameOf(candidate) == request.value("name").toString() &&
                candidate->isVisible() && QString::number(candidate->window()->winId()) == window)
                widget = candidate;
        }
        if (window.isEmpty())
            widget = findNamed(request.value("name").toString());
        QAccessibleInterface* accessible =
            widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!accessible) {
            reply = failure(QStringLiteral("no accessible widget of that name"));
        } else {
            reply["role"] = int(accessible->role());
            if (QAccessibleTextInterface* text = accessible->textInterface()) {
                reply["text"] = text->text(0, text->characterCount());
                reply["caret"] = text->cursorPosition();
            }
        }
    } else if (command == QLatin1String("screenshot")) {
        const QString className = request.value("class").toString();
        QWidget* window = !className.isEmpty()           ? mainWindow(className)
                          : QApplication::activeWindow() ? QApplication::activeWindow()
                                                         : mainWindow();
        if (!window || !window->grab().save(request.value("path").toString(), "PNG"))
            reply = failure(QStringLiteral("no window to grab or the file was not written"));
    } else if (command == QLatin1String("focus")) {
        // The main window's focus child and the accessible names of the widgets it lies in.
        QMainWindow* window = mainWindow();
        QWidget* focus = window ? window->focusWidget() : nullptr;
        QJsonArray inside;
        for (QWidget* w = focus; w; w = w->parentWidget())
            if (!w->accessibleName().isEmpty())
                inside.append(w->accessibleName());
        reply["class"] = focus ? QString::fromLatin1(focus->metaObject()->className()) : QString();
        reply["inside"] = inside;
    } else if (command == QLatin1String("fonts")) {
        if (!m_fonts)
            return QJsonDocument(failure(QStringLiteral("no font catalog")))
                .toJson(QJsonDocument::Compact);
        reply["families"] = QJsonArray::fromStringList(m_fonts->families());
        reply["scans"] = m_fonts->scanCount();
        reply["scanning"] = m_fonts->isScanning();
        reply["registered"] = QJsonArray::fromStringList(m_fonts->registeredFamilies().values());
        reply["unusable"] = QJsonArray::fromStringList(m_fonts->unusableFamilies().values());
    } else if (command == QLatin1String("appearance")) {
        Theme::applyToApplication(request.value("dark").toBool());
    } else if (command == QLatin1String("window")) {
        QMainWindow* window =
            mainWindow(request.value("class").toString(QStringLiteral("MainWindow")));
        if (!window)
            return QJsonDocument(failure(QStringLiteral("no main window")))
                .toJson(QJsonDocument::Compact);
        const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
        const int width = request.value("width").toInt(window->width());
        const int height = request.value("height").toInt(window->height());
        window->resize(std::max(width, minimum.width()), std::max(height, minimum.height()));
        reply["width"] = window->width();
        reply["height"] = window->height();
        reply["minWidth"] = minimum.width();
        reply["minHeight"] = minimum.height();
        reply["window"] = QString::number(window->winId());
    } else {
        reply = failure(QStringLiteral("unknown command"));
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
