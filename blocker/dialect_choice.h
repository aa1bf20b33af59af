// The dialect found by itself: each program's dialect chosen from the
// constructs it uses, line by line, whatever its file's extension.
//   DEFINE CLASS, TRY, ENDTRY, WITH ... ENDWITH, LPARAMETERS, ENDPROC: vfp;
//   SCAN, ENDSCAN, ENDFOR, PRINTJOB: foxpro;
//   SWITCH, :=, LOCAL, STATIC, //, /* */, FOR EACH, #include: harbour;
//   otherwise dbase3.
// ENDFOR, which Harbour has too, is FoxPro's only in a program that shows
// no construct of Harbour's.
#pragma once

#include "blocker/keywords.h"

#include <string>
#include <string_view>

// The first construct of a family met, with its line.
struct DialectClue {
    std::string_view construct; // "" while none was met
    long long line = 0;
};

struct DialectClues {
    DialectClue vfp;
    DialectClue foxpro; // SCAN, ENDSCAN, PRINTJOB
    DialectClue endfor; // ENDFOR: FoxPro's unless Harbour's clues are there too
    DialectClue harbour;
    bool in_comment = false; // inside /* ... */
};

// The choice and the construct it was made for.
struct DialectChoice {
    Dialect dialect = Dialect::dbase3;
    DialectClue clue; // construct "" for dBASE III, chosen for no construct
};

// Takes the clues of one physical line, the `number`th.
void note_line(DialectClues& clues, std::string_view line, long long number);

// Whether no later line can change the choice (a construct of Visual
// FoxPro's was met).
bool choice_is_final(const DialectClues& clues);

// The dialect the clues show.
DialectChoice chosen_dialect(const DialectClues& clues);

// The dialect of a whole text, its lines ended as the reader ends them.
DialectChoice choose_dialect(std::string_view text);
