#pragma once
// What assistive technology learns of an editor's text. Qt's interface for a plain-text
// editor places every character of a paragraph as if the paragraph were the first, so a
// screen magnifier following the caret stays on the first line; the editor's own interface
// takes the places from the editor's layout and leaves the rest to Qt's.

// Makes every Editor answer with its own interface; once is enough, later calls do nothing.
void installEditorAccessibility();
