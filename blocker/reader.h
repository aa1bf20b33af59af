// The reader, bw's first stage: the bytes of a program in, its statements
// out, one at a time. It holds every lexical rule of a dialect: comments,
// strings, continuation and ";" separators, preprocessor lines and the
// branches of #if 0, text bodies (TEXT ... ENDTEXT, #pragma dumps), and the
// first word of each statement with the keyword it names.
//
//     StatementReader reader;
//     start_reading(reader, fd, Dialect::harbour);   // or start_reading_text
//     while (read_statement(reader))
//         use(reader.statement);                      // valid until the next read
//
// Memory stays flat whatever the input: one piece of the file, one line (a
// longer one is cut, and the statement says so) and one statement are held.
#pragma once

#include "blocker/source_reader.h"
#include "blocker/statement.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The body being read, whose lines are text up to its closing line.
enum class TextBody {
    none,
    text,        // TEXT ... ENDTEXT
    dump,        // #pragma BEGINDUMP ... #pragma ENDDUMP
    pragma_text, // #pragma __text, __stream or __cstream ... #pragma __endtext
};

// Where a physical line of a continued statement starts in its joined text.
struct JoinedLine {
    std::size_t offset; // in the joined text
    long long line;     // the physical line's number
    long long column;   // 1-based column of the line's first character kept
};

struct StatementReader {
    SourceReader source;
    Dialect dialect = Dialect::dbase3;
    Statement statement; // the statement read last
    long long statements_read = 0;
    bool in_block_comment = false; // inside /* ... */
    TextBody text_body = TextBody::none;
    long long skip_depth = 0; // inside an #if 0 branch: the #if nesting there, else 0
    // The statements of one line or continued statement that are still to
    // come after a ";" separator: its text, where its code ends and where
    // the next statement starts.
    bool pending = false;
    std::string_view pending_text;
    std::size_t pending_code_end = 0;
    std::size_t pending_from = 0;
    bool pending_comment = false;         // the code holds /* */ comments
    std::vector<JoinedLine> joined_lines; // the lines of the statement being read
};

// Starts reading the open file `fd` (a pipe or a device too) as `dialect`.
void start_reading(StatementReader& reader, int fd, Dialect dialect);

// Starts reading the open file `fd` after the bytes `prefix` taken from it
// before (to choose its dialect).
void start_reading_after(StatementReader& reader, int fd, std::string prefix, Dialect dialect);

// Starts reading `text`, kept by the caller while it is read.
void start_reading_text(StatementReader& reader, std::string_view text, Dialect dialect);

// Reads the next statement into reader.statement; false at the end of the
// input. A read failure leaves reader.source.error set.
bool read_statement(StatementReader& reader);

// Whether the dialect is Clipper's or one of its successors, which share
// their lexical form.
bool clipper_family(Dialect dialect);
