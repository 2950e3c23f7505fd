#include "App/UiTestProbe.hpp"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

#include "Design/Theme.hpp"
#include "Platform/FontCatalog.hpp"
#include "Views/Components/BreakableText.hpp"
#include "Views/Components/ElidedLabel.hpp"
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

// What a label shows, as a reader should hear it: its text without markup and without the
// invisible marks where its long words may break, all of it where the label shortens it with an
// ellipsis; nothing for a picture.
QString labelReading(const QLabel* label) {
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label))
        return elided->fullText();
    if (!label->pixmap().isNull())
        return {};
    const QString text = unbrokenText(label);
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

QJsonObject describe(const QWidget* widget) {
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const bool label = qobject_cast<const QLabel*>(widget) != nullptr;
    return {{"name", nameOf(widget)},
            // A label read by its text may still have a name the tests know it by.
            {"objectName", label ? widget->objectName() : QString()},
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

// Every widget, those of the window in front (an open sheet, else the active window) first:
// where a sheet and the window behind it show the same name, a user reaches the sheet's, and
// allWidgets() has no order of its own.
QList<QWidget*> frontWindowFirst() {
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    QList<QWidget*> widgets = QApplication::allWidgets();
    if (front) {
        std::stable_partition(widgets.begin(), widgets.end(),
                              [front](QWidget* widget) { return widget->window() == front; });
    }
    return widgets;
}

QWidget* findNamed(const QString& name) {
    const QList<QWidget*> widgets = frontWindowFirst();
    for (QWidget* widget : widgets) {
        if (nameOf(widget) == name && widget->isVisible())
            return widget;
    }
    for (QWidget* widget : widgets) {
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

// A visible top-level window: its class, title, id, geometry and minimum size.
QJsonObject describeWindow(const QWidget* window) {
    // The smallest the window can be made: what its layout or its code set (a layout sets it on
    // its window; a sheet of a fixed size has its own), else what its contents ask for.
    const QSize set = window->minimumSize();
    const QSize minimum = set.isEmpty() ? window->minimumSizeHint() : set;
    const QRect frame = window->frameGeometry();
    return {{"class", QString::fromLatin1(window->metaObject()->className())},
            {"title", window->windowTitle()},
            {"window", QString::number(window->winId())},
            {"modal", window->isModal()},
            {"active", window->isActiveWindow()},
            {"x", frame.x()},
            {"y", frame.y()},
            {"width", window->width()},
            {"height", window->height()},
            {"frameWidth", frame.width()},
            {"frameHeight", frame.height()},
            {"minWidth", minimum.width()},
            {"minHeight", minimum.height()}};
}

QWidget* windowById(const QString& id) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && QString::number(widget->winId()) == id)
            return widget;
    }
    return nullptr;
}

// What of the widget its parents leave on screen, in its window's coordinates.
QRect clippedRect(const QWidget* widget) {
    QRect rect = widget->rect();
    for (const QWidget* w = widget; w && !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        rect = rect.translated(w->pos()) & w->parentWidget()->rect();
    return rect;
}

// A control as the keyboard meets it: which one (by address), what it is called, and where it
// lies in its window; `shown` when some of it is on screen (not scrolled away or covered).
QJsonObject describeStop(const QWidget* widget) {
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    QString name = nameOf(widget);
    if (name.isEmpty())
        name = widgetText(widget);
    return {{"id", QString::number(quintptr(widget), 16)},
            {"name", name},
            {"class", QString::fromLatin1(widget->metaObject()->className())},
            {"x", origin.x()},
            {"y", origin.y()},
            {"width", widget->width()},
            {"height", widget->height()},
            {"shown", widget->isVisible() && !clippedRect(widget).isEmpty()}};
}

// Whether the button is one of an exclusive group that another of its buttons stands for: Tab
// reaches the checked one, the arrows the others, as with radio buttons.
bool standsInGroup(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button || !button->isCheckable() || button->isChecked())
        return false;
    return button->autoExclusive() || (button->group() && button->group()->exclusive());
}

// The controls of `window` that Tab should reach: visible, enabled, taking focus by Tab and not
// handing it to another widget.
QJsonArray tabStopsOf(const QWidget* window) {
    QJsonArray stops;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisible() || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() ||
            widget->width() <= 0 || widget->height() <= 0 || standsInGroup(widget))
            continue;
        stops.append(describeStop(widget));
    }
    return stops;
}

