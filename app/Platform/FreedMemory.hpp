// Handing freed memory back to the system. The allocator keeps what was freed for later use, each
// thread's in an arena of its own: a large file's page, whose rows are parsed and whose definitions
// are found on pool threads, would leave the process tens of megabytes larger for good after it
// closed, and more after each showing that ran on another thread.
//
// Any thread. It holds the allocator's locks while it walks the freed memory (milliseconds for
// hundreds of megabytes): call it once after large work, off the GUI thread, not in a loop.
#pragma once

void giveBackFreedMemory();
