// The colours of a program's text: the dialogs draw in them, and in the
// bright form of the foreground for highlights and alerts.
#pragma once

struct TextColours {
    int fg = 7;
    int bg = 0;
};
