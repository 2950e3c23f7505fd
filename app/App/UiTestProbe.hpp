// A probe for the app's tests under a real X server: when PIVRA_UI_PROBE names a socket path, the
// app listens there (a local socket only its user can open) and answers one JSON object per line:
//
//   {"cmd":"widgets"}                       every widget with an accessible name: name, class,
//                                           visibility, global geometry, text, window id; a
//                                           label's object name too
//   {"cmd":"readings"}                      every visible label and button of the visible
//                                           windows: its global geometry and the text it shows
//                                           (a label's as a reader should hear it: plain text,
//                                           all of it)
//   {"cmd":"terminal","name":N}             the terminal view's grid: size, cursor, each row's
//                                           text and cells ("cells":false leaves them out), and
//                                           the font's pixel size
//   {"cmd":"accessible","name":N}          what assistive technology reads of the widget: its
//                                           role, name and description, and its text and caret
//                                           where it has them
//   {"cmd":"screenshot","path":P}           the active window's picture, saved as PNG
//   {"cmd":"focus"}                         the main window's focus widget: its class and the
//                                           accessible names of it and the widgets it lies in
//   {"cmd":"fonts"}                         the font catalog: families, scans taken, whether one
//                                           runs, the families registered and those unusable
//   {"cmd":"screenshot","path":P,"window":W} the window with that id instead; either answers
//                                           where the picture's top left is on the screen
//   {"cmd":"windows"}                       the visible windows: class, title, id, frame,
//                                           size and minimum size; and the screen's free area
//   {"cmd":"texts","window":W}              the window's labels and buttons with text: the
//                                           text, its visible part in the window, the part its
//                                           text is drawn in (and whether all of it shows),
//                                           whether it clips (text a label
//                                           elides itself does not); and its scroll areas that
//                                           scroll sideways
//   {"cmd":"appearance","dark":true}        switches the windows' palette
//   {"cmd":"window","width":W,"height":H}   resizes the main window (either may be omitted;
//                                           answers its size and minimum size); with
//                                           "window":W the visible window of that id instead;
//                                           "close":true then closes it as a close button does
//   {"cmd":"menu"}                          the open pop-up menu's items: text, whether enabled,
//                                           global geometry
//   {"cmd":"typeLatency","name":N,"count":C} types C letters into the terminal view, each once
//                                           the last came back painted; answers the times from
//                                           the key event to the paint that shows its echo (ms)
//
// Answers are {"ok":true,...} or {"ok":false,"error":text}. Nothing of it runs without the
// variable. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>

class FontCatalog;
class QLocalServer;
class QLocalSocket;

class UiTestProbe : public QObject {
    Q_OBJECT

  public:
    // Starts the probe when the environment asks for it; otherwise does nothing.
    static void startIfRequested(QObject* parent);
    // The catalog the "fonts" command reads (the root model's); it must outlive the probe's use.
    void setFonts(const FontCatalog* fonts);

  private:
    UiTestProbe(const QString& path, QObject* parent);
    void serve(QLocalSocket* socket);
    QByteArray answer(const QByteArray& line);
    // Measures typing latency and writes the answer to `socket` when done.
    void measureTyping(QLocalSocket* socket, const QString& name, int count);

    QLocalServer* m_server;
    QPointer<const FontCatalog> m_fonts;
};
