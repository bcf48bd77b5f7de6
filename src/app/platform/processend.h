#pragma once
// The end of the process, once the program's window has taken every exit step (documents
// saved or left as the user chose, options written, backup copies and journals on disk).
// From then on an owner of a large structure that has nothing left to write (a text with a
// layout for each of its lines, a dictionary) may leave it to the end of the process, which
// gives its memory back at once, instead of freeing it piece by piece.
//
// Under AddressSanitizer the process ends as any other does: everything is freed, so that its
// leak check sees only real leaks.

namespace platform {

// Said once the event loop of the program has returned, before its window is destroyed.
void markProcessEnding();
// True once it was said, except under the sanitizers.
bool processEnding();

} // namespace platform