// Whether the widget shows less of its text than it would need: a line cut at the right (for
// text the widget does not elide itself), or wrapped lines cut at the bottom.
bool clips(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (label && label->wordWrap())
        return label->heightForWidth(label->width()) > label->height() + 1;
    // A label that shortens its text with an ellipsis shows all it means to: only its height can
    // cut it.
    if (const auto* elided = qobject_cast<const ElidedLabel*>(widget)) {
        if (elided->maximumLines() > 1)
            return elided->heightForWidth(elided->width()) > elided->height() + 1;
        return widget->fontMetrics().height() > widget->height() + 1;
    }
    const QSize hint = widget->sizeHint();
    return hint.width() > widget->width() + 1 ||
           widget->fontMetrics().height() > widget->height() + 1;
}

// The text a widget paints where the probe can tell it: a label's or a button's.
QString shownText(const QWidget* widget) {
    // What a label that shortens its own text paints of it.
    if (const auto* elided = qobject_cast<const ElidedLabel*>(widget))
        return elided->shownLines(elided->contentsRect().width()).join(QLatin1Char('\n'));
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

// Where the widget draws its text, in its own coordinates: the part of it the text's lines take
// (a label's or a button's contents, without a button's frame and icon or a box's indicator).
QRect textArea(const QWidget* widget, const QString& text) {
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QRect contents = label->contentsRect();
        const auto* elided = qobject_cast<const ElidedLabel*>(widget);
        if (elided && elided->maximumLines() > 1) {
            const int lines = int(elided->shownLines(contents.width()).size());
            return QRect(contents.topLeft(),
                         QSize(contents.width(), lines * metrics.lineSpacing())) &
                   contents;
        }
        if (label->wordWrap() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return contents;
        return widget->style()->itemTextRect(metrics, contents, int(label->alignment()),
                                             label->isEnabled(), text) &
               contents;
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    // A button: its text's height in the middle, across the width inside its frame.
    const QRect inside = widget->rect().adjusted(3, 0, -3, 0);
    const int height = std::min(inside.height(), metrics.height());
    return QRect(inside.left(), inside.top() + (inside.height() - height) / 2, inside.width(),
                 height);
}

// Whether the text drawn in `area` (the widget's coordinates) runs past what its window, or a
// container of it that does not scroll, shows: a text pushed out of the window, or past the edge
// of a parent squeezed below its size. Inside a scroll area only the containers within the
// scrolled content count (the area scrolls to the rest).
bool leaves(const QWidget* widget, const QRect& area) {
    QRect whole = area;
    QRect shown = area;
    for (const QWidget* w = widget; w && !w->isWindow() && w->parentWidget();
         w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (scroll && scroll->viewport() == parent)
            break;
        whole.translate(w->pos());
        shown = shown.translated(w->pos()) & parent->rect();
    }
    return shown != whole;
}

// Every visible label and button with text in `window`: its text, its visible part in window
// coordinates, whether it clips and whether it leaves its window; and the scroll areas that
// scroll sideways.
QJsonObject windowTexts(QWidget* window) {
    QJsonArray texts;
    QJsonArray scrolls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            if (area->horizontalScrollBar()->maximum() > 0)
                scrolls.append(
                    QJsonObject{{"name", area->accessibleName()},
                                {"by", area->horizontalScrollBar()->maximum()},
                                {"objectName", area->objectName()},
                                {"class", QString::fromLatin1(area->metaObject()->className())}});
            continue;
        }
        const QString text = shownText(widget);
        // What a label that shortens its own text was given: shown as nothing but an ellipsis
        // (or not at all) it has given way too far.
        const auto* elided = qobject_cast<const ElidedLabel*>(widget);
        const QString full = elided ? elided->fullText() : text;
        if (full.trimmed().isEmpty())
            continue;
        // A check box's or radio button's text without its box, which has a contrast of its own.
        QRect visible = widget->visibleRegion().boundingRect();
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(box);
            visible &= box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            visible &=
                radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        }
        const QRect area = textArea(widget, text);
        const bool outside = leaves(widget, area);
        if (visible.isEmpty() && !outside)
            continue;
        const QRect inWindow(widget->mapTo(window, visible.topLeft()), visible.size());
        const QRect drawn = area & widget->visibleRegion().boundingRect();
        const QRect textInWindow(widget->mapTo(window, drawn.topLeft()), drawn.size());
        QJsonArray ancestors;
        for (QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
            ancestors.append(QString::number(quintptr(w), 16));
        texts.append(QJsonObject{
            {"id", QString::number(quintptr(widget), 16)},
            {"ancestors", ancestors},
            {"class", QString::fromLatin1(widget->metaObject()->className())},
            {"name", widget->accessibleName()},
            {"text", text},
            {"full", full},
            {"rich", qobject_cast<const QLabel*>(widget) &&
                         static_cast<const QLabel*>(widget)->textFormat() != Qt::PlainText &&
                         Qt::mightBeRichText(text)},
            {"x", inWindow.x()},
            {"y", inWindow.y()},
            {"width", inWindow.width()},
            {"height", inWindow.height()},
            {"textX", textInWindow.x()},
            {"textY", textInWindow.y()},
            {"textWidth", drawn.isEmpty() ? 0 : textInWindow.width()},
            {"textHeight", drawn.isEmpty() ? 0 : textInWindow.height()},
            {"textWhole", drawn == area},
            {"fullWidth", widget->width()},
            {"fullHeight", widget->height()},
            {"pixelSize", QFontInfo(widget->font()).pixelSize()},
            {"bold", widget->font().weight() >= QFont::DemiBold},
            {"enabled", widget->isEnabled()},
            {"clips", clips(widget)},
            {"leaves", outside}});
    }
    QJsonObject reply = describeWindow(window);
    reply["texts"] = texts;
    reply["scrolls"] = scrolls;
    return reply;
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
        for (QWidget* widget : frontWindowFirst()) {
            if (!nameOf(widget).isEmpty() ||
                (qobject_cast<QLabel*>(widget) && !widget->objectName().isEmpty()))
                widgets.append(describe(widget));
        }
        reply["widgets"] = widgets;
    } else if (command == QLatin1String("readings")) {
        QJsonArray readings;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (const QWidget* widget : window->findChildren<QWidget*>()) {
                if (!widget->isVisible() || widget->window() != window)
                    continue;
                const auto* label = qobject_cast<const QLabel*>(widget);
                const auto* button = qobject_cast<const QAbstractButton*>(widget);
                if (!label && !button)
                    continue;
                const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
                readings.append(
                    QJsonObject{{"kind", label ? "label" : "button"},
                                {"class", QString::fromLatin1(widget->metaObject()->className())},
                                {"x", origin.x()},
                                {"y", origin.y()},
                                {"width", widget->width()},
                                {"height", widget->height()},
                                {"reading", label ? labelReading(label) : button->text()}});
            }
        }
        reply["readings"] = readings;
    } else if (command == QLatin1String("toolTip")) {
        // The tooltip on screen, as a reader sees it: markup in it is read as markup.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            if (label && label->isVisible() && label->windowType() == Qt::ToolTip)
                reply["reading"] = labelReading(label);
        }
        reply["shown"] = reply.contains("reading");
        // What a tooltip would come from, so that a test that waits in vain can say why: Qt shows
        // one only over a widget with a tip, in the active window, after the pointer moved.
        const QPoint cursor = QCursor::pos();
        reply["cursor"] = QJsonObject{{"x", cursor.x()}, {"y", cursor.y()}};
        if (QWidget* under = QApplication::widgetAt(cursor)) {
            reply["under"] = QString::fromLatin1(under->metaObject()->className());
            reply["underTip"] = under->toolTip();
        }
        if (QWidget* active = QApplication::activeWindow())
            reply["active"] = QString::fromLatin1(active->metaObject()->className());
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
            reply["name"] = accessible->text(QAccessible::Name);
            reply["description"] = accessible->text(QAccessible::Description);
            if (QAccessibleTextInterface* text = accessible->textInterface()) {
                reply["text"] = text->text(0, text->characterCount());
                reply["caret"] = text->cursorPosition();
            }
        }
    } else if (command == QLatin1String("screenshot")) {
        const QString className = request.value("class").toString();
        const QString id = request.value("window").toString();
        QWidget* window = !id.isEmpty()                  ? windowById(id)
                          : !className.isEmpty()         ? mainWindow(className)
                          : QApplication::activeWindow() ? QApplication::activeWindow()
                                                         : mainWindow();
        if (!window || !window->grab().save(request.value("path").toString(), "PNG")) {
            reply = failure(QStringLiteral("no window to grab or the file was not written"));
        } else {
            const QPoint origin = window->mapToGlobal(QPoint(0, 0));
            reply["x"] = origin.x();
            reply["y"] = origin.y();
        }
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
    } else if (command == QLatin1String("tabStops")) {
        // The active window's keyboard focus and the controls Tab should reach in it.
        QWidget* window = QApplication::activeWindow();
        if (!window)
            return QJsonDocument(failure(QStringLiteral("no active window")))
                .toJson(QJsonDocument::Compact);
        reply["window"] = describeWindow(window);
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() == window)
            reply["focus"] = describeStop(focus);
        reply["stops"] = tabStopsOf(window);
    } else if (command == QLatin1String("fonts")) {
        if (!m_fonts)
            return QJsonDocument(failure(QStringLiteral("no font catalog")))
                .toJson(QJsonDocument::Compact);
        reply["families"] = QJsonArray::fromStringList(m_fonts->families());
        reply["scans"] = m_fonts->scanCount();
        reply["scanning"] = m_fonts->isScanning();
        reply["registered"] = QJsonArray::fromStringList(m_fonts->registeredFamilies().values());
        reply["unusable"] = QJsonArray::fromStringList(m_fonts->unusableFamilies().values());
    } else if (command == QLatin1String("windows")) {
        QJsonArray windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->isWindow() &&
                !widget->testAttribute(Qt::WA_DontShowOnScreen) &&
                widget->windowType() != Qt::ToolTip)
                windows.append(describeWindow(widget));
        }
        reply["windows"] = windows;
        reply["dark"] = Theme::isDark(QApplication::palette());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            reply["screen"] = QJsonObject{{"x", free.x()},
                                          {"y", free.y()},
                                          {"width", free.width()},
                                          {"height", free.height()}};
        }
    } else if (command == QLatin1String("texts")) {
        QWidget* window = windowById(request.value("window").toString());
        if (!window)
            return QJsonDocument(failure(QStringLiteral("no such window")))
                .toJson(QJsonDocument::Compact);
        reply = windowTexts(window);
        reply["ok"] = true;
    } else if (command == QLatin1String("appearance")) {
        Theme::applyToApplication(request.value("dark").toBool());
    } else if (command == QLatin1String("menu")) {
        // The items of the open pop-up menu where the screen shows them, for a click on one.
        QJsonArray items;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (!menu || !menu->isVisible())
                continue;
            for (QAction* action : menu->actions()) {
                const QRect box = menu->actionGeometry(action);
                if (action->isSeparator() || !action->isVisible() || box.isEmpty())
                    continue;
                const QPoint at = menu->mapToGlobal(box.topLeft());
                // The key that chooses the item while its menu is open.
                const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
                const QString key = mnemonic.isEmpty()
                                        ? QString()
                                        : QKeySequence(mnemonic[0].key()).toString().toLower();
                items.append(QJsonObject{{"text", QString(action->text()).remove(u'&')},
                                         {"key", key},
                                         {"enabled", action->isEnabled()},
                                         {"x", at.x()},
                                         {"y", at.y()},
                                         {"width", box.width()},
                                         {"height", box.height()}});
            }
        }
        reply["items"] = items;
    } else if (command == QLatin1String("window")) {
        // A main window by its class, or any visible window (a sheet too) by its id.
        const QString id = request.value("window").toString();
        QWidget* window =
            !id.isEmpty()
                ? windowById(id)
                : mainWindow(request.value("class").toString(QStringLiteral("MainWindow")));
        if (!window)
            return QJsonDocument(failure(QStringLiteral("no such window")))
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
        // Closed as the window manager's close button does, once this answer is on its way: a
        // question it asks first must not hold the probe.
        if (request.value("close").toBool())
            QTimer::singleShot(0, window, [window] { window->close(); });
    } else {
        reply = failure(QStringLiteral("unknown command"));
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
