// The memory a changed file's page in the Changes window takes for a large TypeScript file: the
// page of a 20 MB file with two changes (as its changes with the usual context, which this daemon
// sends, and beside an older daemon's whole diff cut at 8 MiB) and of an 8 MB file shown whole (the
// largest whole file the daemon sends). Each page is built offscreen over a scripted daemon that
// answers "git.file_diff" with a prepared reply; the process's resident memory is read before the
// page, once its rows, colours and uses are in, and at its peak. Then the 8 MB file's page is shown
// four times in a row, as a user opens and leaves it, with nothing trimmed between: the memory
// before each showing, while shown, and a second after it closed.
//
// GUI thread, with a QApplication; run it before anything else in the process has grown its heap.
#pragma once

#include <QString>

namespace bigfilepage {

// Two Markdown tables: a row per page, and a row per showing of the repeated page; empty when the
// scripted daemon could not be started or a page did not settle.
QString measure();

}  // namespace bigfilepage
