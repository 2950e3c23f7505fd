// A session's status as a small label: in the full style its title and symbol in a tinted capsule;
// in the compact style the capsule only for a session that needs input or is done, the elapsed
// time and a turning symbol while it works, and the symbol alone otherwise. A status the app
// cannot know (its host is not connected) shows as "Status unknown", which neither turns nor
// counts.
//
// What it shows is the pure `look()` of its inputs; the widget paints that look and, while it is
// shown in the compact working form, turns its symbol and refreshes the elapsed time every second.
// GUI thread.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

#include "Connection/SessionRecords.hpp"

class QTimer;

class StatusLabel : public QWidget {
    Q_OBJECT
  public:
    enum class Style { Compact, Full };

    struct Look {
        QString title;                // the shown title; empty when the form shows none
        QString symbol;               // a name of the app's symbols
        QColor color;                 // of the text and the symbol
        QString elapsed;              // the shown elapsed time; empty when none
        qreal backgroundOpacity = 0;  // of the colour filling the capsule; 0 for no capsule
        bool turns = false;           // the symbol turns continuously
        QFont font;
        QMargins padding;
        QString description;  // the status in words, for screen readers and tooltips
    };

    StatusLabel(SessionStatus status, std::optional<qint32> exitCode, bool done,
                std::optional<quint64> since, Style style, QWidget* parent = nullptr);

    void setStatus(SessionStatus status, std::optional<qint32> exitCode, bool done,
                   std::optional<quint64> since);
    void setStyle(Style style);
    // Whether the status given is current; false while its host cannot be reached.
    void setKnown(bool known);
    // Draws in `color` instead of the status's own (invalid: the status's own), for a label on a
    // selected row.
    void setOverrideColor(const QColor& color);

    // What the label shows for these inputs at `now` in the light or dark appearance.
    static Look look(SessionStatus status, std::optional<qint32> exitCode, bool done,
                     std::optional<quint64> since, Style style, const QDateTime& now, bool dark,
                     bool known = true);
    // The words for a status the app cannot know: "Status unknown".
    static QString unknownTitle();
    // How long a session has worked: "7s", "59m", "2h 5m"; a `since` after `now` counts as 0s.
    static QString elapsed(quint64 since, const QDateTime& now);

    // What it shows now; made again on every change, once a second while the elapsed time shows,
    // and never while painting.
    const Look& currentLook() const { return m_look; }
    QSize sizeHint() const override;
    // What it would take in `style`, for a layout that chooses the style by the room it has.
    QSize sizeHintIn(Style style) const;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    static QSize sizeOf(const Look& look);
    void refresh();
    void updateAnimation();

    SessionStatus m_status;
    std::optional<qint32> m_exitCode;
    bool m_done;
    std::optional<quint64> m_since;
    Style m_style;
    bool m_known = true;
    QTimer* m_tick = nullptr;    // turns the symbol
    QTimer* m_second = nullptr;  // refreshes the elapsed time
    qreal m_angle = 0;
    QColor m_overrideColor;
    Look m_look;
};
