// `bw --lsp`: the editor server. It reads the editor protocol's messages
// from one descriptor and writes its answers and notifications to another,
// keeps the open documents, checks each after it changes and publishes the
// findings, and answers the requests for folding ranges, symbols, matching
// keywords and indentation.
#pragma once

// Serves until the `exit` notification or the end of the input; returns
// the exit status: 0 when a shutdown was asked for before, else 1.
int run_language_server(int input, int output);
