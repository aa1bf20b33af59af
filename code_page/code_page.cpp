// The code page 437 table read backwards: the code of a typed character.
#include "code_page/code_page.h"

#include <map>

// The code of a Unicode character; look-alikes that keyboards type (Greek
// beta, the ohm and micro signs) map to their code page 437 forms.
int code_for_unicode(char32_t character) {
    static const std::map<char32_t, int> codes = [] {
        std::map<char32_t, int> table = {{0x03B2, 225}, {0x2126, 234}, {0x2211, 228}};
        for (int code = 255; code >= 1; --code) {
            table[cp437_unicode[static_cast<std::size_t>(code)]] = code;
        }
        return table;
    }();
    const auto found = codes.find(character);
    return found == codes.end() ? -1 : found->second;
}
