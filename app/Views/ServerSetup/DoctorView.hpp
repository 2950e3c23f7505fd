// The diagnostics sheet of one host: the daemon's checks grouped into those that need attention,
// the passed ones (collapsed) and the skipped ones, each with its detail and suggested fix, under
// a one-line summary; a spinner while a run is under way, the error of a failed run above the
// previous results (dimmed), and Copy Report, Run Again (Retry after a failure) and Done. A run
// starts when the sheet opens, with the keyboard on Done; the outcome of each run (its summary or
// its error) is told to assistive tools as it arrives. The state lives in `DoctorRun`.
// Window-modal, 640 × 520; GUI thread; the host must outlive the sheet.
#pragma once

#include <QDialog>

class BusyIndicator;
class Disclosure;
class DoctorRun;
class HostConnection;
class QGraphicsOpacityEffect;
class QPushButton;
class QVBoxLayout;
class SymbolText;

class DoctorView : public QDialog {
    Q_OBJECT

  public:
    DoctorView(HostConnection& host, QWidget* parent = nullptr);

    DoctorRun& run() const { return *m_run; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildHeader();
    QWidget* buildFooter();
    void refresh();
    void rebuildChecks();

    DoctorRun* m_run;
    bool m_started = false;
    bool m_showPassed = false;
    SymbolText* m_subtitle;
    BusyIndicator* m_busy;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QGraphicsOpacityEffect* m_dimming;
    QPushButton* m_copy;
    QPushButton* m_again;
    QPushButton* m_done;
    bool m_wasRunning = false;
};
