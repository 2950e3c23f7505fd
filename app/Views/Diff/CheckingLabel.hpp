// The calm note "Checking for changes…" that a diff view shows in its header while its feed's diff
// is stale (a load has run for more than a moment: git can take most of a minute on a working tree
// with tens of thousands of changes). Hidden otherwise; it follows the feed by itself. It elides in
// a narrow header rather than widen it, so nothing beside it moves when it comes and goes.
// GUI thread; the feed must outlive the label, or be replaced (`setFeed`) before it goes.
#pragma once

#include "Views/Components/ElidedLabel.hpp"

class DiffFeed;

class CheckingLabel : public ElidedLabel {
    Q_OBJECT
  public:
    explicit CheckingLabel(const DiffFeed& feed, QWidget* parent = nullptr);
    // Follows `feed` from now on.
    void setFeed(const DiffFeed& feed);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyTone();
    void follow();

    const DiffFeed* m_feed = nullptr;
};
